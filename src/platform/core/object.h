#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// Objects own their children (through the transform) and their components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace engine {

class Scene;

class Object {
public:
    explicit Object(std::string name = "GameObject");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A new root object in the active scene, created active.
    static Object& Create(std::string name = "GameObject");
    // A new object under `parent` (world pose not kept: the local pose is the identity).
    static Object& Create(std::string name, Transform& parent);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // This object and all its parents are active, in a loaded scene. True for
    // every object of a scene that is being loaded, before its components wake.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    // The loaded scene this object belongs to, or nullptr while detached.
    Scene* scene() const;
    // Names from the scene root, joined by "/".
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents up to the root.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    SlotId slotId() const { return slot_; }

private:
    friend class Transform;
    friend class World;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool lifecycleActive_ = false;  // its components have been woken and enabled
    bool destroyed_ = false;
    bool inWorld_ = false;
    Scene* rootScene_ = nullptr;  // set on root objects of a loaded scene
    SlotId slot_;
    Transform* transform_;  // always components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (std::size_t i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (std::size_t i = 0; i < transform_->childCount(); ++i)
        for (T* t : transform_->GetChild(i).gameObject().GetComponentsInChildren<T>(includeInactive))
            found.push_back(t);
    return found;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
