/*
 * Wraps each collider's shape in a world box and files it in the still or the moving tree. Sync
 * brings the trees up to date, first adding colliders that went live and then refitting those
 * under moved transforms; queries see the state of the last Sync. A collider's proxy_ is its leaf
 * id and its moving_ flag names the tree that id belongs to, so the two must change together.
 */
#include "platform/physics/broad_phase.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Leaves are this much larger than their shape on every side: small moves need no update.
constexpr float kStillMargin = 0.05f;
constexpr float kMovingMargin = 0.25f;

struct BoundsVisitor {
    Aabb operator()(const WorldBox& b) const {
        const glm::mat3 r = glm::mat3_cast(b.rotation);
        Vector3 extent(0);
        // Absolute values of the rotation's columns give the box's reach on each world axis. A
        // cube with half extents 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x
        // and y.
        for (int axis = 0; axis < 3; ++axis) extent += glm::abs(r[axis]) * b.halfExtents[axis];
        return {b.center - extent, b.center + extent};
    }
    Aabb operator()(const WorldSphere& s) const { return {s.center - Vector3(s.radius), s.center + Vector3(s.radius)}; }
    Aabb operator()(const WorldCapsule& c) const {
        return {glm::min(c.a, c.b) - Vector3(c.radius), glm::max(c.a, c.b) + Vector3(c.radius)};
    }
};

}  // namespace

Aabb BoundsOf(const WorldShape& shape) { return std::visit(BoundsVisitor{}, shape); }

BroadPhase& BroadPhase::Of(Engine& engine) {
    if (BroadPhase* existing = engine.FindService<BroadPhase>()) return *existing;
    return engine.AddService(std::make_unique<BroadPhase>(engine.world()));
}

BroadPhase::BroadPhase(World& world) : world_(world) {
    world.TrackMoves(true);
    world.OnLiveChanged<Collider>([this](Collider& c, bool live) { OnLiveChanged(c, live); });
    // The callback reports changes only, so colliders already live are queued by hand.
    for (Collider* c : world.Live<Collider>()) joining_.emplace_back(c);
}

void BroadPhase::OnLiveChanged(Collider& c, bool live) {
    if (live) {
        joining_.emplace_back(&c);
        return;
    }
    // A collider still waiting in joining_ has no leaf yet; Sync drops it later by its active
    // check. One with a leaf must go now, because the trees hold raw pointers.
    if (c.proxy_ < 0) return;
    (c.moving_ ? moving_ : still_).Remove(c.proxy_);
    c.proxy_ = -1;
}

void BroadPhase::Sync() {
    // Taken out first, so that whatever joins during the loop waits for the next Sync. A collider
    // queued twice is added once, since it then has a proxy_.
    const std::vector<Handle<Collider>> joining = std::move(joining_);
    joining_.clear();
    for (const Handle<Collider>& h : joining)
        if (Collider* c = h.get(); c && c->isActiveAndEnabled() && c->proxy_ < 0) Add(*c);
    for (const Handle<Transform>& h : world_.TakeMoved())
        if (Transform* t = h.get()) RefitUnder(t->gameObject());
}

// Colliders of a body start with the moving ones; the rest move over once they move.
void BroadPhase::Add(Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    c.moving_ = body && !body->isKinematic;
    const Aabb box = BoundsOf(c.worldShape());
    c.proxy_ = c.moving_ ? moving_.Insert(box, kMovingMargin, &c) : still_.Insert(box, kStillMargin, &c);
}

void BroadPhase::Refit(Collider& c) {
    const Aabb box = BoundsOf(c.worldShape());
    if (c.moving_) {
        moving_.Move(c.proxy_, box, kMovingMargin);
        return;
    }
    // Leaving the fat box is what counts as having moved; from then on the collider stays in the
    // moving tree until it stops being live.
    if (!still_.Move(c.proxy_, box, kStillMargin)) return;
    still_.Remove(c.proxy_);
    c.moving_ = true;
    c.proxy_ = moving_.Insert(box, kMovingMargin, &c);
}

void BroadPhase::RefitUnder(Object& o) {
    for (const auto& component : o.components())
        if (Collider* c = World::As<Collider>(*component); c && c->proxy_ >= 0) Refit(*c);
    const Transform& t = o.transform();
    // Children move with their parent, so their colliders need a refit too.
    for (std::size_t i = 0; i < t.childCount(); ++i) RefitUnder(t.GetChild(i).gameObject());
}

}  // namespace engine
