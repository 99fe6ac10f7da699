#pragma once
// A fresh engine for each test of the repair interactions: every game type
// registered, widget presses routed, a captured log, one scene with a canvas,
// and a recorder for the event lists the components fire.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

namespace interaction_testing {

using namespace engine;

class InteractionTest : public ::testing::Test {
protected:
    InteractionTest() {
        app::RegisterGameTypes();
        EngineConfig config;
        config.seed = 1;
        engine_ = std::make_unique<Engine>(std::move(config));
        log_ = std::make_shared<CaptureSink>();
        engine_->log().AddSink(log_);
        UiEvents::Install(*engine_);
        scene_ = &engine_->world().CreateScene("Sandbox");
        auto canvas = Detached("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas_ = &Add(std::move(canvas));
    }

    // An object that is not in the world yet, so its fields can be set before it wakes.
    static std::unique_ptr<Object> Detached(const std::string& name) { return std::make_unique<Object>(name); }
    // Puts a detached object into the scene; it wakes at once.
    Object& Add(std::unique_ptr<Object> root) { return engine_->world().AddRoot(*scene_, std::move(root)); }
    // A widget rectangle centred on `centre` under `parent` (the canvas by default).
    static Object& Widget(Object& parent, const std::string& name, Vector2 centre, Vector2 size) {
        Object& o = Object::Create(name, parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = centre;
        rt.sizeDelta = size;
        return o;
    }

    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
    }
    InputState& input() { return engine_->input(); }
    World& world() { return engine_->world(); }

    // Records every firing of the lists it hooks, by the name it was given.
    void Hook(EventList& list, const std::string& name) {
        list.AddListener([this, name] { fired.push_back(name); });
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(fired.begin(), fired.end(), name));
    }
    // Plain log lines, in order.
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const LogLine& l : log_->Lines())
            if (l.level == LogLevel::Plain) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const LogLine& l : log_->Lines())
            if (l.level != LogLevel::Plain) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_;
    Scene* scene_ = nullptr;
    Object* canvas_ = nullptr;
    std::vector<std::string> fired;
};

}  // namespace interaction_testing
