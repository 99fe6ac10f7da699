/*
 * Adds the object type and two component types to the global registry; only the object type passes
 * a separate bind function, which gives it SetActive.
 */
#include "platform/core/builtin_types.h"

#include "platform/core/debug_log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace engine {

namespace {
void BindObject(TypeBuilder<Object>& t) { t.op<bool>("SetActive", &Object::SetActive); }
}  // namespace

void RegisterEngineTypes() {
    Registry& r = Registry::Global();
    r.Add<Object>("GameObject", &BindObject);
    r.Add<Transform>("Transform");
    r.Add<DebugLog>("DebugLog");
}

}  // namespace engine
