#include "progress/register_progress.h"

#include "platform/core/registry.h"

void RegisterProgressTypes() {
    [[maybe_unused]] engine::Registry& r = engine::Registry::Global();
}
