// Widget press events (IPointers) and the help panel's timing (HelpText_).

#include <string>
#include <vector>

#include "../level_runtime/level_fixture.h"
#include "interaction_fixture.h"
#include "interactions/help_text.h"
#include "interactions/pointer_events.h"
#include "platform/core/time.h"
#include "platform/tween/tween_animation.h"

namespace interaction_testing {
namespace {

// Drives simulated pointer input and fixed-length frames through a widget's press component and a
// help panel's timed slide, and checks what has happened after each stretch. The pointer tests
// hook the down and up tasks into the shared `fired` list, then send one pointer change per frame
// and compare the list. The help tests start the panel through HelpText and read its anchored y
// after runs of 0.1 s frames. Both constructors end with a frame, so a test body starts on a scene
// that has already ticked.
class PointerTest : public InteractionTest {
protected:
    PointerTest() {
        Object& widget = Widget(*canvas_, "Switch", {200, 200}, {100, 100});
        widget.AddComponent<Image>();
        Object& label = Widget(widget, "Label", {50, 50}, {80, 30});
        label.AddComponent<Text>().text = "On";
        pointers = &widget.AddComponent<IPointers>();
        Hook(pointers->mouseButtonDownTask, "down");
        Hook(pointers->mouseButtonUpTask, "up");
        Frames(1);
    }
    void Press(Vector2 at) {
        // The pointer change only takes effect in a frame, so the frame run here is what lets a
        // test check `fired` straight after the call.
        input().PointerDown(at);
        Frames(1);
    }
    void Release(Vector2 at) {
        input().PointerUp(at);
        Frames(1);
    }

    IPointers* pointers = nullptr;
};

TEST_F(PointerTest, PressOnTheWidgetOrItsLabelFiresDownThenUpWhereverItIsReleased) {
    const struct {
        Vector2 press;
        Vector2 release;
        std::vector<std::string> fires;
    } cases[] = {
        {{200, 200}, {200, 200}, {"down", "up"}},
        {{200, 200}, {900, 600}, {"down", "up"}},  // released elsewhere
        {{205, 195}, {205, 195}, {"down", "up"}},  // on the label
        {{900, 600}, {200, 200}, {}},              // began elsewhere
    };
    for (const auto& c : cases) {
        // All cases share one widget, so the list is emptied for each row; every row also ends
        // released, leaving no press held for the next.
        fired.clear();
        Press(c.press);
        // The move gets its own frame, so the pointer is already at the release point when the
        // button goes up.
        input().PointerMove(c.release);
        Frames(1);
        Release(c.release);
        Frames(1);
        EXPECT_EQ(fired, c.fires) << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    }
}

TEST_F(PointerTest, UpFiresOnReleaseNotBefore) {
    Press({200, 200});
    Frames(5);
    EXPECT_EQ(fired, std::vector<std::string>{"down"});
    Release({200, 200});
    EXPECT_EQ(fired, (std::vector<std::string>{"down", "up"}));
}

// The HUD of a level, with a help panel that slides in from y 120 to y -80.
class HelpTest : public level_testing::LevelTest {
protected:
    HelpTest() {
        BuildLevel();
        auto canvas = std::make_unique<Object>("HelpCanvas");
        canvas->AddComponent<Canvas>();
        Object& panel = Object::Create("Help", canvas->transform());
        panelRect = &panel.AddComponent<RectTransform>();
        // Placed at the hidden position by hand, because with autoPlay off the tween has not yet
        // moved the panel.
        panelRect->anchoredPosition = {0, kHidden};
        TweenAnimation& tween = panel.AddComponent<TweenAnimation>();
        tween.id = "help";
        tween.kind = TweenAnimation::Kind::AnchorPos;
        tween.from = {0, kHidden, 0};
        tween.to = {0, kShown, 0};
        tween.duration = 0.4f;
        tween.ease = Ease::Linear;
        tween.autoPlay = false;
        Object& textObject = Object::Create("Text", panel.transform());
        textObject.AddComponent<RectTransform>();
        ui->helpText = &textObject.AddComponent<Text>();
        ui->helpPanel = &panel;
        auto giver = std::make_unique<Object>("Hint");
        help = &giver->AddComponent<HelpText_>();
        help->sentences = "Unscrew the four screws";
        // Ownership passes to the world here; panelRect and help stay valid because moving a
        // unique_ptr does not relocate its object.
        engine_->world().AddRoot(*scene, std::move(canvas));
        engine_->world().AddRoot(*scene, std::move(giver));
        Frames(1);
    }
    float PanelY() const { return panelRect->anchoredPosition.y; }
    std::string Shown() const { return ui->helpText->text; }
    // Adding 0.5 before the cast rounds to the nearest frame count: 4.4 s gives 44.5, cut to 44
    // frames. Without it, a product just under a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s * 10.0f + 0.5f), 0.1f); }

    static constexpr float kHidden = 120;
    static constexpr float kShown = -80;
    RectTransform* panelRect = nullptr;
    HelpText_* help = nullptr;
};

TEST_F(HelpTest, PanelShowsTheSentenceForFiveSecondsOfGameTime) {
    help->HelpText();
    EXPECT_EQ(Shown(), "Unscrew the four screws");
    Seconds(0.5f);
    EXPECT_EQ(PanelY(), kShown);
    Seconds(4.4f);
    EXPECT_EQ(PanelY(), kShown) << "still there at 4.9 s";
    Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(PanelY(), kShown) << "the wait is in game time";
    Time::SetTimeScale(1);
    // Game time goes from 4.9 s to 5.5 s, enough for the wait to end at 5 s and the 0.4 s slide
    // back to finish. The frozen 10 s add nothing.
    Seconds(0.6f);
    EXPECT_EQ(PanelY(), kHidden);
    EXPECT_EQ(Shown(), "Unscrew the four screws") << "the text stays; only the panel leaves";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HelpTest, ASecondCallReplacesTheTextButTheFirstWaitSendsThePanelAway) {
    help->HelpText();
    Seconds(3);
    help->sentences = "Now lift the cover";
    help->HelpText();
    EXPECT_EQ(PanelY(), kHidden) << "the tween restarts from its start";
    EXPECT_EQ(Shown(), "Now lift the cover");
    Seconds(1.5f);
    EXPECT_EQ(PanelY(), kShown);
    // The first wait ends at 5 s and the slide takes 0.4 s, so the panel is gone although the
    // second call is only 2.5 s old.
    Seconds(1.0f);  // 5.5 s after the first call
    EXPECT_EQ(PanelY(), kHidden);
    Seconds(3.0f);  // the second wait ends too, with the panel already away
    EXPECT_EQ(PanelY(), kHidden);
}

TEST_F(HelpTest, DeactivatingTheGiverLeavesThePanelShown) {
    help->HelpText();
    Seconds(1);
    help->gameObject().SetActive(false);
    // Seven seconds in all is well past the wait and the slide, so the panel is still there
    // because the wait ended with its giver.
    Seconds(6);
    EXPECT_EQ(PanelY(), kShown);
}

TEST_F(HelpTest, MissingHudPiecesAreReportedByName) {
    ui->helpPanel = nullptr;
    help->HelpText();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Hint"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("helpPanel"), std::string::npos) << Errors()[0];
    EXPECT_EQ(Shown(), "");

    // Shown() reads through `ui`, so it must not be called after this. Errors accumulate, which is
    // why the second report is looked up at index 1.
    engine_->world().DestroyImmediate(ui->gameObject());
    help->HelpText();
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[1].find("no Orv::UIManager"), std::string::npos) << Errors()[1];
}

}  // namespace
}  // namespace interaction_testing
