/*
 * Sets or clears one reason bit on the mesh renderers of an object's whole subtree, and turns a
 * renderer's combined bits into a glow strength.
 */
#include "platform/render/touch_highlight.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

namespace {

void Mark(Object& o, std::uint8_t bit, bool on) {
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) r->SetTouchReason(bit, on);
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) Mark(t.GetChild(i).gameObject(), bit, on);
}

}  // namespace

void SetTouchHighlight(Object& part, HighlightReason reason, bool on) {
    Mark(part, static_cast<std::uint8_t>(reason), on);
}

float TouchHighlightStrength(std::uint8_t reasons) {
    // Hint is tested first: bits 3 (both) give 1.0, bits 2 (hover alone) 0.55.
    if (reasons & static_cast<std::uint8_t>(HighlightReason::Hint)) return 1.0f;
    return reasons ? 0.55f : 0.0f;
}

}  // namespace engine
