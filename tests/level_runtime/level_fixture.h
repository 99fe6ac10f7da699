/*
 * Gives each level test an engine of its own over a temporary content folder and builds a level of
 * plain objects in it. The constructor writes small scene files and starts the engine; a test may
 * then change the store or the content, calls BuildLevel, and moves time on by hand through
 * Frames, so it decides exactly when start-up and updates happen. The level's parts are reached
 * through raw pointers to objects that the world owns. What the game asked for and wrote is read
 * back through Requests, Logged and Errors.
 */
#pragma once
// A small level built in code, the way the gameplay scene is laid out: the
// GameManager, the player, the HUD with its panels, and three mode roots with
// five activities each. Built detached and put into the world in one go, as a
// scene load does.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads_analytics/google_analytics.h"
#include "app/register_types.h"
#include "level_runtime/activity.h"
#include "level_runtime/activity_manager.h"
#include "level_runtime/controller_input_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/props.h"
#include "level_runtime/ui_manager.h"
#include "platform/ads/request_log.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_service.h"
#include "platform/core/read_context.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace level_testing {

using namespace engine;

// initFromGameManager goes to both the activity manager and the HUD manager, and onInitDelay to
// all fifteen activities.
struct LevelOptions {
    bool initFromGameManager = true;
    float onInitDelay = 0;
};

