/*
 * Eases the weight of a look-at solver towards 0 or 1 on each tick, judging by the camera's
 * direction and the body's speed. Ticks run only between OnEnable and OnDisable, which add and
 * remove this object from the update list.
 */
#include "level_runtime/look_at_ik_handler.h"

#include <cmath>

#include "level_runtime/game_manager.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ik/look_at_ik.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"

namespace Orv {

using namespace engine;

namespace {
constexpr float kRunningSpeed = 1;
constexpr float kFadePerSecond = 2;
}  // namespace

void LookAtIKHandler::Start() {
    LIK = gameObject().GetComponent<LookAtIK>();
    m_RigidBody = gameObject().GetComponent<Rigidbody>();
}

void LookAtIKHandler::OnEnable() { AddUpdate(); }
void LookAtIKHandler::OnDisable() { RemoveUpdate(); }
void LookAtIKHandler::AddUpdate() { AddTick(*this); }
void LookAtIKHandler::RemoveUpdate() { RemoveTick(*this); }

void LookAtIKHandler::TickUpdate() {
    if (const Transform* view = camera.get()) {
        const Vector3 d = Normalized(view->position() - transform().position());
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp prevents that.
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(transform().forward(), d), -1.0f, 1.0f)));
        // With viewAngle 150 the limit is 75 degrees from forward: a camera straight ahead (0)
        // gives false, one straight behind (180) gives true. Without a camera the previous value
        // stays.
        look = angle >= viewAngle / 2;
    }
    float wanted = look ? 1.0f : 0.0f;
    if (const Rigidbody* body = m_RigidBody.get(); body && glm::length(body->velocity) > kRunningSpeed) {
        wanted = 0;
        look = false;
    }
    w = MoveTowards(w, wanted, kFadePerSecond * Time::deltaTime());
    if (LookAtIK* lik = LIK.get()) lik->weight = w;
}

void LookAtIKHandler::Bind(TypeBuilder<LookAtIKHandler>& t) {
    t.field("camera", &LookAtIKHandler::camera).field("viewAngle", &LookAtIKHandler::viewAngle);
}

}  // namespace Orv
