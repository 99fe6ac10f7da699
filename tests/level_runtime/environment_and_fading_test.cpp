// The environment scene added behind the loading screen, the screen fader,
// and a damaged stored level number.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "level_fixture.h"
#include "level_runtime/environment_scene_load_manager.h"
#include "level_runtime/fade_call.h"
#include "level_runtime/fading.h"
#include "platform/core/scene_service.h"
#include "platform/input/input_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_events.h"

namespace level_testing {
namespace {

class EnvironmentTest : public LevelTest {
protected:
    // Writes one small scene per room, holding a single floor named after it, so finding a floor
    // by name tells which scene was loaded. The build list then names both rooms beside the usual
    // scenes.
    EnvironmentTest() {
        for (const char* room : {"Workshop", "Office"})
            std::ofstream(content_ / "scenes" / (std::string(room) + ".json"))
                << R"({"objects": [{"name": ")" << room << R"( Floor"}]})";
        engine_->scenes().SetBuildList({"Gameplay", "LevelSelection", "MainMenu", "Workshop", "Office"});
    }
    // The level with an environment loader and a kinematic player body.
    void BuildWithEnvironment() {
        // The body starts kinematic so that its release can be observed. Tests store the index
        // before calling this, because the loader may read it as soon as it enters the world.
        BuildLevel();
        body = &gm->Player->gameObject().AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto o = std::make_unique<Object>("Environment");
        loader = &o->AddComponent<Orv::EnvironmentSceneLoadManager>();
        // The stored index counts from 0 in this list: 0 is Workshop and 1 is Office.
        loader->sceneName = {"Workshop", "Office"};
        engine_->world().AddRoot(*scene, std::move(o));
    }
    Rigidbody* body = nullptr;
    Orv::EnvironmentSceneLoadManager* loader = nullptr;
};

TEST_F(EnvironmentTest, StoredIndexPicksTheSceneAndThePlayerFallsOnlyOnceItsFloorHasSettled) {
    // The key must match the loader's spelling letter for letter; the error text in the next test
    // quotes the same string.
    store().SetInt("EnironmentIndex", 1);
    BuildWithEnvironment();
    Frames(1);
    EXPECT_TRUE(ui->Loading->activeSelf()) << "the loading screen covers the load";
    // The load may take a varying number of frames, so the test polls for the floor, with a limit
    // of 120 frames to keep a failed load from hanging it. The body is checked on every waiting
    // frame.
    int frames = 0;
    while (engine_->world().Find("Office Floor") == nullptr && frames++ < 120) {
        EXPECT_TRUE(body->isKinematic) << "no floor yet";
        Frames(1);
    }
    ASSERT_NE(engine_->world().Find("Office Floor"), nullptr);
    EXPECT_EQ(engine_->world().Find("Workshop Floor"), nullptr);
    // The floor can be found before the scene becomes the active one, so one more frame is given
    // for the switch and for the loading screen to go.
    Frames(1);
    EXPECT_EQ(engine_->scenes().GetActiveScene()->name(), "Office");
    EXPECT_NE(engine_->world().FindScene("Gameplay"), nullptr) << "loaded beside the gameplay scene";
    EXPECT_FALSE(ui->Loading->activeSelf());
    Frames(10);  // 0.18 s after the scene became active
    EXPECT_TRUE(body->isKinematic);
    // That makes 13 frames of 1/60 s, about 0.22 s, so the release must fall between 0.18 s and
    // 0.22 s after the switch.
    Frames(2);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(EnvironmentTest, AnIndexWithoutASceneIsReportedAndLoadsNothing) {
    // Only indexes 0 and 1 have a scene. Thirty frames show that the error comes once rather than
    // every frame, and that a player without a floor is never released.
    store().SetInt("EnironmentIndex", 4);
    BuildWithEnvironment();
    Frames(30);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("\"EnironmentIndex\" is 4"), std::string::npos) << Errors()[0];
    EXPECT_EQ(engine_->world().FindScene("Workshop"), nullptr);
    EXPECT_EQ(engine_->world().FindScene("Office"), nullptr);
    EXPECT_TRUE(body->isKinematic);
}

class FadingTest : public LevelTest {
protected:
    // A HUD button under a full-screen fader on a canvas drawn above it.
    void BuildWithFader(bool fadeOutOnLoad) {
        BuildLevel();
        // Tap sends pointer input through the UI events instead of invoking onClick, so the
        // fader's blocking is really put to the test.
        UiEvents::Install(*engine_);
        auto root = std::make_unique<Object>("Screen");
        Object& hud = Object::Create("HudCanvas", root->transform());
        hud.AddComponent<Canvas>();
        Object& b = Object::Create("Button", hud.transform());
        b.AddComponent<RectTransform>().sizeDelta = {200, 200};
        b.AddComponent<Image>();
        button = &b.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Object& top = Object::Create("FaderCanvas", root->transform());
        // The higher sorting order puts the fader above the HUD canvas, so it is the first to meet
        // a touch.
        top.AddComponent<Canvas>().sortingOrder = 50;
        Object& overlay = Object::Create("Fader", top.transform());
        auto& rect = overlay.AddComponent<RectTransform>();
        // Anchors from corner to corner with a zero size difference stretch the overlay over its
        // whole parent, whatever the screen size.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        overlay.AddComponent<Image>();
        group = &overlay.AddComponent<CanvasGroup>();
        // Clear, not blocking and switched off, so any covering seen later is the fade's doing.
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        overlay.SetActive(false);
        // Sits on the root, which stays active, because the overlay it drives is switched off
        // between fades.
        fading = &root->AddComponent<Orv::Fading>();
        fading->Fader = group;
        fading->FadeOutOnLoad = fadeOutOnLoad;
        fading->OnFadeEnd.AddListener([this] { ++ended; });
        engine_->world().AddRoot(*scene, std::move(root));
    }
    // Press and release get a frame each, so that both are seen. A tap therefore costs two frames,
    // which count in the fade timings.
    void Tap() {
        const Vector2 centre = engine_->input().screenSize() * 0.5f;
        engine_->input().PointerDown(centre);
        Frames(1);
        engine_->input().PointerUp(centre);
        Frames(1);
    }
    Button* button = nullptr;
    CanvasGroup* group = nullptr;
    Orv::Fading* fading = nullptr;
    int clicks = 0, ended = 0;
};

TEST_F(FadingTest, FadeOutOnLoadHoldsCoveredThenClearsWhileTakingTouches) {
    BuildWithFader(true);
    Frames(1);
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Frames(54);  // 0.9 s: still covered
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Tap();
    EXPECT_EQ(clicks, 0) << "touches are blocked while the fader moves";
    // Since the start 1 + 54 + 2 + 34 = 91 frames have run, about 1.52 s. After a hold of 1 s and
    // at one unit a second, alpha is near 0.48, within the tolerance.
    Frames(34);  // 0.5 s into the clearing
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    // Brings the total to 131 frames, about 2.18 s, past the 2 s that hold and clearing take
    // together.
    Frames(40);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(group->blocksRaycasts);
    Tap();
    EXPECT_EQ(clicks, 1) << "a finished fade lets touches through";
}

TEST_F(FadingTest, ASecondFadeRestartsFromItsOwnSideAndACoveredEndNoLongerBlocks) {
    BuildWithFader(false);
    Frames(1);
    EXPECT_FALSE(group->gameObject().activeSelf()) << "no fade on load unless asked";
    fading->DoFading(Orv::FadingMode::FadeOut, 1, 0);
    // Half a second at speed 1 leaves alpha near 0.5, so the restart from 0 below is a visible
    // jump.
    Frames(30);
    EXPECT_LT(group->alpha, 0.6f);
    // FadeIn, speed 2, no wait: clear at once, covered half a second later.
    auto& call = group->gameObject().AddComponent<Orv::FadeCall>();
    call.Mode = Orv::FadingMode::FadeIn;
    call.Speed = 2;
    call.wait = 0;
    call.Fade();
    // Checked without a frame in between: the new fade sets its starting side at once instead of
    // going on from the old alpha.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // 15 frames of 1/60 s at speed 2 give 0.5; the 17 that follow run past the 30 needed, and
    // alpha stops at 1.
    Frames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_EQ(ended, 0) << "the stopped fade never ends";
    Frames(17);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // By now 62 frames have passed since the first fade began, and it would have ended after 60. A
    // count of 1 therefore proves that it was stopped and not just hidden.
    EXPECT_EQ(ended, 1);
    // Blocking follows the movement and not alpha: the overlay is fully opaque here, yet the
    // button below gets the tap.
    Tap();
    EXPECT_EQ(clicks, 1) << "the covering overlay no longer blocks";
}

TEST_F(LevelTest, DamagedStoredLevelReadsAsTheFirstLevelWithOneWarning) {
    // One value past the end of the level list and one below its start.
    for (int stored : {9, -1}) {
        SCOPED_TRACE(stored);
        // Both passes share one log, so it is emptied to let the second count its own warnings
        // from zero.
        log_->Clear();
        store().SetInt("Mode", 2);
        // The key ends in the mode number, so mode 2 reads "Activity2" and the fallback is the
        // first entry of levels[2].
        store().SetInt("Activity2", stored);
        BuildLevel();
        Frames(1);
        EXPECT_TRUE(Active(levels[2][0]));
        EXPECT_FALSE(ui->ActionButton->gameObject().activeSelf()) << "the init-all broadcast went on";
        // One warning about the key (the fixture's player has no camera, which is warned about too).
        std::vector<std::string> warnings;
        for (const std::string& w : log_->Texts(LogLevel::Warning))
            if (w.find("Activity") != std::string::npos) warnings.push_back(w);
        ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(log_->Texts(LogLevel::Warning));
        EXPECT_NE(warnings[0].find("\"Activity2\" holds " + std::to_string(stored)), std::string::npos) << warnings[0];
        // Completing the level must work from the fallback too, not from the damaged number still
        // in the store.
        activities->CurrentActivityComplete();
        EXPECT_TRUE(ui->MissionCompletePanel->activeSelf()) << "skipping works";
        EXPECT_TRUE(Errors().empty());
        // BuildLevel runs again in the next pass, so this level is unloaded first and given a
        // frame to go.
        engine_->world().UnloadScene(*scene);
        Frames(1);
    }
}

}  // namespace
}  // namespace level_testing
