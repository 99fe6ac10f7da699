#pragma once
// The HUD's help panel as the repair steps use it: a text shown with the
// panel's "help" tween, and the tween played backwards to send it away.

#include <string>

namespace engine {
class Component;
}

namespace Orv {

// Writes `text` into the HUD's help text and brings the panel in. A level
// without the HUD or its help pieces is reported as an error naming `caller`,
// and false is returned.
bool ShowHelpPanel(const engine::Component& caller, const std::string& text);
// Sends the panel away; nothing when the HUD has gone with its scene meanwhile.
void HideHelpPanel();

}  // namespace Orv
