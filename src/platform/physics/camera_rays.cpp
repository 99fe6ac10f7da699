/*
 * Converts between screen, viewport and world points by way of view space, where z is the depth in
 * front of the camera. Screen points are scaled to viewport fractions, then to -1..1, then by the
 * view's half extent, and the inverse view matrix takes them to the world. The overloads without a
 * screen size pass in the current engine's.
 */
#include "platform/physics/camera_rays.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input_state.h"
#include "platform/render/camera.h"

namespace engine {

namespace {

// An empty screen gives a square view instead of a division by zero.
float Aspect(Vector2 screenSize) { return screenSize.y > 0 && screenSize.x > 0 ? screenSize.x / screenSize.y : 1.0f; }

// Half the view's width and height at distance 1 (perspective) or at any distance (orthographic).
Vector2 HalfExtent(const Camera& camera, float aspect) {
    // The clamp keeps the tangent finite and above zero. A field of view of 90 gives h = 1, so an
    // aspect of 2 gives (2, 1).
    const float h = camera.orthographic ? camera.orthographicSize
                                        : std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) / 2);
    return {h * aspect, h};
}

Vector2 ScreenSize() { return Engine::Current().input().screenSize(); }

}  // namespace

Vector3 ViewportToWorldPoint(const Camera& camera, const Vector3& viewportPoint, Vector2 screenSize) {
    const Vector2 ndc = Vector2(viewportPoint) * 2.0f - 1.0f;
    const float depth = viewportPoint.z;
    Vector2 xy = ndc * HalfExtent(camera, Aspect(screenSize));
    // Perspective widens with depth: with half extent (2, 1), viewport x 0.75 at depth 10 becomes
    // 0.5 * 2 * 10 = 10.
    if (!camera.orthographic) xy *= depth;
    return Vector3(glm::inverse(camera.ViewMatrix()) * Vector4(xy, depth, 1.0f));
}

Vector3 ScreenToWorldPoint(const Camera& camera, const Vector3& screenPoint, Vector2 screenSize) {
    const Vector2 size = glm::max(screenSize, Vector2(1, 1));
    return ViewportToWorldPoint(camera, Vector3(Vector2(screenPoint) / size, screenPoint.z), screenSize);
}

Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint, Vector2 screenSize) {
    // At depth 0 every perspective screen point falls on the camera's position, so the start is
    // kept just in front of it.
    const float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
    const Vector3 a = ScreenToWorldPoint(camera, Vector3(screenPoint, nearPlane), screenSize);
    // A second point one unit deeper gives the direction for both projections; orthographic rays
    // come out parallel.
    const Vector3 b = ScreenToWorldPoint(camera, Vector3(screenPoint, nearPlane + 1.0f), screenSize);
    return Ray{a, glm::normalize(b - a)};
}

Vector3 WorldToScreenPointUnclipped(const Camera& camera, const Vector3& world, Vector2 screenSize) {
    const Vector3 view = Vector3(camera.ViewMatrix() * Vector4(world, 1.0f));
    Vector2 ndc = Vector2(view) / HalfExtent(camera, Aspect(screenSize));
    if (!camera.orthographic) {
        // Keeps the division finite near the camera plane without changing the side the point is
        // on.
        const float z = std::fabs(view.z) > 1e-6f ? view.z : std::copysign(1e-6f, view.z);
        ndc /= z;
    }
    return Vector3((ndc * 0.5f + 0.5f) * screenSize, view.z);
}

Ray ScreenPointToRay(const Camera& camera, Vector2 screenPoint) {
    return ScreenPointToRay(camera, screenPoint, ScreenSize());
}
Vector3 ScreenToWorldPoint(const Camera& camera, const Vector3& screenPoint) {
    return ScreenToWorldPoint(camera, screenPoint, ScreenSize());
}
Vector3 ViewportToWorldPoint(const Camera& camera, const Vector3& viewportPoint) {
    return ViewportToWorldPoint(camera, viewportPoint, ScreenSize());
}
Vector3 WorldToScreenPointUnclipped(const Camera& camera, const Vector3& world) {
    return WorldToScreenPointUnclipped(camera, world, ScreenSize());
}

}  // namespace engine
