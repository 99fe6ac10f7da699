/*
 * Runs a timed camera cut as coroutines: the first half raises a virtual camera, sets the HUD and
 * control state, fires the start event and waits; the second lowers the camera, fires the end
 * event and sets HUD and controls again. One routine runs both halves unless EndManually is set,
 * when the second half waits for FocusEnd. No flag marks a running cut, so overlapping calls act
 * on the same camera, blend and controls.
 */
#include "level_runtime/camera_focus.h"

#include "level_runtime/camera_manager.h"
#include "level_runtime/controller_input_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/object.h"

namespace Orv {

using namespace engine;

namespace {

// The blend belongs to the level's shared brain, so it stays in force after the cut; the previous
// one is not restored.
void SetDefaultBlend(const CameraBlendDefinition& blend) { CameraManager::Instance()->CameraBrain->SetDefaultBlend(blend); }

Animator& Player() { return *GameManager::Instance()->Player; }

void SetCanControl(bool value) {
    Player().gameObject().GetComponent<ControllerInputManager>()->CanControl = value;
}

}  // namespace

void CameraFocus::Start() { VirtualCameraFocus->gameObject().SetActive(false); }

void CameraFocus::Focus() { StartCoroutine(FocusRoutine()); }

void CameraFocus::FocusEnd() { StartCoroutine(EndRoutine()); }

Routine CameraFocus::FocusRoutine() {
    co_await WaitForSeconds(StartDelay);
    // Comes before the activation, so that the switch to this camera already uses the start blend.
    SetDefaultBlend(BlendModeStart);
    VirtualCameraFocus->gameObject().SetActive(true);
    VirtualCameraFocus->priority = Priority;
    // With a flag off, the camera keeps the target it already has.
    if (FollowPlayer) VirtualCameraFocus->follow = &Player().transform();
    if (LookAtPlayer) VirtualCameraFocus->lookAt = &Player().transform();
    UIManager::Instance()->Focus(OffControls);
    SetCanControl(!OffControls);

    co_await WaitForSeconds(StartEventDelay);
    On_VirtualCameraFocus_Start.Invoke();

    // With the default values the camera goes off about 0 + 0 + 5 + 0.1 = 5.1 seconds after Focus.
    co_await WaitForSeconds(FocusTimer);
    SetDefaultBlend(BlendModeEnd);
    co_await WaitForSeconds(0.1f);
    if (EndManually) co_return;  // the camera stays on until FocusEnd

    CameraOff();
    co_await EndEvents();
}

Routine CameraFocus::EndRoutine() {
    CameraOff();
    co_await EndEvents();
    // Only this manual ending touches the object's active state; the timed one leaves it alone.
    gameObject().SetActive(!DisableAtEnd);
}

void CameraFocus::CameraOff() {
    VirtualCameraFocus->gameObject().SetActive(false);
    VirtualCameraFocus->priority = 0;
}

Routine CameraFocus::EndEvents() {
    co_await WaitForSeconds(EndEventDelay);
    On_VirtualCameraFocus_End.Invoke();
    // The two calls take opposite values: OnControls true passes false to the HUD and true to
    // CanControl.
    UIManager::Instance()->Focus(!OnControls);
    SetCanControl(OnControls);
}

void CameraFocus::Bind(TypeBuilder<CameraFocus>& t) {
    t.field("FocusTimer", &CameraFocus::FocusTimer)
        .field("Priority", &CameraFocus::Priority)
        .field("BlendModeStart", &CameraFocus::BlendModeStart)
        .field("BlendModeEnd", &CameraFocus::BlendModeEnd)
        .field("OffControls", &CameraFocus::OffControls)
        .field("OnControls", &CameraFocus::OnControls)
        .field("StartDelay", &CameraFocus::StartDelay)
        .field("StartEventDelay", &CameraFocus::StartEventDelay)
        .field("EndEventDelay", &CameraFocus::EndEventDelay)
        .field("EndManually", &CameraFocus::EndManually)
        .field("VirtualCameraFocus", &CameraFocus::VirtualCameraFocus)
        .field("FollowPlayer", &CameraFocus::FollowPlayer)
        .field("LookAtPlayer", &CameraFocus::LookAtPlayer)
        .field("DisableAtEnd", &CameraFocus::DisableAtEnd)
        .field("On_VirtualCameraFocus_Start", &CameraFocus::On_VirtualCameraFocus_Start)
        .field("On_VirtualCameraFocus_End", &CameraFocus::On_VirtualCameraFocus_End)
        .op("Focus", &CameraFocus::Focus)
        .op("FocusEnd", &CameraFocus::FocusEnd);
}

}  // namespace Orv