// The constructor does not build the level, so that a test can first store the mode and progress
// that the level reads when it starts.
class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        // Runs again for each test in the process, so registration has to bear being repeated.
        app::RegisterGameTypes();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        content_ = std::filesystem::temp_directory_path() /
                   ("gm-level-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(content_ / "scenes");
        // Stand-ins for the scenes the HUD's buttons load: one marker object each.
        for (const char* name : {"Gameplay", "LevelSelection", "MainMenu"})
            std::ofstream(content_ / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": ")" << name << R"( loaded"}]})";
        std::ofstream(content_ / "build.json") << R"({"scenes": ["Gameplay", "LevelSelection", "MainMenu"]})";
        EngineConfig config;
        config.contentRoot = content_;
        // A fixed seed, so that random choices drawn from the engine repeat from run to run.
        config.seed = 1;
        engine_ = std::make_unique<Engine>(std::move(config));
        // Shared between the engine's log and the fixture, which reads the collected lines back
        // through it.
        log_ = std::make_shared<CaptureSink>();
        engine_->log().AddSink(log_);
    }

    // Builds the level into a scene named `sceneName` (the first frame has not run yet).
    void BuildLevel(const LevelOptions& options = {}, const std::string& sceneName = "Gameplay") {
        std::vector<std::unique_ptr<Object>> roots;

        // Objects live on the heap and only their owners are moved later, so the pointers taken
        // from here on stay good once the roots are in the world.
        auto managers = std::make_unique<Object>("Managers");
        gm = &managers->AddComponent<Orv::GameManager>();
        activities = &managers->AddComponent<Orv::ActivityManager>();
        ui = &managers->AddComponent<Orv::UIManager>();
        activities->InitFromGameManager = options.initFromGameManager;
        ui->InitFromGameManager = options.initFromGameManager;

        auto player = std::make_unique<Object>("Player");
        gm->Player = &player->AddComponent<Animator>();
        controller = &player->AddComponent<Orv::ControllerInputManager>();
        auto& props = player->AddComponent<Orv::Props>();
        for (const char* name : {"Screwdriver", "Cloth"}) {
            Object& prop = Object::Create(name, player->transform());
            prop.SetActive(false);
            props.props.emplace_back(&prop);
        }
        gm->players.emplace_back(player.get());
        gm->audioSource = &player->AddComponent<AudioSource>();

        // Needs `ui`, which was set above. The HUD becomes a child of the managers and enters the
        // world with them.
        BuildHud(*managers);
        auto modes = std::make_unique<Object>("Modes");
        for (int m = 0; m < 3; ++m) {
            Orv::ActivityData record;
            record.mode = m;
            Object& root = Object::Create("Mode" + std::to_string(m), modes->transform());
            record.modes = &root;
            for (int level = 0; level < 5; ++level) {
                Object& a = Object::Create("M" + std::to_string(m) + "L" + std::to_string(level), root.transform());
                auto& activity = a.AddComponent<Orv::Activity>();
                activity.OnInitDelayTimer = options.onInitDelay;
                record.m_Activity.emplace_back(&activity);
                // Indexed by mode, then level, matching the object names: M1L2 is levels[1][2].
                levels[static_cast<std::size_t>(m)][static_cast<std::size_t>(level)] = &activity;
            }
            // Copies the record, so its five activities have to be in it by now.
            activities->Activity.push_back(record);
        }

        roots.push_back(std::move(managers));
        roots.push_back(std::move(player));
        roots.push_back(std::move(modes));
        // The roots go in with one call because their components point at one another; added one
        // by one, the first would be in the world without the others.
        scene = &engine_->world().CreateScene(sceneName);
        engine_->world().AddRoots(*scene, std::move(roots));
    }

    // `seconds` is the length of one frame, not of the whole run: Frames(4, 0.125f) moves time on
    // by half a second.
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
    }
    KeyValueStore& store() { return engine_->store(); }
    // Parents count too: an activity under an inactive mode root is not active.
    bool Active(const Orv::Activity* a) const { return a->gameObject().activeInHierarchy(); }
    // One string for each request, in order: the name, then a space and the detail if there is
    // one. Without a request log the list is empty.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        if (auto* log = engine_->FindService<RequestLog>())
            for (const auto& r : log->requests()) out.push_back(r.name + (r.detail.empty() ? "" : " " + r.detail));
        return out;
    }
    // Sets fields the way a scene file does.
    void Author(Component& c, const nlohmann::json& fields) {
        // Readers may queue fixups, but these are dropped when the function ends and never run.
        // Use it for plain values and assets, and set pointers to objects directly, as the
        // movement tests do with m_Character.
        std::vector<std::string> errors;
        std::vector<std::function<void(const IdTable&)>> fixups;
        ReadContext ctx;
        ctx.errors = &errors;
        ctx.assets = &engine_->scenes().assets();
        ctx.fixups = &fixups;
        for (const auto& [field, value] : fields.items()) c.type()->FindField(field)->read(&c, value, ctx);
        // A failure here leaves only this helper; the test is marked as failed but its body goes
        // on.
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    bool Logged(const std::string& text) const { return log_->Contains(text); }
    std::vector<std::string> Errors() const { return log_->Texts(LogLevel::Error); }

    ~LevelTest() override {
        // The engine goes first, so that the content folder outlives everything that may still
        // read from it.
        engine_.reset();
        std::filesystem::remove_all(content_);
    }

    std::filesystem::path content_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_;
    // The pointers from here to `reward` are null until BuildLevel sets them, and good only while
    // that level is loaded, since replacing the scene destroys their targets. Another BuildLevel
    // points them at the new level.
    Scene* scene = nullptr;
    Orv::GameManager* gm = nullptr;
    Orv::ActivityManager* activities = nullptr;
    Orv::UIManager* ui = nullptr;
    Orv::ControllerInputManager* controller = nullptr;
    std::array<std::array<Orv::Activity*, 5>, 3> levels{};
    CanvasGroup* controls = nullptr;
    Text* reward = nullptr;

private:
    void BuildHud(Object& managers) {
        Object& canvas = Object::Create("HUD", managers.transform());
        canvas.AddComponent<Canvas>();
        // Panels start inactive, so one that is active after a handler call was opened by that
        // call. A panel is owned by the canvas; the returned pointer is only a way to reach it.
        auto panel = [&](const char* name) {
            Object& p = Object::Create(name, canvas.transform());
            p.AddComponent<RectTransform>();
            p.SetActive(false);
            return &p;
        };
        ui->MissionCompletePanel = panel("MissionComplete");
        ui->MissionFailedPanel = panel("MissionFailed");
        ui->MissionPausedPanel = panel("Paused");
        ui->Loading = panel("Loading");
        Object& rewardText = Object::Create("Reward", ui->MissionCompletePanel->transform());
        rewardText.AddComponent<RectTransform>();
        reward = &rewardText.AddComponent<Text>();
        ui->MissionRewardTxt = reward;
        // Stays active, unlike the panels, because the fader shows and hides the controls through
        // the group's alpha.
        Object& controlsObject = Object::Create("Controls", canvas.transform());
        controls = &controlsObject.AddComponent<CanvasGroup>();
        ui->ControlsGroup = controls;
        Object& action = Object::Create("Action", canvas.transform());
        action.AddComponent<RectTransform>();
        ui->ActionButton = &action.AddComponent<Button>();
    }
};

}  // namespace level_testing
