/*
 * Adds the level runtime's types to the global registry, each under a string name, in a single
 * call. The strings are separate literals, so renaming a C++ class does not change its registered
 * name, and whatever looks a type up by name depends on the string staying the same. A type added
 * to the level runtime needs its own line here to be known by name.
 */
#include "level_runtime/register_level_runtime.h"

#include "level_runtime/action_trigger.h"
#include "level_runtime/activity.h"
#include "level_runtime/activity_manager.h"
#include "level_runtime/animation_event_triggers.h"
#include "level_runtime/camera_focus.h"
#include "level_runtime/camera_manager.h"
#include "level_runtime/camera_target_set_player.h"
#include "level_runtime/camera_update_changer.h"
#include "level_runtime/character_controller.h"
#include "level_runtime/controller_input_manager.h"
#include "level_runtime/custom_task_manager.h"
#include "level_runtime/dialogue.h"
#include "level_runtime/dialogue_manager.h"
#include "level_runtime/dialogue_trigger.h"
#include "level_runtime/environment_scene_load_manager.h"
#include "level_runtime/fade_call.h"
#include "level_runtime/fading.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/grounder.h"
#include "level_runtime/humanoid_behavior.h"
#include "level_runtime/level_reward.h"
#include "level_runtime/look_at_ik_handler.h"
#include "level_runtime/props.h"
#include "level_runtime/state_ik.h"
#include "level_runtime/timeline_controller.h"
#include "level_runtime/timeline_events.h"
#include "level_runtime/timeline_handler.h"
#include "level_runtime/timeline_manager.h"
#include "level_runtime/transform_position_lerp.h"
#include "level_runtime/trigger_events.h"
#include "level_runtime/ui_manager.h"
#include "platform/core/registry.h"
#include "platform/core/settings_asset.h"

namespace Orv {

void RegisterLevelRuntimeTypes() {
    // Held by reference, so the entries land in the shared registry itself and outlive this call.
    engine::Registry& r = engine::Registry::Global();
    r.Add<GameManager>("Orv::GameManager");
    r.Add<ControllerInputManager>("Orv::ControllerInputManager");
    r.Add<CharacterController>("Orv::CharacterController");
    r.Add<Grounder>("Orv::Grounder");
    // Grounder derives from Asset, not Component, and holds settings shared between characters. It
    // is therefore registered a second time as a settings asset, the only type in this list that
    // is.
    engine::RegisterSettingsAsset<Grounder>();
    r.Add<Props>("Orv::Props");
    r.Add<Activity>("Orv::Activity");
    r.Add<ActivityData>("Orv::ActivityData");
    r.Add<ActivityManager>("Orv::ActivityManager");
    r.Add<UIManager>("Orv::UIManager");
    r.Add<CameraManager>("Orv::CameraManager");
    r.Add<CameraFocus>("Orv::CameraFocus");
    r.Add<CameraTargetSetPlayer>("Orv::CameraTargetSetPlayer");
    r.Add<CameraUpdateChanger>("Orv::CameraUpdateChanger");
    r.Add<TimelineManager>("Orv::TimelineManager");
    r.Add<TimelineController>("Orv::TimelineController");
    r.Add<TimelineEvents>("Orv::TimelineEvents");
    // The leading :: selects the class in the global namespace, and the registered name
    // accordingly has no "Orv::" prefix. Adding the prefix to the string would make it a different
    // name.
    r.Add<::TimelineHandler>("TimelineHandler");
    // No header included above is named after this type; it arrives through one of the others. The
    // same goes for Align below, which is a registered type and not the OrvMethods function of
    // that name.
    r.Add<AnimationEvents>("Orv::AnimationEvents");
    r.Add<AnimationEventTriggers>("Orv::AnimationEventTriggers");
    r.Add<Align>("Orv::Align");
    r.Add<TriggerEvents>("Orv::TriggerEvents");
    r.Add<EnvironmentSceneLoadManager>("Orv::EnvironmentSceneLoadManager");
    r.Add<Fading>("Orv::Fading");
    r.Add<FadeCall>("Orv::FadeCall");
    r.Add<LevelReward>("Orv::LevelReward");
    r.Add<HumanoidBehavior>("Orv::HumanoidBehavior");
    r.Add<ActionTrigger>("Orv::ActionTrigger");
    r.Add<StateIK>("Orv::StateIK");
    r.Add<TransformPositionLerp>("Orv::TransformPositionLerp");
    r.Add<LookAtIKHandler>("Orv::LookAtIKHandler");
    r.Add<Dialogue>("Orv::Dialogue");
    r.Add<Dialogues>("Orv::Dialogues");
    r.Add<DialogueManager>("Orv::DialogueManager");
    r.Add<DialogueTrigger>("Orv::DialogueTrigger");
    // Another global class, registered without the prefix like TimelineHandler.
    r.Add<::CustomTaskManager>("CustomTaskManager");
}

}  // namespace Orv
