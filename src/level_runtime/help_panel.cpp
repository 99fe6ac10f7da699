/*
 * Shows and hides the HUD's help text by running one named tween on the panel forwards or
 * backwards. Both functions look up the UIManager on each call and keep no state of their own, so
 * a HUD replaced between showing and hiding is picked up.
 */
#include "level_runtime/help_panel.h"

#include "level_runtime/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

namespace Orv {

using namespace engine;

namespace {
constexpr const char* kPanelTween = "help";
}

bool ShowHelpPanel(const Component& caller, const std::string& text) {
    const Handle<UIManager> hud = UIManager::Instance();
    const std::string where = caller.TypeName() + " on '" + caller.gameObject().Path() + "': ";
    if (!hud) {
        Debug::LogError(where + "no Orv::UIManager in the loaded scenes to show the help text");
        return false;
    }
    if (!hud->helpText || !hud->helpPanel) {
        Debug::LogError(where + "Orv::UIManager on '" + hud->gameObject().Path() + "' has no " +
                        (hud->helpText ? "helpPanel" : "helpText"));
        return false;
    }
    hud->helpText->text = text;
    // A result of zero means there was no tween to restart. That only warns and still returns
    // true, because the text has already been written.
    if (TweenAnimation::Restart(*hud->helpPanel, kPanelTween) == 0)
        Debug::LogWarning(where + "the help panel '" + hud->helpPanel->Path() + "' has no tween \"" + kPanelTween +
                          "\"");
    return true;
}

void HideHelpPanel() {
    const Handle<UIManager> hud = UIManager::Instance();
    if (hud && hud->helpPanel) TweenAnimation::PlayBackwards(*hud->helpPanel, kPanelTween);
}

}  // namespace Orv
