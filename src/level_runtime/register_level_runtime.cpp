#include "level_runtime/register_level_runtime.h"

#include "level_runtime/activity.h"
#include "level_runtime/activity_manager.h"
#include "level_runtime/controller_input_manager.h"
#include "level_runtime/environment_scene_load_manager.h"
#include "level_runtime/fade_call.h"
#include "level_runtime/fading.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/props.h"
#include "level_runtime/ui_manager.h"
#include "platform/core/registry.h"

namespace Orv {

void RegisterLevelRuntimeTypes() {
    engine::Registry& r = engine::Registry::Global();
    r.Add<GameManager>("Orv::GameManager");
    r.Add<ControllerInputManager>("Orv::ControllerInputManager");
    r.Add<Props>("Orv::Props");
    r.Add<Activity>("Orv::Activity");
    r.Add<ActivityData>("Orv::ActivityData");
    r.Add<ActivityManager>("Orv::ActivityManager");
    r.Add<UIManager>("Orv::UIManager");
    r.Add<EnvironmentSceneLoadManager>("Orv::EnvironmentSceneLoadManager");
    r.Add<Fading>("Orv::Fading");
    r.Add<FadeCall>("Orv::FadeCall");
}

}  // namespace Orv
