#pragma once
// The sun's shadow map: the depth of every shadow caster seen from the
// directional light, over a square fitted around what the camera sees up to
// kShadowDistance, snapped to whole texels so the edges stay still as the
// camera moves.

#include <vector>

#include "platform/math/types.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/depth_program.h"

namespace engine {
class Camera;
}

namespace engine::gl {

struct ShadowCaster {
    GLuint vao = 0;
    GLsizei indexCount = 0;
    Matrix4x4 model{1.0f};
    const std::vector<Matrix4x4>* joints = nullptr;  // a skinned mesh's, into its model's space
};

class ShadowPass {
public:
    static constexpr int kMapSize = 2048;
    static constexpr float kShadowDistance = 20.0f;  // world units ahead of the camera

    // Draws with `depth`, which outlives it.
    explicit ShadowPass(DepthProgram& depth);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Draws the casters into the map; leaves the framebuffer and viewport as it found them.
    void Render(const std::vector<ShadowCaster>& casters, const Camera& camera, float aspect, Vector3 lightDirection);

    GLuint depthTexture() const { return depth_; }
    // World to the map's clip space (x, y, z in -1..1).
    const Matrix4x4& lightViewProjection() const { return lightViewProjection_; }
    // One texel of the map in its 0..1 coordinates.
    static constexpr float texel() { return 1.0f / kMapSize; }

private:
    DepthProgram& depthProgram_;
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    Matrix4x4 lightViewProjection_{1.0f};
};

// The square light-space box around the camera's view up to `distance`; exposed for tests.
Matrix4x4 FitShadowBox(const Camera& camera, float aspect, Vector3 lightDirection, float distance, int mapSize);

}  // namespace engine::gl
