/*
 * Calls the HUD's handlers directly on a level built in code and checks the outcome: panels,
 * focus, stored progress, the scene that loads next and the requests made for ads and rating.
 * Tests that need stored progress write it before building the level. One frame then runs before a
 * handler is called, because start-up work such as hiding the controls happens in it. Scene loads
 * finish over later frames, so the tests run frames until a marker object turns up or the old
 * widgets are gone.
 */
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/core/time.h"
#include "platform/tween/tween_animation.h"

namespace level_testing {
namespace {

class HudTest : public LevelTest {
protected:
    // Runs frames until the loaded scene named `name` is there, at most `limit` frames.
    bool RunUntilLoaded(const std::string& marker, int limit = 30) {
        // The search is for an object, not a scene: the fixture's small scene files each hold one
        // object, for example "Gameplay loaded". A frame runs before each look, so a limit of 0
        // gives false at once.
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (engine_->world().Find(marker)) return true;
        }
        return false;
    }
};

TEST_F(HudTest, FaderFollowsTheFocus) {
    BuildLevel();
    Frames(1);
    EXPECT_FLOAT_EQ(controls->alpha, 1.0f / 60) << "Init hides the controls, the fader starts at once";
    // Eight frames of 0.125 s make one second. The 1/60 already gained would take the alpha past
    // 1, so this also shows that it is held there.
    Frames(8, 0.125f);
    EXPECT_FLOAT_EQ(controls->alpha, 1) << "they fade in over the first second";

    ui->Focus(true);
    EXPECT_FALSE(controller->CanControl);
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(controls->alpha, 0.5f);
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(controls->alpha, 0) << "one second after focus";
    ui->Focus(false);
    EXPECT_TRUE(controller->CanControl);
    Frames(8, 0.125f);
    EXPECT_FLOAT_EQ(controls->alpha, 1);
}

TEST_F(HudTest, NextAdvancesTheLevelOrLeavesAfterTheLast) {
    // Each mode has five levels numbered from 0, so 4 is the last. From 3 the stored level moves
    // to 4 and gameplay loads again; from 4 it stays and the level selection loads.
    const struct {
        int level;
        int stored;
        const char* loads;
    } cases[] = {{3, 4, "Gameplay loaded"}, {4, 4, "LevelSelection loaded"}, {0, 1, "Gameplay loaded"}};
    for (const auto& c : cases) {
        store().SetInt("Mode", 2);
        store().SetInt("Activity2", c.level);
        BuildLevel();
        Frames(1);
        ui->Next();
        EXPECT_EQ(store().GetInt("Activity2"), c.stored) << "level " << c.level;
        EXPECT_TRUE(RunUntilLoaded(c.loads)) << "level " << c.level;
        EXPECT_FALSE(Orv::UIManager::_Instance()) << "the level scene was replaced";
    }
}

TEST_F(HudTest, LoadingShowsNormalisedProgressAndRestoresTimeScale) {
    BuildLevel();
    Frames(1);
    auto& sliderObject = Object::Create("Bar", ui->Loading->transform());
    sliderObject.AddComponent<RectTransform>();
    ui->LoadingSlider = &sliderObject.AddComponent<Slider>();
    auto& textObject = Object::Create("Percent", ui->Loading->transform());
    textObject.AddComponent<RectTransform>();
    ui->LoadingText = &textObject.AddComponent<Text>();
    {  // a menu big enough to take several frames to build
        std::ofstream menu(content_ / "scenes" / "MainMenu.json");
        menu << R"({"objects": [{"name": "MainMenu loaded"})";
        for (int i = 0; i < 300; ++i) menu << R"(, {"name": "Filler"})";
        menu << "]}";
    }
    // Stopping the clock first shows that MainMenu itself puts the scale back to 1.
    Time::SetTimeScale(0);
    ui->MainMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(ui->Loading->activeSelf());
    // Handles, because the load destroys both widgets. They turn false then, which ends the frame
    // loop and keeps the hook from reading a text that is gone.
    Handle<Slider> bar = ui->LoadingSlider;
    Handle<Text> percent = ui->LoadingText;
    std::vector<std::string> shown;  // what each frame draws
    // The hook captures locals by reference, so frames may run only while this test body is
    // active.
    engine_->AddPhaseHook(FramePhase::Render, [&] {
        if (!percent) return;
        shown.push_back(percent->text);
        EXPECT_EQ(static_cast<int>(bar->value() * 100), std::stoi(percent->text)) << percent->text;
    });
    for (int i = 0; i < 20 && bar; ++i) Frames(1);
    EXPECT_FALSE(bar) << "the menu replaced the level";
    EXPECT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.back(), "100%") << "0.9 of the load shows as full before activation";
    // At least one value strictly between the ends must have been drawn, which is why the menu
    // needs its 300 filler objects.
    EXPECT_NE(std::find_if(shown.begin(), shown.end(), [](const std::string& s) { return s != "0%" && s != "100%"; }),
              shown.end());
    EXPECT_NE(engine_->world().Find("MainMenu loaded"), nullptr);
}

TEST_F(HudTest, SkipLevelUnlocksReportsAndAsksForARewardedVideo) {
    store().SetInt("Mode", 1);
    store().SetInt("Activity1", 2);
    store().SetInt("UnlockedLevels1", 2);
    Object::Create("Analytics").AddComponent<GoogleAnalytics>();
    BuildLevel();
    Frames(1);
    ui->SkipLevel();
    EXPECT_TRUE(ui->MissionCompletePanel->activeSelf());
    EXPECT_EQ(reward->text, "") << "the reward text is left alone";
    EXPECT_TRUE(ui->isFocused());
    EXPECT_EQ(store().GetInt("UnlockedLevels1"), 3);
    EXPECT_EQ(store().GetInt("Activity1"), 2) << "skipping does not advance the level";
    EXPECT_EQ(Requests(), (std::vector<std::string>{"LogScreen Level Skiped = 2", "Show_Rewarded_Ads"}));
    EXPECT_TRUE(Logged("REwarded Video"));
}

TEST_F(HudTest, PauseAndResumePlayThePanelsTween) {
    BuildLevel();
    Frames(1);
    // The fixture's panels have no tween of their own. With autoPlay off, movement can come only
    // from Pause and Resume, and four frames of 0.125 s cover the whole 0.5 s either way.
    auto& tween = ui->MissionPausedPanel->AddComponent<TweenAnimation>();
    tween.id = "complete";
    tween.kind = TweenAnimation::Kind::Scale;
    tween.from = {0, 0, 0};
    tween.to = {1, 1, 1};
    tween.duration = 0.5f;
    tween.autoPlay = false;
    ui->Pause();
    EXPECT_TRUE(ui->MissionPausedPanel->activeSelf());
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(ui->MissionPausedPanel->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "pausing leaves the time scale alone";
    EXPECT_FALSE(ui->isFocused());
    ui->Resume();
    Frames(4, 0.125f);
    EXPECT_FLOAT_EQ(ui->MissionPausedPanel->transform().localScale().x, 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{"Show_Ads"});
}

TEST_F(HudTest, RateUsLogsAndAsksForTheStorePage) {
    BuildLevel();
    Frames(1);
    ui->RateUs();
    EXPECT_TRUE(Logged("Rate Us Called"));
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Show_Rating", "OpenURL https://play.google.com/store/apps/details?id=com.brightvale.gearmonger"}));
    EXPECT_TRUE(Logged("Activity 0"));
}

}  // namespace
}  // namespace level_testing
