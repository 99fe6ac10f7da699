#pragma once
// Cloning object trees and putting clones (and template instances) into the
// running game.
//
// A clone copies names, tags, layers, active flags, local poses and every
// component with its enabled flag and registered fields. References that point
// into the cloned tree are remapped to the clone; references outside it stay.
// The clone's root is named after the original followed by "(Clone)".

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/math/types.h"

namespace engine {

class Component;
class Object;
class Transform;

// A detached clone (in no world, no lifecycle run). nullptr, with the reasons
// appended to `errors`, when a component's type is not registered or cannot be made.
std::unique_ptr<Object> CloneDetached(const Object& original, std::vector<std::string>& errors);

// Puts a clone into the running game: a root of the active scene, or under
// `parent`. Without a parent, or with worldPositionStays, the clone takes the
// original's world pose; otherwise its local pose under `parent`. The clone's
// components wake where the clone ends up. Throws EngineError when it cannot clone.
Object& Instantiate(const Object& original, Transform* parent = nullptr, bool worldPositionStays = false);
// The clone at a world position and rotation.
Object& Instantiate(const Object& original, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);

// The clone of a component's object; returns the clone's matching component.
Component& Instantiate(const Component& original, Transform* parent = nullptr, bool worldPositionStays = false);
Component& Instantiate(const Component& original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent = nullptr);
template <class T>
    requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return static_cast<T&>(Instantiate(static_cast<const Component&>(original), parent, worldPositionStays));
}
template <class T>
    requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
T& Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T&>(Instantiate(static_cast<const Component&>(original), position, rotation, parent));
}

// A new instance of content/templates/NAME.json, named "<root name>(Clone)",
// under `parent` (its authored pose taken as local) or a root of the active
// scene. Throws SceneLoadError listing every error of the template.
Object& InstantiateTemplate(const std::string& templateName, Transform* parent = nullptr);

}  // namespace engine
