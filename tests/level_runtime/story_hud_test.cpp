// The gameplay HUD around the story levels' cut-scenes and conversations, as
// the game loads them: while a cut-scene plays only its own skip shows (the
// HUD's Pause and Skip make way and come back when it ends or is skipped), and
// while a conversation is open the touch controls are off the screen (the
// box's speaker name sits where the stick is), whatever else releases the
// HUD's focus meanwhile; they come back after it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/game_engine.h"
#include "level_runtime/camera_manager.h"
#include "level_runtime/dialogue_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/timeline_controller.h"
#include "level_runtime/timeline_manager.h"
#include "level_runtime/ui_manager.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

class StoryHudTest : public ::testing::Test {
protected:
    ~StoryHudTest() override {
        Orv::GameManager::_Instance() = nullptr;
        Orv::UIManager::_Instance() = nullptr;
        Orv::CameraManager::_Instance() = nullptr;
        Orv::TimelineManager::_Instance() = nullptr;
        Orv::DialogueManager::_Instance() = nullptr;
    }

    // The gameplay scene on level `level` (0-based) of `mode`, before its first frame.
    void Load(int mode, int level) {
        PlayerPrefs::SetInt(progress::kMode, mode);
        PlayerPrefs::SetInt(progress::ActivityKey(mode), level);
        PlayerPrefs::SetInt(progress::UnlockedLevelsKey(mode), level);
        engine_->scenes().LoadSceneNow("Gameplay");
        pause_ = engine_->world().Find("HUD/Pause");
        skip_ = engine_->world().Find("HUD/Skip");
        ASSERT_TRUE(pause_ && skip_);
    }

    // Frames until `done` holds; false when `seconds` pass first.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (done()) return true;
            engine_->Frame(kFrame);
        }
        return done();
    }
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }

    bool HudButtonsShow() const { return pause_->activeInHierarchy() && skip_->activeInHierarchy(); }
    float ControlsAlpha() const { return Orv::UIManager::Instance()->ControlsGroup->alpha; }

    std::unique_ptr<Engine> engine_ = game_testing::GameEngine();
    Handle<Object> pause_, skip_;
};

TEST_F(StoryHudTest, OnlyTheCutscenesSkipShowsWhileItPlaysAndTheHudsButtonsComeBackAfter) {
    const struct {
        const char* level;
        int mode, index;
        const char* starter;  // the level's end starts it; nullptr: the level's start does
        bool skipped;         // else played to its end
    } cases[] = {
        {"pc2", 0, 1, nullptr, true},
        {"pc5", 0, 4, "Modes/PC/Level 5/Boot Starter", false},
        {"lap5", 1, 4, nullptr, true},
        {"ph5", 2, 4, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Load(c.mode, c.index);
        Run(0.5f);
        if (c.starter) {
            Object* starter = engine_->world().Find(c.starter);
            ASSERT_TRUE(starter);
            starter->GetComponent<Orv::TimelineController>()->Play();
        }
        const auto playing = [] {
            const auto cutscenes = Orv::TimelineManager::Instance();
            return cutscenes && cutscenes->IsTimelinePlaying();
        };
        ASSERT_TRUE(RunUntil(playing, 3));
        Run(0.5f);
        const Handle<Button> sceneSkip = Orv::TimelineManager::Instance()->SkipButton;
        ASSERT_TRUE(sceneSkip);
        EXPECT_TRUE(sceneSkip->gameObject().activeInHierarchy());
        EXPECT_FALSE(pause_->activeInHierarchy());
        EXPECT_FALSE(skip_->activeInHierarchy());

        if (c.skipped) sceneSkip->Click();
        EXPECT_TRUE(RunUntil([&] { return !playing(); }, c.skipped ? 1 : 8));
        EXPECT_TRUE(HudButtonsShow());
        EXPECT_FALSE(sceneSkip->gameObject().activeInHierarchy());
    }
}

TEST_F(StoryHudTest, AnOpenConversationKeepsTheTouchControlsOffTheScreen) {
    Load(0, 1);  // the PC's story level: its conversation opens when the cut-scene ends
    Run(1);
    const auto hud = Orv::UIManager::Instance();
    hud->Focus(false);  // the controls on the screen, as in a walked level
    Run(1.2f);
    ASSERT_FLOAT_EQ(ControlsAlpha(), 1);

    Orv::TimelineManager::Instance()->SkipCutscene();
    const auto talking = [] { return Orv::DialogueManager::Instance()->dialoging(); };
    ASSERT_TRUE(RunUntil(talking, 2));
    EXPECT_EQ(ControlsAlpha(), 0) << "gone as the box opens, not fading over its name";
    hud->Focus(false);  // another holder of the focus lets go while the box is open
    Run(1);
    EXPECT_EQ(ControlsAlpha(), 0);
    EXPECT_TRUE(talking());

    while (talking()) Orv::DialogueManager::Instance()->DisplayNextSentence();
    EXPECT_TRUE(HudButtonsShow());
    hud->Focus(false);  // this level's repair keeps the focus: released, the controls come back
    Run(1.2f);
    EXPECT_FLOAT_EQ(ControlsAlpha(), 1);
}

}  // namespace
