#include "scene_utils/register_scene_utils.h"

#include "platform/core/registry.h"

void RegisterSceneUtilsTypes() {
    [[maybe_unused]] engine::Registry& r = engine::Registry::Global();
}
