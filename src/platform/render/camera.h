#pragma once
// The camera the 3D scene is drawn from. World axes are +X right, +Y up, +Z
// forward (left-handed): the camera looks along its transform's +Z.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

class Object;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  // among several cameras the lowest depth is the main one

    // World to view space (camera at the origin looking along +Z, +Y up).
    Matrix4x4 ViewMatrix() const;
    // View space to clip space, depth -1 (near) .. 1 (far).
    Matrix4x4 ProjectionMatrix(float aspect) const;
    // Screen pixels from the bottom-left corner, and the distance along the view
    // axis; nothing for a point behind the camera.
    std::optional<Vector3> WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;

    // The enabled camera tagged "MainCamera", else the live camera with the lowest depth.
    static Camera* main();
    // Where an object without a widget rectangle appears through the main camera.
    static std::optional<Vector2> ScreenPositionOf(const Object& o);

    static void Bind(TypeBuilder<Camera>& t);
};

}  // namespace engine
