/*
 * Stores each pose relative to the parent and works out world values on demand by walking up the
 * parent chain; no world value is cached. World setters convert back to local values and report
 * the change through Moved(). Each object in the hierarchy is owned by its parent's children_ or
 * by its scene's roots_, and SetParent moves that ownership while keeping parent_ and rootScene_
 * in step with it.
 */
#include "platform/core/transform.h"
#include "platform/core/transform_search.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

// Scale applies first, then rotation, then translation, then the parent's matrix. Unrotated, with
// scale 2 and position x = 5, the local point x = 1 lands at 2 * 1 + 5 = 7.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(world, 1.0f)) : world;
    Moved();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated calls.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Moved();
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
Vector3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = Euler(degrees);
    Moved();
}

// Objects outside the world, or changed while no engine is current, are not reported.
void Transform::NoteMoved() {
    if (gameObject().inWorld_ && Engine::HasCurrent()) Engine::Current().world().NoteMoved(*this);
}

// Multiplies scales axis by axis and ignores rotation, so it is only an approximation when a
// rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}
// Uses the rotation alone, so unlike TransformPoint neither position nor scale affects the result
// and the length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - position();
    // The squared length is compared, so a target closer than about 1e-6 gives no usable direction
    // and the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= children_.size())
        throw EngineError("child index " + std::to_string(index) + " out of range on '" + gameObject().name() + "'");
    return children_[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return &child->transform();
        // Siblings may share a name. For "Arm/Hand", a first "Arm" without a "Hand" does not end
        // the search; the next "Arm" is tried.
        if (Transform* t = child->transform().Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// Finishes one child's whole branch before the next child, so a deep match under the first child
// wins over a direct second child of that name.
Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        Transform& child = root.GetChild(i);
        if (child.gameObject().name() == name) return &child;
        if (Transform* deeper = FindDescendant(child, name)) return deeper;
    }
    return nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    const Object& self = gameObject();
    auto index_in = [&](const std::vector<std::unique_ptr<Object>>& list) -> std::size_t {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == &self) return i;
        return 0;
    };
    if (parent_) return index_in(parent_->children_);
    if (Scene* s = self.rootScene_) return index_in(s->roots_);
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    Object& self = gameObject();
    auto move_in = [&](std::vector<std::unique_ptr<Object>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == &self; });
        if (it == list.end()) return;
        // Taken out before the erase, which would otherwise destroy the object.
        auto owned = std::move(*it);
        list.erase(it);
        // The index counts the list without this object: moving A to 1 in [A, B, C] gives [B, A,
        // C]. An index past the end puts it last.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(owned));
    };
    if (parent_) move_in(parent_->children_);
    else if (Scene* s = self.rootScene_) move_in(s->roots_);
    if (self.inWorld_ && Engine::HasCurrent()) Engine::Current().world().NoteHierarchyChanged();
}

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Hands ownership to the caller, or returns nullptr if the object is not a direct child. The world
// is not told; SetParent does that once the move is complete.
std::unique_ptr<Object> Transform::DetachChild(Object& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& o) { return o.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->transform().parent_ = nullptr;
    return owned;
}

void Transform::AdoptChild(std::unique_ptr<Object> child, std::size_t index) {
    child->transform().parent_ = this;
    child->rootScene_ = nullptr;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                     std::move(child));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    Object& self = gameObject();
    if (newParent && newParent->IsChildOf(*this))
        throw EngineError("cannot put '" + self.name() + "' under its own descendant '" +
                          newParent->gameObject().name() + "'");
    // The world pose and the scene are read before detaching, since both depend on links that are
    // cut below.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = self.scene();

    std::unique_ptr<Object> owned;
    if (parent_) {
        owned = parent_->DetachChild(self);
    } else if (scene) {
        auto& roots = scene->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& o) { return o.get() == &self; });
        owned = std::move(*it);
        roots.erase(it);
        self.rootScene_ = nullptr;
    } else {
        // Without a parent or a scene there is no owner to take the object from; nothing has been
        // changed yet at this point.
        throw EngineError("'" + self.name() + "' is not in a scene and cannot be re-parented");
    }

    if (newParent) {
        newParent->AdoptChild(std::move(owned), newParent->childCount());
    } else {
        self.rootScene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a parent scale of 3 gives local 2. On an axis where the parent's
        // scale is 0, the world value is stored as it is to avoid dividing by zero.
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
        for (int i = 0; i < 3; ++i)
            localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Comes last, so the world sees the final owner and pose.
    if (Engine::HasCurrent()) Engine::Current().world().OnReparented(self);
}

}  // namespace engine
