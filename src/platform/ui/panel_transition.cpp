/*
 * Drives one progress value between 0 and 1 and derives the panel's opacity and scale from it.
 * OnEnable restarts it at 0, Update moves it up or, after Close, down, and Apply shows the result.
 * Awake has to run before the first OnEnable, since it records the authored scale and interactable
 * flag that the other methods build on.
 */
#include "platform/ui/panel_transition.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

// Starts fast and settles: 0.5 becomes 0.875, which puts a scaleFrom of 0.92 at 0.99.
float OutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

void PanelTransition::Awake() {
    restScale_ = transform().localScale();
    if (const auto* group = gameObject().GetComponent<CanvasGroup>()) restInteractable_ = group->interactable;
}

void PanelTransition::OnEnable() {
    closing_ = false;
    progress_ = 0;
    // Close leaves the flag off, so a reopened panel needs it put back.
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->interactable = restInteractable_;
    Apply();
}

void PanelTransition::Close() {
    if (!isActiveAndEnabled() || closing_) return;
    closing_ = true;
    // What is on its way out takes no more presses.
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->interactable = false;
}

void PanelTransition::Update() {
    // A duration of 0 or less finishes in one update.
    const float step = duration > 0 ? Time::unscaledDeltaTime() / duration : 1.0f;
    if (!closing_ && progress_ >= 1) return;
    progress_ = std::clamp(progress_ + (closing_ ? -step : step), 0.0f, 1.0f);
    if (closing_ && progress_ <= 0) {
        gameObject().SetActive(false);
        return;
    }
    Apply();
}

void PanelTransition::Apply() {
    const float eased = OutCubic(progress_);
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->SetAlpha(eased);
    const float scale = scaleFrom + (1 - scaleFrom) * eased;
    transform().SetLocalScale(restScale_ * Vector3(scale, scale, 1));
}

void PanelTransition::Bind(TypeBuilder<PanelTransition>& t) {
    t.field("duration", &PanelTransition::duration)
        .field("scaleFrom", &PanelTransition::scaleFrom)
        .op("Close", &PanelTransition::Close);
}

}  // namespace engine
