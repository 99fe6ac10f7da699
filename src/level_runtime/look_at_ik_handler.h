#pragma once
// Fades the player character's head aiming in and out: the head turns to its
// look-at target while the camera is off to the side or ahead of the
// character and it is not running; a full fade takes half a second.

#include "level_runtime/update_optimizer.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class LookAtIK;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Orv {

class LookAtIKHandler : public engine::Component, public IUpdateOptimizer {
public:
    engine::Handle<engine::Transform> camera;
    float viewAngle = 150;

    float weight() const { return w; }

    void AddUpdate() override;
    void RemoveUpdate() override;
    void TickUpdate() override;

    static void Bind(engine::TypeBuilder<LookAtIKHandler>& t);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<engine::LookAtIK> LIK;
    engine::Handle<engine::Rigidbody> m_RigidBody;
    bool look = false;
    float w = 0;
};

}  // namespace Orv
