#include "app/register_types.h"

#include "app/demo/demo_components.h"
#include "platform/core/builtin_types.h"

namespace app {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    demo::RegisterDemoTypes();
}

}  // namespace app
