#include "platform/physics/physics.h"

#include <algorithm>
#include <functional>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/physics/component_calls.h"
#include "platform/physics/press_events.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/physics/trigger_zone.h"
#include "platform/ui/ui_events.h"

namespace engine {

namespace {

std::vector<Collider*> LiveColliders(const World& world) {
    std::vector<Collider*> live;
    world.ForEachObject(
        [&](Object& o) {
            for (Collider* c : o.GetComponents<Collider>())
                if (c->isActiveAndEnabled()) live.push_back(c);
        },
        true);
    return live;
}

bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return Physics::queriesHitTriggers();
}

std::uint64_t Key(const Component& c) {
    const SlotId id = c.slotId();
    return static_cast<std::uint64_t>(id.index) << 32 | id.generation;
}

// Every live component of the collider's object hears about `other`.
void Report(World& world, Collider& self, Collider& other, bool enter) {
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

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(ray.direction);
    if (!(length > 0) || !(maxDistance >= 0)) return hits;
    const Ray unit{ray.origin, ray.direction / length};
    const bool withTriggers = HitsTriggers(triggers);
    for (Collider* c : LiveColliders(Engine::Current().world())) {
        if (!layerMask.Contains(c->gameObject().layer()) || (c->isTrigger && !withTriggers)) continue;
        if (const auto hit = RaycastShape(unit, c->worldShape(), maxDistance))
            hits.push_back(RaycastHit{unit.GetPoint(hit->distance), hit->normal, hit->distance, c});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask, triggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Handle<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<Handle<Collider>> found;
    const WorldShape probe = WorldSphere{center, radius};
    const bool withTriggers = HitsTriggers(triggers);
    for (Collider* c : LiveColliders(Engine::Current().world()))
        if (layerMask.Contains(c->gameObject().layer()) && (!c->isTrigger || withTriggers) &&
            ShapesOverlap(probe, c->worldShape()))
            found.emplace_back(c);
    return found;
}

Vector3 Physics::gravity() {
    const PhysicsWorld* p = PhysicsWorld::Of(Engine::Current());
    return p ? p->gravity : PhysicsWorld::kDefaultGravity;
}

void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Install(Engine::Current()).gravity = g; }

bool Physics::queriesHitTriggers() {
    const PhysicsWorld* p = PhysicsWorld::Of(Engine::Current());
    return p ? p->queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Install(Engine::Current()).queriesHitTriggers = hit; }

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = Of(engine)) return *existing;
    UiEvents::Install(engine);  // its press phase must run first
    PhysicsWorld& physics = engine.AddService(std::make_unique<PhysicsWorld>());
    physics.engine_ = &engine;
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
    std::vector<Handle<Rigidbody>> bodies;
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>()) bodies.emplace_back(body);
    for (const Handle<Rigidbody>& h : bodies) {
        Rigidbody* body = h.get();
        if (body && body->isActiveAndEnabled())
            world.Guarded(*body, "physics step", [&] { body->Step(seconds, gravity); });
    }
}

void PhysicsWorld::UpdateContacts() {
    World& world = engine_->world();
    const std::vector<Collider*> live = LiveColliders(world);
    std::vector<WorldShape> shapes;
    std::vector<const Rigidbody*> bodies;
    for (const Collider* c : live) {
        shapes.push_back(c->worldShape());
        const Rigidbody* body = c->attachedRigidbody();
        bodies.push_back(body && body->isActiveAndEnabled() ? body : nullptr);
    }
    // Only pairs with a trigger count: each trigger against every collider, once per pair.
    std::vector<std::size_t> triggers;
    for (std::size_t i = 0; i < live.size(); ++i)
        if (live[i]->isTrigger) triggers.push_back(i);
    std::map<PairKey, Contact> now;
    for (const std::size_t i : triggers)
        for (std::size_t j = 0; j < live.size(); ++j) {
            if (j == i || (live[j]->isTrigger && j < i)) continue;
            if (!bodies[i] && !bodies[j]) continue;
            Collider* a = live[i];
            Collider* b = live[j];
            if (bodies[i] == bodies[j] || &a->gameObject() == &b->gameObject()) continue;  // parts of one thing
            if (!ShapesOverlap(shapes[i], shapes[j])) continue;
            if (Key(*a) > Key(*b)) std::swap(a, b);
            now.emplace(PairKey{Key(*a), Key(*b)}, Contact{a, b});
        }
    const std::map<PairKey, Contact> before = std::move(contacts_);
    contacts_ = now;
    // Both sides hear of it; a destroyed collider has nobody to tell about.
    const auto tellBoth = [&world](const Contact& contact, bool enter) {
        if (contact.a && contact.b) Report(world, *contact.a, *contact.b, enter);
        if (contact.a && contact.b) Report(world, *contact.b, *contact.a, enter);
    };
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
