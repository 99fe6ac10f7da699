/*
 * Turns a missing child or Button into an EngineError that names the caller's `where` and the
 * object, so callers can use the result without a null test.
 */
#include "front_end/authored_lists.h"

#include "platform/core/transform.h"
#include "platform/ui/widgets.h"

namespace front_end {

engine::Object& Child(const engine::Object& o, std::size_t child, const std::string& where) {
    // With two children, index 1 passes and index 2 throws.
    if (o.transform().childCount() <= child)
        throw engine::EngineError(where + " '" + o.name() + "' has no child " + std::to_string(child));
    return o.transform().GetChild(child).gameObject();
}

void SetButtonUsable(const engine::Object& o, bool usable, const std::string& where) {
    engine::Button* button = o.GetComponentInChildren<engine::Button>(true);
    if (!button) throw engine::EngineError(where + " '" + o.name() + "' has no Button");
    button->interactable = usable;
}

}  // namespace front_end
