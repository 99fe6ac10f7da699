#pragma once
// Carries the level chosen on a single-list selection screen to the gameplay
// scene. Those screens keep mode-less keys ("UnlockedLevels", "Unlocked_Levels",
// "Activity"), while the gameplay scene plays "Activity" + "Mode". When it is
// created (before the screen starts) this copies the mode's real progress,
// "UnlockedLevels" + mode, into the screen's two unlock keys; Carry, wired
// before the screen's start-the-level operation, copies the chosen "Activity"
// into "Activity" + mode and sets "Mode".

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Text;
}

class ChosenLevel : public engine::Component {
public:
    int mode = -1;                   // the mode this screen plays; -1: the one last chosen ("Mode")
    engine::Handle<engine::Text> modeText;  // shows the mode's name (may be absent)

    // Nothing for a mode outside 0 to 2.
    void Carry();
    static void Bind(engine::TypeBuilder<ChosenLevel>& t);

protected:
    void Awake() override;

private:
    int Mode() const;
};
