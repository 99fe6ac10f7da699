/*
 * Feeds the orbit camera's two axes on each tick and passes shake, blend and update-mode requests
 * on to the rig. Awake claims the shared slot, then either registers for a later Init or leaves
 * that to Start, as InitFromGameManager decides. Player input gets through only after Init, which
 * finds the component whose CanControl the tick consults.
 */
#include "level_runtime/camera_manager.h"

#include "level_runtime/controller_input_manager.h"
#include "level_runtime/game_manager.h"
#include "level_runtime/singleton_slot.h"
#include "platform/animation/animator.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/impulse_source.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/core/object.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"

namespace Orv {

using namespace engine;

// A function-local static is built on first use, so callers don't depend on the order in which
// source files set up their globals.
Handle<CameraManager>& CameraManager::_Instance() {
    static Handle<CameraManager> slot;
    return slot;
}

Handle<CameraManager> CameraManager::Instance() { return SlotOrLookUp(_Instance()); }

void CameraManager::Awake() {
    ClaimSlot(_Instance(), *this);
    if (InitFromGameManager) AddInit(*this);
}

void CameraManager::OnEnable() { AddUpdate(); }
void CameraManager::OnDisable() { RemoveUpdate(); }
void CameraManager::AddUpdate() { AddTick(*this); }
void CameraManager::RemoveUpdate() { RemoveTick(*this); }

void CameraManager::Start() {
    if (!InitFromGameManager) Init();
}

void CameraManager::Init() {
    gameManager = GameManager::Instance();
    camera = CameraBrain->gameObject().GetComponent<Camera>();
    // Only the values fed in TickUpdate turn the camera, never an input axis read by the rig.
    MainCamera->xAxis.inputAxisName.clear();
    MainCamera->yAxis.inputAxisName.clear();
    // Until this is filled, TickUpdate treats the player as having no control.
    Controller = gameManager->Player->gameObject().GetComponent<ControllerInputManager>();
}

void CameraManager::TickUpdate() {
    if (!MainCamera) return;  // before Init, or a level without a player camera
    const bool canControl = Controller && Controller->CanControl;
    // Zero is written instead of skipping the axes, because the last input would otherwise stay in
    // them and keep turning the view.
    MainCamera->yAxis.inputValue = canControl ? CrossPlatformInputManager::GetAxis("Mouse Y") : 0.0f;
    MainCamera->xAxis.inputValue = canControl ? CrossPlatformInputManager::GetAxis("Mouse X") : 0.0f;
}

void CameraManager::Shake() { DefaultCameraShaker->GenerateImpulse(); }

void CameraManager::ChangeCameraUpdateMode(int m_UpdateMethod) { CameraBrain->SetUpdateMethod(m_UpdateMethod); }

// Sets the horizontal axis position itself, not its input, so the angle changes at once; the
// vertical axis is untouched.
void CameraManager::CameraRotateTo(float X) { MainCamera->xAxis.value = X; }

void CameraManager::BlendModeChange(const CameraBlendDefinition& Blend) { CameraBrain->SetDefaultBlend(Blend); }

void CameraManager::Bind(TypeBuilder<CameraManager>& t) {
    t.field("InitFromGameManager", &CameraManager::InitFromGameManager)
        .field("CameraBrain", &CameraManager::CameraBrain)
        .field("MainCamera", &CameraManager::MainCamera)
        .field("DefaultCameraShaker", &CameraManager::DefaultCameraShaker)
        .op("Init", &CameraManager::Init)
        .op("Shake", &CameraManager::Shake)
        .op<int>("ChangeCameraUpdateMode", &CameraManager::ChangeCameraUpdateMode)
        .op<float>("CameraRotateTo", &CameraManager::CameraRotateTo);
}

}  // namespace Orv
