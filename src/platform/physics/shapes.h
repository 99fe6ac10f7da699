#pragma once
// Geometry of the world shapes: ray casts and overlap tests.

#include <optional>

#include "platform/physics/colliders.h"
#include "platform/physics/ray.h"

namespace engine {

struct ShapeHit {
    float distance = 0;
    Vector3 normal{0, 0, 0};
};

// The first point where the ray enters the shape, within maxDistance. A ray
// that starts inside a shape does not hit it (there is no surface to enter).
std::optional<ShapeHit> RaycastShape(const Ray& ray, const WorldShape& shape, float maxDistance);
// The smallest sphere about the shape's centre that holds it.
WorldSphere BoundingSphere(const WorldShape& shape);
// The two shapes touch or overlap.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
