#pragma once
// A fresh engine with a captured log for each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/builtin_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        RegisterEngineTypes();
        engine_ = std::make_unique<Engine>(EngineConfig{});
        log_ = std::make_shared<CaptureSink>();
        engine_->log().AddSink(log_);
        scene_ = &engine_->world().CreateScene("Test");
    }

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    // Runs `count` frames of `seconds` each.
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
    }
    // A new root object in the test scene (active unless asked otherwise).
    Object& Make(const std::string& name, bool active = true) {
        auto o = std::make_unique<Object>(name);
        o->SetActive(active);
        return world().AddRoot(*scene_, std::move(o));
    }
    std::vector<std::string> Errors() const { return log_->Texts(LogLevel::Error); }

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_;
    Scene* scene_ = nullptr;
};

}  // namespace engine::testing
