#pragma once
// The main menu's "Selection style" setting: which level-selection screen
// Play opens. Kept in the store key "SelectionStyle" (an index into `scenes`;
// absent or out of range: style 0, the mode and level selection).

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Text;
}
class MainMenu_Manager;

class SelectionStyle : public engine::Component {
public:
    engine::Handle<MainMenu_Manager> menu;  // its sceneName becomes the chosen screen
    std::vector<std::string> scenes;        // the screen of each style
    std::vector<std::string> names;         // what the label shows for each
    engine::Handle<engine::Text> label;

    int Current() const;
    void Choose(int style);
    void Next();
    void Previous();
    static void Bind(engine::TypeBuilder<SelectionStyle>& t);

protected:
    void Start() override;

private:
    void Show(int style);
};
