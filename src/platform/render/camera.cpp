/*
 * Builds the view and projection matrices of a camera, picks the main camera and maps world points
 * to screen pixels. A world point goes through the view matrix, the projection and the divide by
 * w, and is then stretched to the screen's size. ScreenPositionOf runs an object's position along
 * this path with the main camera.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/ui/rect_transform.h"

namespace engine {

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only, so a scaled object does not distort the view.
    const Matrix4x4 world = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    const float safeAspect = aspect > 0 ? aspect : 1.0f;
    // Keeps the near plane above 0 and the far plane beyond it, since the projection divides by
    // their distance.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    if (orthographic) {
        // A size of 5 at aspect 2 shows 20 units across and 10 up.
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * safeAspect, h * safeAspect, -h, h, nearPlane, farPlane);
    }
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    return glm::perspectiveLH_NO(fov, safeAspect, nearPlane, farPlane);
}

std::optional<Vector3> Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    // Must come before the divide by w: under perspective w equals view.z, so points behind the
    // camera would come out mirrored and a depth of 0 would divide by zero.
    if (view.z <= 0) return std::nullopt;
    const Vector4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
    const Vector2 ndc = Vector2(clip) / clip.w;
    // Maps -1..1 to 0..size: the middle of the view lands on (400, 300) of an 800 x 600 screen.
    return Vector3((ndc * 0.5f + 0.5f) * screenSize, view.z);
}

// The live cameras in hierarchy order are cached by their lifecycle; tag and depth are read each call.
Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Camera* tagged = nullptr;
    Camera* lowest = nullptr;
    for (Camera* c : Engine::Current().world().LiveInHierarchyOrder<Camera>()) {
        // The first tagged camera in hierarchy order wins; on equal depth the strict comparison
        // below keeps the earlier one too.
        if (!tagged && c->gameObject().CompareTag("MainCamera")) tagged = c;
        if (!lowest || c->depth < lowest->depth) lowest = c;
    }
    return tagged ? tagged : lowest;
}

std::optional<Vector2> Camera::ScreenPositionOf(const Object& o) {
    if (!o.activeInHierarchy() || o.GetComponent<RectTransform>()) return std::nullopt;
    const Camera* camera = main();
    // A camera here also means there is a current engine, which the next line needs.
    if (!camera) return std::nullopt;
    const Vector2 screen = Engine::Current().input().screenSize();
    const auto p = camera->WorldToScreenPoint(o.transform().position(), screen);
    // Positions exactly on the screen's edge still count as visible.
    if (!p || p->x < 0 || p->y < 0 || p->x > screen.x || p->y > screen.y) return std::nullopt;
    return Vector2(*p);
}

void Camera::Bind(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
}

}  // namespace engine
