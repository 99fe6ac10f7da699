/*
 * Runs the shared scene-loading routine and two small display helpers over simulated frames, and
 * checks what is shown at which time. SceneLoadingTest starts the routine on an owner with a
 * panel, slider, text and fade, and can record the display frame by frame until an object of the
 * next scene turns up. LoadingDisplayTest needs no scene load: it moves an image's fill by hand
 * and counts the completion event, or lets time pass over a self-hiding object.
 */
#include <gtest/gtest.h>

#include "front_end/main_menu_manager.h"
#include "front_end/loading_display.h"
#include "front_end_fixture.h"
#include "platform/core/routine.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

namespace front_end_testing {
namespace {

// The load-scene routine, run by one of its owners (all owners share it).
class SceneLoadingTest : public FrontEndTest {
protected:
    SceneLoadingTest() {
        owner = &MakeWith<MainMenu_Manager>("Main Menu");
        panel = &Make("Loading", nullptr, false);
        slider = &MakeWith<Slider>("Bar", panel);
        slider->SetMaxValue(2);  // the ready display shows the maximum, not the share
        text = &MakeWith<Text>("Percent", panel);
        Object& fade = Make("Fade");
        engine_->world().DontDestroyOnLoad(fade);  // looked at once the next scene is in
        fadeTween = &fade.AddComponent<TweenAnimation>();
        fadeTween->kind = TweenAnimation::Kind::Fade;
        fadeTween->duration = 0.5f;
        fadeTween->delay = 1;
        fadeTween->autoPlay = false;
        // Leaves the tween at its end, the 0.5 of its duration, so that a lower position
        // afterwards shows it was played backwards.
        fadeTween->Complete();
        owner->UseFade = owner->UseSlider = owner->UseText = true;
        owner->Delay = 0.5f;
        owner->Loading_Panel = panel;
        owner->Loading_Slider = slider;
        owner->loading_text = text;
        owner->Fadeimg = &fade;
    }

    struct Shown {
        double at;
        std::string text;
        float slider;
    };
    // What the display showed, frame by frame, until `marker` came in.
    std::vector<Shown> RunRecording(const std::string& marker) {
        std::vector<Shown> seen;
        for (int i = 0; i < 300 && !engine_->world().Find(marker); ++i) {
            Frames(1);
            // Samples only while the old screen is loaded, since the text and slider belong to it
            // and must not be read once it is gone.
            if (ScreenLoaded()) seen.push_back({Now(), text->text, slider->value()});
        }
        return seen;
    }

