#pragma once
// Small static helpers of the level runtime.

#include <vector>

#include "platform/core/handle.h"
#include "platform/math/types.h"

namespace engine {
class Transform;
class Component;
}  // namespace engine

namespace Orv {

class OrvMethods {
public:
    // Moves and turns `target` to the world pose of `AlighTo` in one step.
    static void Align(engine::Transform& target, const engine::Transform& AlighTo);
    // Exponential smoothing: lerp by 1 - e^(-speed * dt), the factor clamped to 0..1.
    static float Damp(float source, float target, float speed, float dt);
    static engine::Vector3 Damp(const engine::Vector3& source, const engine::Vector3& target, float speed, float dt);
    // Turns `t` about the vertical axis towards `target`.
    static void LookAt(const engine::Vector3& target, engine::Transform& t);
    static void LookAt(const engine::Vector3& target, engine::Transform& t, float Smoothness);
    // The element nearest to `from`; of equally near ones the earliest. Empty input: nullptr.
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Transform*>& obj,
                                                 const engine::Transform& from);
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Transform*>& obj,
                                                 const engine::Vector3& from);
    // Over components standing for colliders: the transform of the nearest one's object.
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Component*>& obj,
                                                 const engine::Transform& from);

    template <class T>
    static T BoolCondition(bool Condition, T p, T n) {
        return Condition ? p : n;
    }

private:
    static engine::Quaternion TurnOnly(const engine::Vector3& target, const engine::Transform& t);
};

}  // namespace Orv
