/*
 * Plays the splash screen over simulated time and checks the percentage, the slider, the scene
 * that comes in and the music. Without the fade, two conditions end it: the display has run for
 * its Delay, and the background load begun meanwhile is ready. With the fade switched on, that
 * load stays held and the main menu is loaded instead. BuildSplash runs no frame, so tests can
 * still change fields before the splash starts.
 */
#include <gtest/gtest.h>

#include "front_end/splash.h"
#include "front_end_fixture.h"
#include "platform/core/scene_service.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

namespace front_end_testing {
namespace {

class SplashTest : public FrontEndTest {
protected:
    Splash& BuildSplash(float delay, bool useFade = false) {
        splash = &MakeWith<Splash>("Splash");
        splash->sceneName = "Next";
        splash->Delay = delay;
        splash->UseFade = useFade;
        splash->UseSlider = true;
        splash->UseText = true;
        slider = &MakeWith<Slider>("Bar");
        text = &MakeWith<Text>("Percent");
        // Not a percentage, so a splash that left the label alone is caught by the check for a
        // trailing percent sign.
        text->text = "authored";
        fade = &Make("Fade", nullptr, false);
        fadeTween = &fade->AddComponent<TweenAnimation>();
        fadeTween->kind = TweenAnimation::Kind::Fade;
        fadeTween->autoPlay = false;
        splash->Loading_Slider = slider;
        splash->loading_text = text;
        splash->Fadeimg = fade;
        splash->BGM = "Music";
        return *splash;
    }

    Splash* splash = nullptr;
    Slider* slider = nullptr;
    Text* text = nullptr;
    Object* fade = nullptr;
    TweenAnimation* fadeTween = nullptr;
};

// The percentage climbs with a fixed factor (100 at 8 s), so a shorter delay
// stops it early; the scene activates once the display is done and the load
// (started after 2 s) is ready, whichever comes later.
TEST_F(SplashTest, DisplayFillsForTheDelayThenTheHeldLoadActivates) {
    // The factor is 12.5 per second: 8 s gives 100, 4 s gives 50, and 1 s gives 12.5, cut to 12.
    // The activation time is the larger of the delay and the 2 s load start, hence 2 in the last
    // case.
    const struct {
        float delay;
        const char* lastText;
        float activatesAfter;
    } cases[] = {{8, "100%", 8}, {4, "50%", 4}, {1, "12%", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        const double start = Now();
        BuildSplash(c.delay);
        Frames(1);
        EXPECT_FLOAT_EQ(slider->maxValue(), c.delay);
        std::string last;
        std::vector<int> shown;
        double activatedAt = -1;
        for (int frame = 0; frame < 12 * 60 && activatedAt < 0; ++frame) {
            // Checked before the label is read, because the label goes away with the screen.
            if (!ScreenLoaded()) {
                activatedAt = Now() - start;
                break;
            }
            if (text->text != last) {
                last = text->text;
                ASSERT_EQ(last.back(), '%') << last;
                shown.push_back(std::stoi(last));
            }
            Frames(1);
        }
        EXPECT_EQ(last, c.lastText);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(shown.front(), 0);
        EXPECT_GE(activatedAt, c.activatesAfter);
        EXPECT_LT(activatedAt, c.activatesAfter + 0.2);
        EXPECT_EQ(engine_->scenes().GetActiveScene()->name(), "Next") << "the background load of sceneName came in";
        EXPECT_TRUE(Errors().empty()) << Errors().front();
        NewScreen();
    }
}

TEST_F(SplashTest, SliderFollowsTheSecondsCounted) {
    BuildSplash(8);
    RunFor(3);
    EXPECT_NEAR(slider->value(), 3, 0.05);
    // The label comes from the same value as the slider and is cut, not rounded: a value of 3
    // gives 37.5 and shows 37%.
    EXPECT_EQ(text->text, std::to_string(static_cast<int>(slider->value() * 12.5f)) + "%");
    EXPECT_EQ(engine_->world().Find("Next0"), nullptr) << "held while the display runs";
}

TEST_F(SplashTest, FadeLoadsMainMenuDirectlyWhateverTheSceneName) {
    BuildSplash(1, true);
    RunFor(1.1f);
    EXPECT_TRUE(fade->activeSelf()) << "the fade starts when the time is up";
    EXPECT_TRUE(fadeTween->IsPlaying());
    ASSERT_TRUE(RunUntil("MainMenu loaded", 60));
    EXPECT_GE(Now(), 1.75);
    EXPECT_EQ(engine_->scenes().GetActiveScene()->name(), "MainMenu") << "\"Main_Menu\" is the main menu";
    EXPECT_EQ(engine_->world().Find("Next0"), nullptr) << "the background load is never let through";
}

TEST_F(SplashTest, MusicIsMadeOnceAndKeptAcrossLoads) {
    BuildSplash(1);
    Frames(1);
    Object* music = engine_->world().Find("Music(Clone)");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->scene(), &engine_->world().keptScene());
    ASSERT_TRUE(RunUntil("Next0"));
    // The same pointer after the load means the object was kept, not made again; the count below
    // rules out a second player.
    EXPECT_EQ(engine_->world().Find("Music(Clone)"), music);
    EXPECT_EQ(engine_->world().FindObjectsOfType<AudioSource>().size(), 1u);
}

TEST_F(SplashTest, FaultyMusicTemplateIsReportedAndTheSplashGoesOn) {
    BuildSplash(1).BGM = "NoSuchMusic";
    Frames(1);
    // The message is built only when the check fails, and the error list may then be empty, so
    // front() needs the guard.
    EXPECT_TRUE(ErrorMentions("Splash.BGM")) << (Errors().empty() ? "" : Errors().front());
    EXPECT_TRUE(RunUntil("Next0"));
}

}  // namespace
}  // namespace front_end_testing
