#pragma once
// Collider components: a box, a sphere or a capsule around the object, in its
// local space (centre and sizes scale with the object's world scale). A
// trigger reports objects entering and leaving it instead of being solid;
// ray casts and presses still see it unless a query says otherwise.

#include <variant>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Rigidbody;

// Shapes placed in the world.
struct WorldBox {
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // along the rotated axes
};
struct WorldSphere {
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
};
struct WorldCapsule {
    Vector3 a{0, 0, 0}, b{0, 0, 0};  // ends of the inner segment
    float radius = 0.5f;
};
using WorldShape = std::variant<WorldBox, WorldSphere, WorldCapsule>;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};

    // The shape with the object's world position, rotation and lossy scale applied.
    virtual WorldShape worldShape() const = 0;
    // The rigid body on this object or the nearest parent, or nullptr.
    Rigidbody* attachedRigidbody() const;

    static void Bind(TypeBuilder<Collider>& t);

private:
    friend class BroadPhase;
    int proxy_ = -1;  // its leaf in the broad phase, or -1
    bool moving_ = false;  // in the tree of colliders that have moved
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    WorldShape worldShape() const override;
    static void Bind(TypeBuilder<BoxCollider>& t);
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    WorldShape worldShape() const override;
    static void Bind(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, the rounded caps included
    int direction = 1;    // the long axis: 0 X, 1 Y, 2 Z

    WorldShape worldShape() const override;
    static void Bind(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
