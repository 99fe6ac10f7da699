#pragma once
// Shows a sentence in the HUD's help panel: the panel comes in with its "help"
// tween and leaves again 5 seconds of game time later.

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

class HelpText_ : public engine::Component {
public:
    std::string sentences;

    void HelpText();

    static void Bind(engine::TypeBuilder<HelpText_>& t);

private:
    engine::Routine HelpPanelBack();
};
