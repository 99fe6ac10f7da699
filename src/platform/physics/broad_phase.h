#pragma once
// The physics broad phase: the live colliders in two bounding-volume trees,
// one for colliders that have never moved (most of a scene) and one for those
// that have (bodies, dragged parts), so queries and trigger contacts cost in
// proportion to what is near, not to the world.
//
// Colliders join at the first query or step after they go live (so fields set
// right after AddComponent count) and leave at once when they stop being live.
// A moved transform refits the colliders under it. A live collider whose size
// fields change without a move is refitted when it next moves or is re-enabled.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/math/types.h"
#include "platform/physics/aabb_tree.h"
#include "platform/physics/colliders.h"

namespace engine {

class World;
class Object;

// The world box around a shape.
Aabb BoundsOf(const WorldShape& shape);

class BroadPhase : public EngineService {
public:
    // The engine's broad phase, made on first use (queries need no physics step).
    static BroadPhase& Of(Engine& engine);
    explicit BroadPhase(World& world);
    BroadPhase(const BroadPhase&) = delete;
    BroadPhase& operator=(const BroadPhase&) = delete;

    // Takes in what went live and what moved since the last call.
    void Sync();

    // visit(Collider&) for each collider whose box the ray (unit direction) enters.
    template <class Visit>
    void AlongRay(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit) const {
        const auto each = [&](void* user) { visit(*static_cast<Collider*>(user)); };
        still_.AlongRay(origin, direction, maxDistance, each);
        moving_.AlongRay(origin, direction, maxDistance, each);
    }
    // visit(Collider&) for each collider whose box overlaps `box`.
    template <class Visit>
    void Overlapping(const Aabb& box, Visit&& visit) const {
        const auto each = [&](void* user) { visit(*static_cast<Collider*>(user)); };
        still_.Overlapping(box, each);
        moving_.Overlapping(box, each);
    }

private:
    void OnLiveChanged(Collider& collider, bool live);
    void Add(Collider& collider);
    void Refit(Collider& collider);
    void RefitUnder(Object& object);

    World& world_;
    AabbTree still_;
    AabbTree moving_;
    std::vector<Handle<Collider>> joining_;
};

}  // namespace engine
