#pragma once
// The player's input component. Every frame while CanControl is true it reads
// the touch-controls rig, turns the stick into a movement relative to the
// camera and hands it to the character controller; while CanControl is false
// the character gets no movement (and the camera no turning input). The rest
// of the game switches the player's control only through CanControl.

#include "level_runtime/update_optimizer.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {
class Transform;
}

namespace Orv {

class CharacterController;

class ControllerInputManager : public engine::Component, public IUpdateOptimizer {
public:
    bool CanControl = true;

    void Init();
    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    bool runToggled() const { return m_Run; }

    static void Bind(engine::TypeBuilder<ControllerInputManager>& t);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Handle<CharacterController> m_Character;
    engine::Handle<engine::Transform> m_Cam;
    engine::Vector3 m_CamForward{0, 0, 0};
    engine::Vector3 m_Move{0, 0, 0};
    bool m_Jump = false;
    bool m_Run = false;
};

}  // namespace Orv
