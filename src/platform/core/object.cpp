/*
 * Creates and destroys scene objects and tells the world about their changes. A new object is
 * detached and holds only its transform until a scene or a parent takes ownership of it. Changes
 * to the active flag or the component list reach the World only while inWorld_ is set, so a
 * detached object can be assembled without any such call.
 */
#include "platform/core/object.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), slot_(HandleTable::Acquire(this)) {
    auto transform = std::make_unique<Transform>();
    transform->object_ = this;
    transform->wants_ = 0;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

Object::~Object() {
    // Children (owned by the transform) go before the components of this object.
    transform_->children_.clear();
    while (components_.size() > 1) components_.pop_back();
    // Only the transform is left by now: the other components went newest first, and transform_
    // stayed valid while their destructors ran.
    components_.clear();
    HandleTable::Release(slot_);
}

Object& Object::Create(std::string name) {
    World& world = Engine::Current().world();
    Scene* scene = world.activeScene();
    if (!scene) scene = &world.CreateScene("Untitled");
    return world.AddRoot(*scene, std::make_unique<Object>(std::move(name)));
}

Object& Object::Create(std::string name, Transform& parent) {
    auto owned = std::make_unique<Object>(std::move(name));
    Object& object = *owned;
    parent.AdoptChild(std::move(owned), parent.childCount());
    if (parent.gameObject().inWorld_) Engine::Current().world().OnReparented(object);
    return object;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (inWorld_) Engine::Current().world().OnActiveChanged(*this);
}

bool Object::activeInHierarchy() const {
    // A detached object counts as inactive even when its own flag and those of its parents are
    // set.
    if (!inWorld_) return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

Scene* Object::scene() const { return transform_->root().gameObject().rootScene_; }

std::string Object::Path() const {
    // Recurses up to the root, so C under B under A gives "A/B/C".
    if (const Transform* p = transform_->parent()) return p->gameObject().Path() + "/" + name_;
    return name_;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (inWorld_) Engine::Current().world().OnComponentAdded(ref);
    return ref;
}

}  // namespace engine
