/*
 * Adds DataManager to the engine's global type registry under that name.
 */
#include "progress/register_progress.h"

#include "platform/core/registry.h"
#include "progress/data_manager.h"

void RegisterProgressTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<DataManager>("DataManager");
}
