/*
 * Implements the demo scene's label, clock and press counter. The clock runs as a routine begun in
 * Start, while the counter polls input each frame and keeps its total in the store, so counting
 * continues from the last run.
 */
#include "app/demo/demo_components.h"

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/storage/key_value_store.h"

namespace demo {

using namespace engine;

void Label::Bind(TypeBuilder<Label>& t) {
    t.field("text", &Label::text).text([](const Label& l) { return l.text; });
}

void Clock::Bind(TypeBuilder<Clock>& t) { t.field("interval", &Clock::interval); }

void Clock::Start() { StartCoroutine(Tick()); }

Routine Clock::Tick() {
    for (;;) {
        // The interval is read on each lap, so a change applies from the next wait.
        co_await WaitForSeconds(interval);
        Debug::Log("tick " + std::to_string(ticks_ = SaturatingAdd(ticks_, 1)));
    }
}

void PressCounter::Bind(TypeBuilder<PressCounter>& t) {
    t.field("goal", &PressCounter::goal)
        .field("label", &PressCounter::label)
        .field("OnGoal", &PressCounter::OnGoal)
        .op("Press", &PressCounter::Press);
}

void PressCounter::Update() {
    // Space and a click in the same frame count as one press.
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetMouseButtonDown(0)) Press();
}

void PressCounter::Press() {
    const int presses = SaturatingAdd(PlayerPrefs::GetInt("DemoPresses"), 1);  // a stored value may sit at the limit
    PlayerPrefs::SetInt("DemoPresses", presses);
    if (label) label->text = "Presses: " + std::to_string(presses);
    Debug::Log("press " + std::to_string(presses));
    // Fires on equality only: with goal 3, a stored 2 fires on the next press, while a stored 3
    // becomes 4 and does not.
    if (presses == goal) OnGoal.Invoke();
}

void RegisterDemoTypes() {
    Registry& r = Registry::Global();
    r.Add<Label>("Demo::Label");
    r.Add<Clock>("Demo::Clock");
    r.Add<PressCounter>("Demo::PressCounter");
}

}  // namespace demo
