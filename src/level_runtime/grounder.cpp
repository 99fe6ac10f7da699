#include "level_runtime/grounder.h"

#include "level_runtime/orv_methods.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"

namespace Orv {

using namespace engine;

bool Grounder::Grounded(Transform& m_Transform, float m_GroundCheckDistance, float m_GroundCheckDistanceOffset,
                        LayerMask GroundMask, CharacterController* /*m_CharacterController*/) const {
    const Vector3 p = m_Transform.position();
    const Quaternion facing = m_Transform.rotation();
    float heights = p.y;
    Vector3 normals(0, 0, 0);
    bool any = false;
    // A ray of no length finds nothing. A jump zeroes both checks; before the
    // next physics step lifts the character its rays would start on the floor
    // it is leaving, and a hit there would end the jump and keep the checks at zero.
    const float length = m_GroundCheckDistance + m_GroundCheckDistanceOffset;
    for (const Vector3& offset : GroundCheckOffset) {
        const Ray down{Vector3(p.x, p.y + m_GroundCheckDistance, p.z) + facing * offset, Vector3(0, -1, 0)};
        const auto hit = length > 0 ? Physics::Raycast(down, length, GroundMask) : std::nullopt;
        if (hit) {
            heights += hit->point.y;
            normals += hit->normal;
            any = true;
        } else {
            heights += p.y;
        }
    }
    if (!any) return false;
    const float dt = Time::deltaTime();
    const float average = heights / static_cast<float>(GroundCheckOffset.size() + 1);
    m_Transform.SetPosition(Vector3(p.x, OrvMethods::Damp(p.y, average, PositionSpeed, dt), p.z));
    if (HandleRotation) {
        const Vector3 normal = normals / static_cast<float>(GroundCheckOffset.size());
        const Quaternion upright = FromToRotation(m_Transform.up(), normal) * m_Transform.rotation();
        m_Transform.SetRotation(Slerp(m_Transform.rotation(), upright, dt * RotationSpeed));
    }
    return true;
}

void Grounder::Bind(TypeBuilder<Grounder>& t) {
    t.field("HandleRotation", &Grounder::HandleRotation)
        .field("PositionSpeed", &Grounder::PositionSpeed)
        .field("RotationSpeed", &Grounder::RotationSpeed)
        .field("GroundCheckOffset", &Grounder::GroundCheckOffset)
        .field("Debuging", &Grounder::Debuging);
}

}  // namespace Orv
