/*
 * Plays tweens on objects in a test world and checks the values they write and the events they
 * send. The fixture's helper builds a one-second linear tween and records its complete and rewind
 * events in a shared list. With frames of a quarter second, each expected value is a simple
 * fraction of the way from start to end. A tween made on an active object has to be started by the
 * test with Restart or another operation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace engine::testing {
namespace {

class TweenTest : public EngineTest {
protected:
    TweenTest() {
        // The types must be registered before a test adds components or looks them up.
        RegisterUiTypes();
        RegisterTweenTypes();
    }
    // A linear tween of one second from `from` to `to`, waiting to be played.
    TweenAnimation& Tween(Object& o, TweenAnimation::Kind kind, Vector3 from, Vector3 to, std::string id = "") {
        auto& t = o.AddComponent<TweenAnimation>();
        t.Kill();  // added to an active object, it started with its defaults
        t.id = std::move(id);
        t.kind = kind;
        t.from = from;
        t.to = to;
        t.ease = Ease::Linear;
        // The id is read when the event fires and put before the word. Tweens without an id
        // therefore record " complete" with a leading space, which is what most tests expect.
        t.onComplete.AddListener([this, &t] { events.push_back(t.id + " complete"); });
        t.onRewind.AddListener([this, &t] { events.push_back(t.id + " rewind"); });
        return t;
    }
    static float ScaleX(const Object& o) { return o.transform().localScale().x; }
    static float X(const Object& o) { return o.transform().localPosition().x; }
    std::vector<std::string> events;
};

TEST_F(TweenTest, EaseCurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    // Goes through the enumerators by number up to OutBounce, so a curve added after that one
    // would be left out.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0), 0) << e;
        EXPECT_EQ(Evaluate(ease, 1), 1) << e;
        EXPECT_EQ(Evaluate(ease, -0.5f), 0) << e << ": t is clamped";
        EXPECT_EQ(Evaluate(ease, 1.5f), 1) << e;
        // Not-a-number has to end up at the start value and must not reach the object's transform.
        EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0) << e;
    }
    // Worked out from the usual formulas: InCubic is 0.5 cubed, 0.125, and InSine is 1 - cos(45
    // degrees), about 0.2929.
    const std::pair<Ease, float> halfway[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f},   {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.2928932f},
        {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f}, {Ease::InOutBack, 0.5f},  {Ease::OutBounce, 0.765625f},
    };
    for (auto [ease, value] : halfway) EXPECT_NEAR(Evaluate(ease, 0.5f), value, 1e-5f) << static_cast<int>(ease);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "pulls back before going";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1) << "overshoots before settling";
}

TEST_F(TweenTest, AutoPlayWaitsItsDelayThenPlaysToTheEndOnce) {
    // Created inactive, so the tween can be set up before activation triggers autoPlay.
    Object& box = Make("Box", false);
    auto& t = Tween(box, TweenAnimation::Kind::Scale, {0, 0, 0}, {2, 2, 2});
    t.autoPlay = true;
    t.delay = 0.5f;
    box.SetActive(true);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(ScaleX(box), 0) << "the start value is applied at once";

    // The half-second delay takes the first two frames. After that each frame adds a quarter of
    // the way to 2, and the end value stays once reached.
    const float expected[] = {0, 0, 0.5f, 1, 1.5f, 2, 2, 2};  // after each quarter second
    for (float scale : expected) {
        Frames(1, 0.25f);
        EXPECT_FLOAT_EQ(ScaleX(box), scale) << "at " << Time::time();
    }
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(t.position(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{" complete"}));

    box.SetActive(false);
    box.SetActive(true);
    EXPECT_EQ(ScaleX(box), 0) << "plays again each time its object comes back";
}

TEST_F(TweenTest, ScaledTweensHoldAtTimeScaleZeroWhileUnscaledOnesGoOn) {
    Object& a = Make("Scaled");
    Object& b = Make("Unscaled");
    auto& scaled = Tween(a, TweenAnimation::Kind::LocalMove, {0, 0, 0}, {10, 0, 0});
    auto& unscaled = Tween(b, TweenAnimation::Kind::LocalMove, {0, 0, 0}, {10, 0, 0});
    unscaled.ignoreTimeScale = true;
    scaled.delay = unscaled.delay = 0.25f;
    scaled.Restart();
    unscaled.Restart();
    Time::SetTimeScale(0);
    // 0.75 s of unscaled time less the 0.25 s delay leaves the unscaled tween half way. The scaled
    // one saw no time at all.
    Frames(3, 0.25f);
    EXPECT_EQ(scaled.position(), 0) << "its delay does not run down either";
    EXPECT_FLOAT_EQ(unscaled.position(), 0.5f);
    EXPECT_FLOAT_EQ(X(b), 5);
    Time::SetTimeScale(1);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(scaled.position(), 0.5f);
    // Both ids are empty, so the event does not say who sent it. The scaled tween's position of
    // 0.5 does: it cannot have finished.
    EXPECT_EQ(events, (std::vector<std::string>{" complete"})) << "the unscaled one finished";
}

TEST_F(TweenTest, EveryKindAppliesItsValueHalfWay) {
    Object& parent = Make("Parent");
    // The offset tells Move from LocalMove: a world x of 5 is a local x of -95 under this parent.
    parent.transform().SetLocalPosition({100, 0, 0});
    Object& o = Object::Create("Widget", parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    using K = TweenAnimation::Kind;
    struct Case {
        K kind;
        Vector3 from, to;
        // Called after the frames have run, so it reads the object's value at that moment and not
        // the one at the time the table was built.
        std::function<Vector3()> read;
        Vector3 expected;
    };
    const Case cases[] = {
        {K::Move, {0, 0, 0}, {10, 20, 0}, [&] { return o.transform().position(); }, {5, 10, 0}},
        {K::LocalMove, {0, 0, 0}, {10, 20, 0}, [&] { return o.transform().localPosition(); }, {5, 10, 0}},
        {K::Rotate, {0, 0, 0}, {0, 90, 0}, [&] { return o.transform().localEulerAngles(); }, {0, 45, 0}},
        {K::Scale, {1, 1, 1}, {3, 2, 1}, [&] { return o.transform().localScale(); }, {2, 1.5f, 1}},
        {K::AnchorPos, {0, 120, 0}, {0, -80, 0}, [&] { return Vector3(rt.anchoredPosition, 0); }, {0, 20, 0}},
    };
    for (const Case& c : cases) {
        auto& t = Tween(o, c.kind, c.from, c.to);
        t.Restart();
        Frames(2, 0.25f);
        const Vector3 v = c.read();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-3f) << static_cast<int>(c.kind) << "[" << i << "]";
        // All cases share one object. A tween left half way would go on writing to it and disturb
        // the next case.
        world().DestroyImmediate(t);
    }
}

TEST_F(TweenTest, FadeDrivesTheCanvasGroupElseTheGraphicColour) {
    Object& panel = Make("Panel");
    auto& image = panel.AddComponent<Image>();
    auto& group = panel.AddComponent<CanvasGroup>();
    // Fade takes its alpha from x alone. Complete on a tween that has not been started still
    // writes the end value.
    Tween(panel, TweenAnimation::Kind::Fade, {1, 0, 0}, {0, 0, 0}).Complete();
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(image.color.a, 1) << "the group fades the whole panel";

    Object& label = Make("Label");
    auto& text = label.AddComponent<Text>();
    auto& fade = Tween(label, TweenAnimation::Kind::Fade, {0, 0, 0}, {2, 0, 0});
    fade.Restart();
    EXPECT_EQ(text.color.a, 0);
    // A quarter of the way from 0 to 2 is 0.5. The raw end value would be 2, beyond what a
    // colour's alpha may hold.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);
    fade.Complete();
    EXPECT_EQ(text.color.a, 1) << "alpha stays within 0..1";
}

TEST_F(TweenTest, PlayBackwardsReturnsToTheStartAndReportsTheRewind) {
    Object& o = Make("Panel");
    auto& t = Tween(o, TweenAnimation::Kind::LocalMove, {0, 0, 0}, {10, 0, 0});
    // Long enough to show that playing backwards from the start does not wait for the delay: the
    // rewind arrives after one short frame.
    t.delay = 5;
    t.PlayBackwards();
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{" rewind"})) << "from the start it only reports the rewind";

    events.clear();
    t.delay = 0;
    t.Restart();
    // Half way, x is 5. The frame backwards takes it to 2.5 and sends nothing, since the start is
    // not reached yet.
    Frames(2, 0.25f);
    t.PlayBackwards();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(X(o), 2.5f);
    EXPECT_TRUE(events.empty());
    Frames(1, 0.25f);
    EXPECT_EQ(X(o), 0);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{" rewind"}));
    // A tween that has come to rest at its start does not report the rewind again.
    Frames(2);
    EXPECT_EQ(events.size(), 1u);

    t.Complete();
    t.PlayBackwards();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(X(o), 7.5f) << "backwards from the end";
    // Turns round at 7.5 and carries on from there, so one frame reaches the end and a second
    // completion is reported.
    t.PlayForward();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(X(o), 10);
    EXPECT_EQ(events, (std::vector<std::string>{" rewind", " complete", " complete"}));
}

TEST_F(TweenTest, OperationsByIdActOnlyOnTweensWithThatId) {
    Object& o = Make("Panel");
    auto& slide = Tween(o, TweenAnimation::Kind::LocalMove, {0, 0, 0}, {10, 0, 0}, "open");
    auto& grow = Tween(o, TweenAnimation::Kind::Scale, {1, 1, 1}, {3, 3, 3}, "grow");
    // The result is the number of tweens on the object with that id, and 0 for an unknown id is
    // not an error.
    EXPECT_EQ(TweenAnimation::Restart(o, "open"), 1);
    EXPECT_EQ(TweenAnimation::Restart(o, "grow"), 1);
    EXPECT_EQ(TweenAnimation::Restart(o, "missing"), 0);
    Frames(1, 0.25f);

    // Stops the tween after one frame, at a quarter of the way from 1 to 3, which is 1.5.
    EXPECT_EQ(TweenAnimation::Kill(o, "grow"), 1);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(X(o), 5);
    EXPECT_FLOAT_EQ(ScaleX(o), 1.5f) << "killed where it was";
    EXPECT_FALSE(grow.IsPlaying());

    EXPECT_EQ(TweenAnimation::Complete(o, "open"), 1);
    EXPECT_EQ(X(o), 10);
    EXPECT_EQ(events, (std::vector<std::string>{"open complete"}));
    // Still returns 1: the count is of tweens that match, whether or not the call changed them.
    EXPECT_EQ(TweenAnimation::Complete(o, "open"), 1);
    EXPECT_EQ(events.size(), 1u) << "completing a completed tween reports nothing";

    EXPECT_EQ(TweenAnimation::SetDelay(o, "grow", 0.5f), 1);
    // A killed tween stays on its object and can be started again, now with the new delay.
    EXPECT_EQ(TweenAnimation::Restart(o, "grow"), 1);
    EXPECT_EQ(ScaleX(o), 1) << "the start value at once";
    Frames(2, 0.25f);
    EXPECT_EQ(ScaleX(o), 1) << "waiting its new delay";
    EXPECT_EQ(slide.delay, 0);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ScaleX(o), 1.5f);
    EXPECT_EQ(X(o), 10) << "the other tween stays where it was";
}

TEST_F(TweenTest, LoopsRepeatBeforeCompletingAndAFailingListenerStopsNothingElse) {
    Object& o = Make("Spinner");
    auto& t = Tween(o, TweenAnimation::Kind::LocalMove, {0, 0, 0}, {4, 0, 0});
    t.loops = 2;
    // Runs after the listener that records the event. The exception must end up in the error list
    // and neither leave the frame nor keep the tween playing.
    t.onComplete.AddListener([] { throw std::runtime_error("listener failed"); });
    t.Restart();
    // 1.25 s is one whole round and a quarter of the second, so x is back at a quarter of 4. The
    // end of the first round sends no event.
    Frames(5, 0.25f);
    EXPECT_FLOAT_EQ(X(o), 1) << "second round";
    EXPECT_TRUE(events.empty());
    Frames(3, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{" complete"}));
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(t.IsPlaying());
    Frames(2);
    EXPECT_EQ(events.size(), 1u);

    t.loops = -1;
    t.Restart();
    // Five seconds are five whole rounds, and with -1 none of them counts as completion.
    Frames(20, 0.25f);
    EXPECT_TRUE(t.IsPlaying()) << "for ever";
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, RegisteredWithItsOperations) {
    const TypeInfo* info = Registry::Global().Find("TweenAnimation");
    // Stops the test here on a failed lookup, because the loops below use the pointer.
    ASSERT_NE(info, nullptr);
    // Looked up by name with no argument, which is how these can be called without knowing the C++
    // type.
    for (const char* op : {"Restart", "PlayBackwards", "PlayForward", "Complete", "Kill"})
        EXPECT_NE(info->FindOperation(op, ArgKind::None), nullptr) << op;
    for (const char* field : {"id", "kind", "from", "to", "duration", "delay", "ease", "autoPlay", "ignoreTimeScale",
                              "loops", "onComplete", "onRewind"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
}

}  // namespace
}  // namespace engine::testing
