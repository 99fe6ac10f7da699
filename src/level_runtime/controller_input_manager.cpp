/*
 * Samples the stick and buttons on each tick and makes one Move call on the character. Init looks
 * up the camera and the character beforehand; without a camera the stick follows the world axes,
 * and without a character the tick does nothing.
 */
#include "level_runtime/controller_input_manager.h"

#include "level_runtime/camera_manager.h"
#include "level_runtime/character_controller.h"
#include "level_runtime/game_manager.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"

namespace Orv {

using namespace engine;

void ControllerInputManager::OnEnable() { AddUpdate(); }
void ControllerInputManager::OnDisable() { RemoveUpdate(); }
void ControllerInputManager::AddUpdate() { AddTick(*this); }
void ControllerInputManager::RemoveUpdate() { RemoveTick(*this); }

void ControllerInputManager::Start() { Init(); }

void ControllerInputManager::Init() {
    const Handle<CameraManager> cameras = CameraManager::Instance();
    if (cameras && cameras->CameraBrain) {
        m_Cam = &cameras->CameraBrain->transform();
    } else {
        Debug::LogWarning(
            "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
            "camera-relative controls.");
    }
    m_Character = gameObject().GetComponent<CharacterController>();
}

void ControllerInputManager::TickUpdate() {
    CharacterController* character = m_Character.get();
    if (!character) return;
    if (!CanControl) {
        // Move is still called, with nothing requested, so that the ground check, extra gravity
        // and animator parameters keep up while control is off.
        character->Move(Vector3(0), false);
        return;
    }
    const float h = CrossPlatformInputManager::GetAxisRaw("Horizontal");
    const float v = CrossPlatformInputManager::GetAxisRaw("Vertical");
    if (!m_Jump) m_Jump = CrossPlatformInputManager::GetButtonDown("Jump");
    if (const Transform* cam = m_Cam.get()) {
        // Dropping the height and normalizing again keeps the camera's pitch from slowing the
        // walk: (0, -0.6, 0.8) becomes (0, 0, 1).
        m_CamForward = Normalized(Vector3(cam->forward().x, 0, cam->forward().z));
        m_Move = v * m_CamForward + h * cam->right();
    } else {
        m_Move = v * Vector3(0, 0, 1) + h * Vector3(1, 0, 0);
    }
    if (CrossPlatformInputManager::GetButtonDown("Run")) m_Run = !m_Run;
    // Halving keeps walking below the character controller's 0.75 run threshold: even a diagonal
    // (1, 1) comes to only 0.71.
    m_Move *= m_Run ? 1.0f : 0.5f;
    character->Move(m_Move, m_Jump);
    m_Jump = false;
}

void ControllerInputManager::Bind(TypeBuilder<ControllerInputManager>& t) {
    t.field("CanControl", &ControllerInputManager::CanControl);
}

}  // namespace Orv
