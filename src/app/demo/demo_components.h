#pragma once
// Small components for the engine demo scene: they show the engine at work
// (routines, input, the store, event lists, text in the dump) until the game
// has its own scenes.

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace demo {

// Text the headless dump reports.
class Label : public engine::Component {
public:
    std::string text;
    static void Bind(engine::TypeBuilder<Label>& t);
};

// Logs "tick N" every `interval` seconds of game time.
class Clock : public engine::Component {
public:
    float interval = 1.0f;
    static void Bind(engine::TypeBuilder<Clock>& t);

protected:
    void Start() override;

private:
    engine::Routine Tick();
    int ticks_ = 0;
};

// Counts presses of the space key (or calls of Press), shows them on a label,
// keeps the total in the store and fires OnGoal when `goal` is reached.
class PressCounter : public engine::Component {
public:
    int goal = 3;
    engine::Handle<Label> label;
    engine::EventList OnGoal;
    static void Bind(engine::TypeBuilder<PressCounter>& t);
    void Press();

protected:
    void Update() override;
};

void RegisterDemoTypes();

}  // namespace demo
