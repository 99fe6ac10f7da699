#pragma once
// Screen, viewport and world points of a camera. Screen points are pixels from
// the bottom-left corner with z the distance in front of the camera along its
// view axis; viewport points are the same with x and y as fractions (0 to 1).
// The camera covers the whole screen.

#include "platform/math/types.h"
#include "platform/physics/ray.h"

namespace engine {

class Camera;

// The ray from the near plane through a screen point.
Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint, Vector2 screenSize);
Vector3 ScreenToWorldPoint(const Camera& camera, const Vector3& screenPoint, Vector2 screenSize);
Vector3 ViewportToWorldPoint(const Camera& camera, const Vector3& viewportPoint, Vector2 screenSize);
// Like Camera::WorldToScreenPoint, but a point behind the camera projects too
// (mirrored, with a negative z), so a round trip through ScreenToWorldPoint
// gives the point back wherever it is.
Vector3 WorldToScreenPointUnclipped(const Camera& camera, const Vector3& world, Vector2 screenSize);

// The same for the current engine's screen size.
Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint);
Vector3 ScreenToWorldPoint(const Camera& camera, const Vector3& screenPoint);
Vector3 ViewportToWorldPoint(const Camera& camera, const Vector3& viewportPoint);
Vector3 WorldToScreenPointUnclipped(const Camera& camera, const Vector3& world);

}  // namespace engine
