#include "scene_utils/register_scene_utils.h"

#include "platform/core/registry.h"
#include "scene_utils/min_max.h"

void RegisterSceneUtilsTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<MinMax>("MinMax");
}
