/*
 * Works out, for a given object, which canvas orders its widgets, how many pixels a layout unit
 * takes, and how the groups above it affect it. The answers come from walking up the parents at
 * the time of the call and nothing is cached, so a changed field or parent counts at the next
 * call. The opacity walk multiplies all the way to the top, while the two yes/no walks stop at the
 * first enabled group that says no.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"

namespace engine {

namespace {

// Visits the enabled groups on `o` and its parents until `visit` returns false.
template <class F>
void ForEachGroupAbove(const Object& o, F&& visit) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !visit(*g)) return;
}

}  // namespace

float Canvas::ScaleFactor() const {
    if (referenceResolution.y > 0) {
        const float height = Engine::Current().input().screenSize().y;
        // A screen 1440 pixels high with a reference height of 720 gives 2; the width plays no
        // part.
        return height / referenceResolution.y;
    }
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (const auto* above = t->gameObject().GetComponent<Canvas>()) return above->ScaleFactor();
    return 1.0f;
}

const Canvas* Canvas::RootOf(const Object& o) {
    const Canvas* root = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (const Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) {
                // An overriding canvas ends the walk; otherwise each live canvas replaces the one
                // found below it, which leaves the outermost.
                if (c->overrideSorting) return c;
                root = c;
            }
    return root;
}

void Canvas::Bind(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("referenceResolution", &Canvas::referenceResolution);
}

void CanvasGroup::SetAlpha(float a) {
    if (!std::isnan(a)) alpha = Clamp01(a);
}

void CanvasGroup::Awake() { SetAlpha(alpha); }

float CanvasGroup::EffectiveAlpha(const Object& o) {
    float product = 1.0f;
    ForEachGroupAbove(o, [&](const CanvasGroup& g) {
        // alpha is a public field and can be set past SetAlpha, so it is clamped again here; NaN
        // counts as 1 and cannot spoil the product. Groups at 0.5 and 0.4 give 0.2.
        product *= std::isnan(g.alpha) ? 1.0f : Clamp01(g.alpha);
        return true;
    });
    return product;
}

bool CanvasGroup::EffectiveInteractable(const Object& o) {
    bool result = true;
    ForEachGroupAbove(o, [&](const CanvasGroup& g) {
        result = g.interactable;
        return result;
    });
    return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Object& o) {
    bool result = true;
    ForEachGroupAbove(o, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts;
        return result;
    });
    return result;
}

void CanvasGroup::Bind(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .op<float>("SetAlpha", &CanvasGroup::SetAlpha)
        .op<bool>("SetInteractable", &CanvasGroup::SetInteractable)
        .op<bool>("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace engine
