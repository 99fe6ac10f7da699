#pragma once
// Physics queries and the physics step.
//
// Queries look at every live collider of the loaded scenes (enabled, on an
// object active in the hierarchy), through the broad phase once installed. Triggers are hit unless the query, or the
// engine-wide queriesHitTriggers setting, says otherwise. A ray that starts
// inside a collider does not hit that collider.
//
// Installed on an engine, each physics step moves the rigid bodies and then
// reports trigger contacts: a pair of colliders, at least one a trigger and at
// least one with a rigid body, gets OnTriggerEnter on the step they first
// overlap and OnTriggerExit on the step they stop (or one is switched off),
// on every component of both objects.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/math/mathf.h"
#include "platform/physics/colliders.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/ray.h"

namespace engine {

class BroadPhase;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Handle<Collider> collider;
};

struct Physics {
    // The nearest hit within maxDistance, or nothing.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every live collider whose shape touches the sphere (in no set order).
    static std::vector<Handle<Collider>> OverlapSphere(const Vector3& center, float radius,
                                                       LayerMask layerMask = LayerMask::Everything(),
                                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Engine-wide settings of the current engine (defaults when physics is not installed).
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

class PhysicsWorld : public EngineService {
public:
    // Installs the physics step and the press events on colliders (after the
    // widgets' presses, so a press a widget takes never reaches a collider).
    static PhysicsWorld& Install(Engine& engine);
    static PhysicsWorld* Of(Engine& engine);

    static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
    Vector3 gravity = kDefaultGravity;
    bool queriesHitTriggers = true;

    void Step();  // one physics step: bodies move, then trigger contacts

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        Handle<Collider> a, b;
    };
    void MoveBodies(float seconds);
    void UpdateContacts();

    Engine* engine_ = nullptr;
    BroadPhase* broadPhase_ = nullptr;
    std::map<PairKey, Contact> contacts_;  // ordered, so reports come in a stable order
};

// Registers the collider and rigid body types.
void RegisterPhysicsTypes();

}  // namespace engine
