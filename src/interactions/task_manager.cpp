#include "interactions/task_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/text/world_text.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {
constexpr int kFewestInfected = 3;
constexpr int kMostInfected = 8;
constexpr float kReadingInterval = 0.1f;
constexpr float kSmallestRise = 0.1f;
constexpr float kLargestRise = 2.5f;
constexpr int kLockActionsToOpen = 2;
}  // namespace

Handle<TaskManager_>& TaskManager_::_Instance() {
    static Handle<TaskManager_> slot;
    return slot;
}

Handle<TaskManager_> TaskManager_::Instance() {
    Handle<TaskManager_>& slot = _Instance();
    if (!slot) slot = Engine::Current().world().FindObjectOfType<TaskManager_>();
    return slot;
}

void TaskManager_::Awake() {
    if (!_Instance()) _Instance() = this;
}

void TaskManager_::InfectFiles(Text& infectedFilesText) {
    infectedFilesText.text = std::to_string(Random::Range(kFewestInfected, kMostInfected + 1));
}

// The rig is the engine's own touch-controls state, present in every scene, so
// there is nothing to look up when the component starts.
void TaskManager_::CF2Control(bool status) { CrossPlatformInputManager::SetTouchControlsEnabled(status); }

void TaskManager_::TerminalTextProcessing() { RevealNextLine("terminalText", terminalText, counter, terminalTextEndEvent); }

void TaskManager_::MakeUSBBootable() { RevealNextLine("bootableText", bootableText, counter2, bootableTextEndevent); }

// Once every line is shown, each further call fires the end event again. The
// counter moves on before the line is shown, so an empty entry is reported
// once and does not hold the console up.
void TaskManager_::RevealNextLine(const char* field, const std::vector<Handle<Object>>& lines, int& next,
                                  const EventList& endEvent) {
    if (next >= static_cast<int>(lines.size())) {
        endEvent.Invoke();
        return;
    }
    const int index = next++;
    Object* line = lines[static_cast<std::size_t>(index)].get();
    if (!line) {
        Debug::LogError("TaskManager_ on '" + gameObject().Path() + "': " + field + "[" + std::to_string(index) +
                        "] is empty; the line is skipped");
        return;
    }
    line->SetActive(true);
}

void TaskManager_::LockCounter() {
    if (++lockCounter == kLockActionsToOpen) lockCounterEvents.Invoke();
}

void TaskManager_::ElectricToolValue() { StartCoroutine(ElectricToolValueDelay()); }

// One routine for the whole reading (not a new one a tick), so stopping it stops the reading.
Routine TaskManager_::ElectricToolValueDelay() {
    for (;;) {
        co_await WaitForSeconds(kReadingInterval);
        value += Random::Range(kSmallestRise, kLargestRise);
        electricTool->text = FormatFloat(value);
    }
}

void TaskManager_::Bind(TypeBuilder<TaskManager_>& t) {
    t.field("bootableText", &TaskManager_::bootableText)
        .field("bootableTextEndevent", &TaskManager_::bootableTextEndevent)
        .field("terminalText", &TaskManager_::terminalText)
        .field("terminalTextEndEvent", &TaskManager_::terminalTextEndEvent)
        .field("lockCounterEvents", &TaskManager_::lockCounterEvents)
        .field("electricTool", &TaskManager_::electricTool)
        .op<Text&>("InfectFiles", &TaskManager_::InfectFiles)
        .op<bool>("CF2Control", &TaskManager_::CF2Control)
        .op("TerminalTextProcessing", &TaskManager_::TerminalTextProcessing)
        .op("MakeUSBBootable", &TaskManager_::MakeUSBBootable)
        .op("LockCounter", &TaskManager_::LockCounter)
        .op("ElectricToolValue", &TaskManager_::ElectricToolValue);
}
