/*
 * Renders casters into a depth-only texture from the light's direction. Each Render first fits a
 * box around the near part of the camera's view with FitShadowBox and keeps the matrix, so that
 * matrix and the depth texture belong together until the next Render.
 */
#include "platform/render/gl/shadow_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/errors.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace engine::gl {

namespace {

// Casters behind the view (between it and the sun) still shade it.
constexpr float kCasterReach = 30.0f;

}  // namespace

// Takes the eight corners of the view slice, wraps them in a sphere, and builds an orthographic
// box of that radius along the light. The light direction must not be zero, as it is normalized.
Matrix4x4 FitShadowBox(const Camera& camera, float aspect, Vector3 lightDirection, float distance, int mapSize) {
    const Transform& t = camera.transform();
    const Vector3 eye = t.position(), ahead = t.forward(), right = t.right(), up = t.up();
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    // The slice ends at the nearer of the distance and the camera's far plane, but always a little
    // past the near plane. With near 0.3 and distance 20, a far plane of 1000 gives 20 and one of
    // 10 gives 10.
    const float farPlane = std::clamp(distance, nearPlane * 1.01f, std::max(camera.farClipPlane, nearPlane * 1.01f));
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 2; ++i) {
        const float d = i == 0 ? nearPlane : farPlane;
        // Half the slice's height at depth d. A 60 degree view at d = 20 gives 20 * tan(30°),
        // about 11.5; an orthographic view has the same height at both ends.
        const float h = camera.orthographic ? camera.orthographicSize
                                            : d * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) / 2);
        const float w = h * (aspect > 0 ? aspect : 1.0f);
        // Bit 0 of k picks left or right, bit 1 bottom or top.
        for (int k = 0; k < 4; ++k)
            corners[static_cast<std::size_t>(i * 4 + k)] =
                eye + ahead * d + right * (k & 1 ? w : -w) + up * (k & 2 ? h : -h);
    }
    // A sphere around the slice, so the box's size does not change as the camera turns.
    Vector3 center(0);
    for (const Vector3& c : corners) center += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - center));
    // Rounding up to a sixteenth keeps tiny float differences from changing the texel size: 11.03
    // becomes 11.0625.
    radius = std::ceil(radius * 16) / 16;

    const Vector3 dir = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the direction, so a nearly vertical light
    // uses Z.
    const Vector3 lightUp = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // The view starts at the world's origin, not at the slice, so the texel grid used for snapping
    // stays put while the camera moves.
    Matrix4x4 view = glm::lookAtLH(Vector3(0), dir, lightUp);
    // Move the centre by whole texels in light space.
    const float texelWorld = 2 * radius / static_cast<float>(mapSize);
    // With radius 16 and a 2048 map a texel is 1/64 of a unit, so x = 1.03 snaps down to 65/64 =
    // 1.015625. Depth is not snapped, as it does not shift texels.
    Vector3 lightCenter = Vector3(view * Vector4(center, 1));
    lightCenter.x = std::floor(lightCenter.x / texelWorld) * texelWorld;
    lightCenter.y = std::floor(lightCenter.y / texelWorld) * texelWorld;
    view = glm::translate(Matrix4x4(1.0f), -lightCenter) * view;
    // The near side is pulled towards the sun: with radius 12 the depth runs from -42 to 12 around
    // the centre.
    const Matrix4x4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - kCasterReach, radius);
    return projection * view;
}

ShadowPass::ShadowPass(DepthProgram& depth) : depthProgram_(depth) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMapSize, kMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With compare mode on, a shadow sampler returns the result of a depth test, and linear
    // filtering can blend neighbouring results into softer edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing to and reading from colour are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // A throwing constructor skips the destructor, so both objects are deleted here.
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &depth_);
        throw EngineError("the shadow map's framebuffer is not complete");
    }
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

void ShadowPass::Render(const std::vector<ShadowCaster>& casters, const Camera& camera, float aspect,
                        Vector3 lightDirection) {
    lightViewProjection_ = FitShadowBox(camera, aspect, lightDirection, kShadowDistance, kMapSize);
    GLint previousFramebuffer = 0;
    std::array<GLint, 4> viewport{};
    // The caller may have an offscreen target bound, so its binding and viewport are saved rather
    // than assumed to be the window's.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kMapSize, kMapSize);
    // glClear obeys the depth mask; with writes off the old map would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces are drawn, so open or single-sided meshes cast from either side. The depth, blend
    // and cull states set here stay set for the caller.
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    depthProgram_.Resume();
    for (const ShadowCaster& c : casters) depthProgram_.Draw(lightViewProjection_ * c.model, c.vao, c.indexCount, c.joints);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace engine::gl
