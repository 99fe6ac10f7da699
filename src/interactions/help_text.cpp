#include "interactions/help_text.h"

#include "level_runtime/help_panel.h"

using namespace engine;

namespace {
constexpr float kShownSeconds = 5.0f;
}

// A second call within the wait replaces the text and restarts the tween; the
// first call's wait still sends the panel away when it ends.
void HelpText_::HelpText() {
    if (Orv::ShowHelpPanel(*this, sentences)) StartCoroutine(HelpPanelBack());
}

Routine HelpText_::HelpPanelBack() {
    co_await WaitForSeconds(kShownSeconds);
    Orv::HideHelpPanel();
}

void HelpText_::Bind(TypeBuilder<HelpText_>& t) {
    t.field("sentences", &HelpText_::sentences).op("HelpText", &HelpText_::HelpText);
}
