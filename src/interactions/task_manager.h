#pragma once
// The small pieces of logic behind a repair level's gadgets: a virus scan's
// count, a terminal and a bootable-drive console that print line by line, a
// lock that reacts on the second action, an electric tool's rising reading,
// and the on-screen touch controls switch. One per level; no per-frame work.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace engine {
class Object;
class Text;
class WorldText;
}  // namespace engine

class TaskManager_ : public engine::Component {
public:
    // The first TaskManager_ created, or (when that is gone) the first in the loaded scenes.
    static engine::Handle<TaskManager_> Instance();

    std::vector<engine::Handle<engine::Object>> bootableText;
    engine::EventList bootableTextEndevent;
    std::vector<engine::Handle<engine::Object>> terminalText;
    engine::EventList terminalTextEndEvent;
    engine::EventList lockCounterEvents;
    engine::Handle<engine::WorldText> electricTool;

    // Writes a whole number from 3 to 8.
    void InfectFiles(engine::Text& infectedFilesText);
    // Switches the on-screen touch controls (and their input) on or off.
    void CF2Control(bool status);
    void TerminalTextProcessing();
    void MakeUSBBootable();
    void LockCounter();
    // Starts a reading that rises about ten times a second, for as long as the object is active.
    void ElectricToolValue();

    static void Bind(engine::TypeBuilder<TaskManager_>& t);

protected:
    void Awake() override;

private:
    static engine::Handle<TaskManager_>& _Instance();
    engine::Routine ElectricToolValueDelay();
    void RevealNextLine(const char* field, const std::vector<engine::Handle<engine::Object>>& lines, int& next,
                        const engine::EventList& endEvent);

    int counter = 0;   // next terminal line
    int counter2 = 0;  // next bootable line
    int lockCounter = 0;
    float value = 0;   // the electric tool's reading
};
