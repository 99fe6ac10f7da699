/*
 * Answers ray and sphere queries, moves rigid bodies and reports trigger contacts. Queries and
 * contacts work in two stages: the broad phase offers candidates, then exact shape tests decide.
 * Each physics step first moves the bodies, then rebuilds the set of touching pairs from their new
 * places and compares it with the set kept from the step before; the differences become enter and
 * exit calls. Settings live in the PhysicsWorld service, and the static getters fall back to
 * defaults while it is not installed.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <functional>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/component_calls.h"
#include "platform/physics/press_events.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/physics/trigger_zone.h"
#include "platform/ui/ui_events.h"

namespace engine {

namespace {

// An explicit choice in the query wins; only UseGlobal leaves the switch and reads the engine-wide
// setting.
bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return Physics::queriesHitTriggers();
}

// Packs the slot index into the high half and the generation into the low half: index 2,
// generation 1 gives 0x200000001. The same slot with another generation gives another key, so a
// new collider there is not taken for the old one.
std::uint64_t Key(const Component& c) {
    const SlotId id = c.slotId();
    return static_cast<std::uint64_t>(id.index) << 32 | id.generation;
}

// Every live component of the collider's object hears about `other`.
void Report(World& world, Collider& self, Collider& other, bool enter) {
    // Callbacks can add, remove or destroy components, so the list is copied into handles first.
    // Both the receiver and the other collider are looked up again before each call.
    std::vector<Handle<Component>> targets;
    for (const auto& c : self.gameObject().components()) targets.emplace_back(c.get());
    const Handle<Collider> otherHandle(&other);
    for (const Handle<Component>& h : targets) {
        Component* c = h.get();
        Collider* o = otherHandle.get();
        if (!c || !o || !c->isActiveAndEnabled()) continue;
        if (enter) world.Guarded(*c, "OnTriggerEnter", [&] { physics_detail::ComponentCalls::TriggerEnter(*c, *o); });
        else world.Guarded(*c, "OnTriggerExit", [&] { physics_detail::ComponentCalls::TriggerExit(*c, *o); });
    }
}

// The live body a collider moves with, or nullptr.
const Rigidbody* LiveBody(const Collider& c) {
    // Only the nearest body is considered: if it is disabled the result is nullptr, even when a
    // parent further up has a live one.
    const Rigidbody* body = c.attachedRigidbody();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

// The live colliders under `o` whose nearest body is `body`.
void CollidersOf(const Object& o, const Rigidbody& body, std::vector<Collider*>& out) {
    // Comparing the nearest body leaves out colliders under a nested rigid body, since they move
    // with that one.
    for (const auto& component : o.components())
        if (Collider* c = World::As<Collider>(*component); c && c->isActiveAndEnabled() && c->attachedRigidbody() == &body)
            out.push_back(c);
    const Transform& t = o.transform();
    // An inactive child is skipped together with everything below it.
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (const Object& child = t.GetChild(i).gameObject(); child.activeSelf()) CollidersOf(child, body, out);
}

// Calls hit(collider, shapeHit) for each collider the ray enters, in no order.
template <class OnHit>
void CastRay(const Ray& unit, float maxDistance, LayerMask layerMask, QueryTriggerInteraction triggers, OnHit&& hit) {
    const bool withTriggers = HitsTriggers(triggers);
    const auto consider = [&](Collider& c) {
        // Layer and trigger filters run first, so a collider they reject costs no exact shape
        // test.
        if (!layerMask.Contains(c.gameObject().layer()) || (c.isTrigger && !withTriggers)) return;
        if (const auto h = RaycastShape(unit, c.worldShape(), maxDistance)) hit(c, *h);
    };
    BroadPhase& broad = BroadPhase::Of(Engine::Current());
    broad.Sync();
    broad.AlongRay(unit.origin, unit.direction, maxDistance, consider);
}

std::optional<Ray> UnitRay(const Ray& ray, float maxDistance) {
    const float length = glm::length(ray.direction);
    // The comparisons are negated so that NaN is refused along with a zero direction or a negative
    // distance.
    if (!(length > 0) || !(maxDistance >= 0)) return std::nullopt;
    // With a unit direction, hit distances are in world units whatever length the caller passed:
    // (0, 0, 2) becomes (0, 0, 1).
    return Ray{ray.origin, ray.direction / length};
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    const auto unit = UnitRay(ray, maxDistance);
    if (!unit) return hits;
    CastRay(*unit, maxDistance, layerMask, triggers, [&](Collider& c, const ShapeHit& h) {
        hits.push_back(RaycastHit{unit->GetPoint(h.distance), h.normal, h.distance, &c});
    });
    // The broad phase reports in no set order, so sorting is what makes the result nearest first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask,
                                           QueryTriggerInteraction triggers) {
    const auto unit = UnitRay(ray, maxDistance);
    if (!unit) return std::nullopt;
    std::optional<RaycastHit> nearest;
    CastRay(*unit, maxDistance, layerMask, triggers, [&](Collider& c, const ShapeHit& h) {
        // The strict comparison keeps the first collider reported when two hits are equally far.
        if (!nearest || h.distance < nearest->distance)
            nearest = RaycastHit{unit->GetPoint(h.distance), h.normal, h.distance, &c};
    });
    return nearest;
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<Handle<Collider>> found;
    const WorldShape probe = WorldSphere{center, radius};
    const bool withTriggers = HitsTriggers(triggers);
    BroadPhase& broad = BroadPhase::Of(Engine::Current());
    broad.Sync();
    // The probe's bounds only narrow the candidates; a collider in a corner of them may still miss
    // the sphere, which ShapesOverlap settles.
    broad.Overlapping(BoundsOf(probe), [&](Collider& c) {
        if (layerMask.Contains(c.gameObject().layer()) && (!c.isTrigger || withTriggers) &&
            ShapesOverlap(probe, c.worldShape()))
            found.emplace_back(&c);
    });
    return found;
}

Vector3 Physics::gravity() {
    const PhysicsWorld* p = PhysicsWorld::Of(Engine::Current());
    return p ? p->gravity : PhysicsWorld::kDefaultGravity;
}

// Unlike the getter, setting a value installs the physics service if it is not there yet, and with
// it the physics step.
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Install(Engine::Current()).gravity = g; }

bool Physics::queriesHitTriggers() {
    const PhysicsWorld* p = PhysicsWorld::Of(Engine::Current());
    return p ? p->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Install(Engine::Current()).queriesHitTriggers = hit; }

// Calling this again returns the existing service, so the hooks are not added twice and bodies do
// not step twice.
PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = Of(engine)) return *existing;
    UiEvents::Install(engine);  // its press phase must run first
    PhysicsWorld& physics = engine.AddService(std::make_unique<PhysicsWorld>());
    physics.engine_ = &engine;
    physics.broadPhase_ = &BroadPhase::Of(engine);
    engine.AddPhaseHook(FramePhase::PhysicsStep, [&physics] { physics.Step(); });
    ColliderPresses::Install(engine);
    return physics;
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) { return engine.FindService<PhysicsWorld>(); }

void PhysicsWorld::Step() {
    if (!engine_) return;
    MoveBodies(engine_->time().fixedDeltaTime);
    UpdateContacts();
}

void PhysicsWorld::MoveBodies(float seconds) {
    World& world = engine_->world();
    // Bodies are gathered as handles and checked at their turn, so one destroyed or disabled
    // during an earlier body's step is skipped.
    std::vector<Handle<Rigidbody>> bodies;
    for (Rigidbody* body : world.Live<Rigidbody>()) bodies.emplace_back(body);
    for (const Handle<Rigidbody>& h : bodies) {
        Rigidbody* body = h.get();
        if (body && body->isActiveAndEnabled())
            world.Guarded(*body, "physics step", [&] { body->Step(seconds, gravity); });
    }
}

// Every pair has a collider of a live body on one side: each such collider asks
// the broad phase what is near it.
void PhysicsWorld::UpdateContacts() {
    World& world = engine_->world();
    broadPhase_->Sync();
    // Raw pointers suffice here because no callback runs until the contacts have been stored as
    // handles.
    std::vector<Collider*> withBody;
    for (const Rigidbody* body : world.Live<Rigidbody>()) CollidersOf(body->gameObject(), *body, withBody);
    std::map<PairKey, Contact> now;
    for (Collider* a : withBody) {
        const Rigidbody* body = LiveBody(*a);
        const WorldShape shape = a->worldShape();
        broadPhase_->Overlapping(BoundsOf(shape), [&](Collider& b) {
            // Two solid colliders make no contact report; at least one must be a trigger.
            if (&b == a || (!a->isTrigger && !b.isTrigger)) return;
            if (&a->gameObject() == &b.gameObject() || LiveBody(b) == body) return;  // parts of one thing
            if (!ShapesOverlap(shape, b.worldShape())) return;
            Collider* first = a;
            Collider* second = &b;
            // When both colliders have bodies, each finds the other. Ordering the pair by key
            // makes both finds the same map entry, and emplace keeps just one.
            if (Key(*first) > Key(*second)) std::swap(first, second);
            now.emplace(PairKey{Key(*first), Key(*second)}, Contact{first, second});
        });
    }
    // The stored contacts are replaced before any callback runs, and the loops below walk local
    // maps, so handlers cannot disturb the iteration.
    const std::map<PairKey, Contact> before = std::move(contacts_);
    contacts_ = now;
    // Both sides hear of it; a destroyed collider has nobody to tell about.
    const auto tellBoth = [&world](const Contact& contact, bool enter) {
        // Handles are tested again for the second side because the first side's handlers may have
        // destroyed either collider.
        if (contact.a && contact.b) Report(world, *contact.a, *contact.b, enter);
        if (contact.a && contact.b) Report(world, *contact.b, *contact.a, enter);
    };
    // Exits go out before enters: a body that passes from one zone straight into another within a
    // step leaves the first before it enters the second.
    for (const auto& [key, contact] : before)
        if (!now.count(key)) tellBoth(contact, false);
    for (const auto& [key, contact] : now)
        if (!before.count(key)) tellBoth(contact, true);
}

void RegisterPhysicsTypes() {
    Registry& r = Registry::Global();
    r.Add<Collider>("Collider");
    r.Add<BoxCollider>("BoxCollider");
    r.Add<SphereCollider>("SphereCollider");
    r.Add<CapsuleCollider>("CapsuleCollider");
    r.Add<Rigidbody>("Rigidbody");
    r.Add<TriggerZone>("TriggerZone");
}

}  // namespace engine
