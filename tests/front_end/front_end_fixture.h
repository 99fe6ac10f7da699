#pragma once
// A screen built in code, as a scene load would put it into the game, with a
// content folder of stand-in scenes for it to load: "Next" (128 objects, so a
// background load of it climbs in two slices), "MainMenu", "Gameplay", a
// faulty "Broken", the alias "Main_Menu" of "MainMenu", and a music template.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/register_types.h"
#include "platform/ads/request_log.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/read_context.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tween_animation.h"

namespace front_end_testing {

using namespace engine;
namespace fs = std::filesystem;

class FrontEndTest : public ::testing::Test {
protected:
    static constexpr int kNextObjects = 128;

    FrontEndTest() {
        app::RegisterGameTypes();
        AudioSource::SetPause(false);
        content_ = fs::temp_directory_path() / ("gm-front-end-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(content_);
        fs::create_directories(content_ / "scenes");
        fs::create_directories(content_ / "templates");
        std::ofstream next(content_ / "scenes" / "Next.json");
        next << R"({"objects": [)";
        for (int i = 0; i < kNextObjects; ++i) next << (i ? "," : "") << R"({"name": "Next)" << i << R"("})";
        next << "]}";
        next.close();
        for (const char* name : {"MainMenu", "Gameplay"})
            std::ofstream(content_ / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": ")" << name << R"( loaded"}]})";
        std::ofstream(content_ / "scenes" / "Broken.json") << R"({"objects": [{"name": "X", "bogus": 1}]})";
        std::ofstream(content_ / "templates" / "Music.json")
            << R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "fields": {"loop": true}}]}]})";
        std::ofstream(content_ / "build.json")
            << R"({"scenes": ["Next", "MainMenu", "Gameplay", "Broken"], "aliases": {"Main_Menu": "MainMenu"}})";
        log_ = std::make_shared<CaptureSink>();
        EngineConfig config;
        config.contentRoot = content_;
        config.seed = 1;
        config.logSinks = {log_};
        engine_ = std::make_unique<Engine>(std::move(config));
        screen_ = &engine_->world().CreateScene("Screen");
    }

    ~FrontEndTest() override {
        engine_.reset();
        AudioSource::SetPause(false);
        fs::remove_all(content_);
    }

    // A new object: a root of the screen's scene, or a child of `parent`.
    Object& Make(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object* made = nullptr;
        if (parent) {
            made = &Object::Create(name, parent->transform());
        } else {
            auto root = std::make_unique<Object>(name);
            made = &engine_->world().AddRoot(*screen_, std::move(root));
        }
        made->SetActive(active);
        return *made;
    }
    template <class T>
    T& MakeWith(const std::string& name, Object* parent = nullptr, bool active = true) {
        return Make(name, parent, active).AddComponent<T>();
    }

    // Sets a field the way a scene file does (also the private scene settings).
    static void Author(Component& component, const std::string& field, const nlohmann::json& value) {
        std::vector<std::string> errors;
        ReadContext context;
        context.errors = &errors;
        const FieldInfo* info = component.type()->FindField(field);
        ASSERT_NE(info, nullptr) << field;
        info->read(&component, value, context);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }

    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Runs frames until `marker` (an object of a loaded stand-in scene) exists, at most `limit` frames.
    bool RunUntil(const std::string& marker, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (engine_->world().Find(marker)) return true;
            Frames(1);
        }
        return engine_->world().Find(marker) != nullptr;
    }
    // Unloads the screen's scene (if still there) and starts an empty one.
    void NewScreen() {
        if (Scene* old = engine_->world().FindScene("Screen")) engine_->world().UnloadScene(*old);
        screen_ = &engine_->world().CreateScene("Screen");
    }
    bool ScreenLoaded() const { return engine_->world().FindScene("Screen") != nullptr; }
    double Now() const { return engine_->time().time; }

    KeyValueStore& store() { return engine_->store(); }
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        if (auto* recorded = engine_->FindService<RequestLog>())
            for (const auto& r : recorded->requests())
                out.push_back(r.service + " " + r.name + (r.detail.empty() ? "" : " " + r.detail));
        return out;
    }
    bool Logged(const std::string& text) const { return log_->Contains(text); }
    std::vector<std::string> Errors() const { return log_->Texts(LogLevel::Error); }
    // A tween added stopped, to be played by the code under test.
    TweenAnimation& Tween(Object& o, const char* id) {
        auto& t = o.AddComponent<TweenAnimation>();
        t.id = id;
        t.autoPlay = false;
        t.Kill();  // it was enabled (and so started) as it was added
        return t;
    }
    bool ErrorMentions(const std::string& part) const {
        for (const auto& e : Errors())
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path content_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_;
    Scene* screen_ = nullptr;
};

}  // namespace front_end_testing
