#pragma once
// What the player has earned, on the menu screens: the coin total, and a
// "done" mark on every level already finished (a finished level unlocked the
// next, so the levels below a mode's highest unlocked one are done, and all
// five once the last one unlocked past the end).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Text;
}

class ProgressDisplay : public engine::Component {
public:
    engine::Handle<engine::Text> coinText;  // shows the total; may be empty
    // The done mark of each level by index, per mode; may be empty.
    std::vector<engine::Handle<engine::Object>> pcDone;
    std::vector<engine::Handle<engine::Object>> laptopDone;
    std::vector<engine::Handle<engine::Object>> mobileDone;

    void Refresh();
    static void Bind(engine::TypeBuilder<ProgressDisplay>& t);

protected:
    void Start() override { Refresh(); }
};
