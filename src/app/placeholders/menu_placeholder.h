#pragma once
// Stand-in menus until the front end exists: a button list that loads a scene,
// and a level picker that writes the chosen mode and level and loads the
// gameplay scene, through the same keys the real selection screen uses.

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace placeholders {

class MenuPlaceholder : public engine::Component {
public:
    // Loads a scene of the build.
    void LoadScene(const std::string& name);
    // Chooses a mode (0 PC, 1 laptop, 2 mobile phone) for PlayLevel.
    void SetMode(int mode);
    // Plays a level of the chosen mode if it is unlocked.
    void PlayLevel(int level);

    static void Bind(engine::TypeBuilder<MenuPlaceholder>& t);
};

void RegisterPlaceholderTypes();

}  // namespace placeholders
