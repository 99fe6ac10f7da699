#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy.
// A transform owns the child objects under it, in order.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

class Object;

class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const;  // degrees
    void SetEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // Pose relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Moved();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Moved();
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Moved();
    }

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    void Translate(const Vector3& worldOffset) { SetPosition(position() + worldOffset); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const;
    // A descendant by a path of names ("Arm/Hand"), or nullptr.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const Transform& ancestor) const;
    // Moves this object under `parent` (nullptr: a root of its scene). With
    // worldPositionStays the world pose is kept, otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);

private:
    friend class Object;
    friend class World;
    friend class Scene;

    // Tells the world this pose changed (once until the world takes the list of moved transforms).
    void Moved() {
        if (!movedNoted_) NoteMoved();
    }
    void NoteMoved();

    // Ownership moves between parents and scenes through these.
    std::unique_ptr<Object> DetachChild(Object& child);
    void AdoptChild(std::unique_ptr<Object> child, std::size_t index);

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    bool movedNoted_ = false;
    std::vector<std::unique_ptr<Object>> children_;
};

}  // namespace engine