    MainMenu_Manager* owner = nullptr;
    Object* panel = nullptr;
    Slider* slider = nullptr;
    Text* text = nullptr;
    TweenAnimation* fadeTween = nullptr;
};

TEST_F(SceneLoadingTest, DisplayFollowsTheLoadThenShowsFullBeforeActivating) {
    owner->StartCoroutine(owner->LoadNewScene("Next"));
    EXPECT_TRUE(panel->activeSelf()) << "the panel shows at once";
    const std::vector<Shown> seen = RunRecording("Next0");
    ASSERT_NE(engine_->world().Find("Next0"), nullptr);

    const auto first = std::find_if(seen.begin(), seen.end(), [](const Shown& s) { return !s.text.empty(); });
    ASSERT_NE(first, seen.end());
    EXPECT_GE(first->at, 0.5) << "the load starts after Delay";
    EXPECT_EQ(first->text, "0%");
    // Progress 0.9 counts as full, so 0.45 / 0.9 = 0.5 gives 50% and a slider value of 0.5, a
    // share that takes no account of the slider's maximum of 2.
    const auto half = std::find_if(seen.begin(), seen.end(), [](const Shown& s) { return s.text == "50%"; });
    ASSERT_NE(half, seen.end()) << "at progress 0.45 (half the objects built)";
    EXPECT_FLOAT_EQ(half->slider, 0.5f);
    const auto full = std::find_if(seen.begin(), seen.end(), [](const Shown& s) { return s.text == "100%"; });
    ASSERT_NE(full, seen.end()) << "at progress 0.9";
    // In the full display the slider goes to its maximum of 2, which tells this step from a plain
    // share of 1.
    EXPECT_FLOAT_EQ(full->slider, 2.0f);
    EXPECT_GE(Now() - full->at, 0.75 - 1e-6) << "the full display shows before the scene comes";
    // The constructor set a delay of 1; the routine must clear it so the fade does not wait.
    EXPECT_FLOAT_EQ(fadeTween->delay, 0);
    EXPECT_LT(fadeTween->position(), 0.5f) << "the fade tween played backwards";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SceneLoadingTest, WithoutDisplayFlagsOnlyThePanelShows) {
    owner->UseFade = owner->UseSlider = owner->UseText = false;
    // The references are cleared along with their flags, so the load comes through without errors
    // only if switched-off parts are left alone.
    owner->Loading_Slider = nullptr;
    owner->loading_text = nullptr;
    owner->Fadeimg = nullptr;
    owner->StartCoroutine(owner->LoadNewScene("Next"));
    RunRecording("Next0");
    EXPECT_NE(engine_->world().Find("Next0"), nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SceneLoadingTest, ARefusedOrFaultySceneGivesTheScreenBack) {
    const struct {
        const char* scene;
        const char* error;
    } cases[] = {{"Nowhere", "Nowhere"}, {"Broken", "Broken.json"}};
    // Both cases use the same owner and panel, so the second also shows that a failed load can be
    // followed by another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        owner->StartCoroutine(owner->LoadNewScene(c.scene));
        EXPECT_TRUE(panel->activeSelf());
        RunFor(2);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(ScreenLoaded());
        EXPECT_TRUE(ErrorMentions(c.error));
    }
}

// --- FillImageLoading and load ---

class LoadingDisplayTest : public FrontEndTest {
protected:
    LoadingDisplayTest() {
        watcher = &MakeWith<FillImageLoading>("Watcher");
        watcher->loadingFillCompleteEvent.AddListener([this] { ++fired; });
        fill = &MakeWith<Image>("Fill");
        fill->SetFillAmount(0.5f);
    }
    FillImageLoading* watcher = nullptr;
    Image* fill = nullptr;
    int fired = 0;
};

TEST_F(LoadingDisplayTest, FiresOnceWhenTheFillReachesTheMark) {
    // The mark is 0.95 and counts as reached; 0.9499 lies just below it.
    const struct {
        float fill;
        bool fires;
    } cases[] = {{0.9499f, false}, {0.95f, true}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        fired = 0;
        fill->SetFillAmount(0.5f);
        watcher->FillImage(fill);
        watcher->FillImage(fill);  // a second watch of the same image
        RunFor(1);
        EXPECT_EQ(fired, 0);
        fill->SetFillAmount(c.fill);
        RunFor(0.12f);  // one check, 0.1 s apart, must have seen it
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        RunFor(1);
        EXPECT_EQ(fired, c.fires ? 1 : 0) << "once, and the watching stops";
        // Without a hit both watches keep polling, hence 2; after a hit neither may remain.
        EXPECT_EQ(engine_->scheduler().runningCount(), c.fires ? 0u : 2u);
        // The two watches left by the 0.9499 case would otherwise run on into the next case and
        // upset its counts.
        watcher->StopAllCoroutines();
    }
}

TEST_F(LoadingDisplayTest, LoadHidesItsObjectThreeSecondsAfterItStarts) {
    Object& tip = Make("Tip");
    tip.AddComponent<load>();
    // The two runs bracket the three seconds: still shown at 2.9, hidden by 3.1.
    RunFor(2.9f);
    EXPECT_TRUE(tip.activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(tip.activeSelf());
}

}  // namespace
}  // namespace front_end_testing
