#include "interactions/help_text.h"

#include "level_runtime/ui_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {
constexpr float kShownSeconds = 5.0f;
constexpr const char* kPanelTween = "help";
}  // namespace

// A second call within the wait replaces the text and restarts the tween; the
// first call's wait still sends the panel away when it ends.
void HelpText_::HelpText() {
    const Handle<Orv::UIManager> hud = Orv::UIManager::Instance();
    const std::string where = "HelpText_ on '" + gameObject().Path() + "': ";
    if (!hud) {
        Debug::LogError(where + "no Orv::UIManager in the loaded scenes to show the help text");
        return;
    }
    if (!hud->helpText || !hud->helpPanel) {
        Debug::LogError(where + "Orv::UIManager on '" + hud->gameObject().Path() + "' has no " +
                        (hud->helpText ? "helpPanel" : "helpText"));
        return;
    }
    hud->helpText->text = sentences;
    if (TweenAnimation::Restart(*hud->helpPanel, kPanelTween) == 0)
        Debug::LogWarning(where + "the help panel '" + hud->helpPanel->Path() + "' has no tween \"" + kPanelTween +
                          "\"");
    StartCoroutine(HelpPanelBack());
}

Routine HelpText_::HelpPanelBack() {
    co_await WaitForSeconds(kShownSeconds);
    // The HUD may have gone with its scene meanwhile: then there is nothing to hide.
    const Handle<Orv::UIManager> hud = Orv::UIManager::Instance();
    if (hud && hud->helpPanel) TweenAnimation::PlayBackwards(*hud->helpPanel, kPanelTween);
}

void HelpText_::Bind(TypeBuilder<HelpText_>& t) {
    t.field("sentences", &HelpText_::sentences).op("HelpText", &HelpText_::HelpText);
}
