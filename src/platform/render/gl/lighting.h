#pragma once
// Lit meshes: what lights the frame (gathered once) and the program that
// draws each mesh renderer with its material under that light.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/gl/lit_mesh_shader.h"
#include "platform/render/gl/material_textures.h"
#include "platform/render/gl/shader.h"

namespace engine {
class Engine;
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

class ShadowPass;

// Colours in linear light, ready for the shader.
struct FrameLighting {
    Vector3 direction{0.3f, -1, 0.5f};  // where the sunlight travels
    Vector3 sun{1, 1, 1};               // colour × intensity
    Vector3 sky{0.1f, 0.1f, 0.12f}, ground{0.05f, 0.05f, 0.05f};
    bool castsShadows = false;
    float shadowStrength = 0.8f;
    struct Point {
        Vector3 position;
        float range = 1;
        Vector3 color;
    };
    std::vector<Point> points;  // the nearest kMaxPointLights to the eye
};

// The main light (a soft light from above without one) and the point lights near `eye`.
FrameLighting GatherLighting(Engine& engine, Vector3 eye);

// The colour the touchable-part glow blends towards (sRGB).
inline constexpr Color kHighlightColor{0.45f, 0.9f, 1.0f, 1.0f};

class LitMeshProgram {
public:
    // Builds the plain lit program at once, so a shader that does not build fails the install.
    LitMeshProgram();
    ~LitMeshProgram();
    LitMeshProgram(const LitMeshProgram&) = delete;
    LitMeshProgram& operator=(const LitMeshProgram&) = delete;

    // Sets the frame's light, eye and shadow map (null: no shadows) for the draws that follow.
    void Begin(const FrameLighting& lighting, Vector3 eye, const ShadowPass* shadow, float seconds, Vector2 viewport);
    // Another program was used since the last draw: the next draw makes its own current again.
    void Resume() { current_ = nullptr; }
    // One mesh: its vertex array holds positions, normals and texture coordinates (and joints and
    // weights when `joints` bends it: one matrix a joint into the model's space). An opaque
    // highlighted one gets its outline first: draw those after the rest so the outline lies over
    // what is behind the part.
    void Draw(const MeshRenderer& renderer, const Matrix4x4& model, const Matrix4x4& viewProjection, GLuint vao,
              GLsizei indexCount, const std::vector<Matrix4x4>* joints = nullptr);
    void Prune() { textures_.Prune(); }
    // Off: no normal maps and no point lights (the low quality, for software rasterisers).
    void SetDetail(bool on) { detail_ = on; }

private:
    struct Variant;
    // The program of `features` (built the first time), current and with this frame's values set.
    Variant& Bind(unsigned features);
    void SetFrameUniforms(Variant& v) const;

    std::array<std::unique_ptr<Variant>, kLitFeatureSets> variants_;
    Variant* current_ = nullptr;
    MaterialTextures textures_;
    // What Begin set, handed to each program the first time it draws in the frame.
    struct Frame {
        FrameLighting lighting;
        Vector3 eye{0};
        Matrix4x4 lightViewProjection{1.0f};
        float seconds = 0;
        Vector2 viewport{1, 1};
        std::uint64_t number = 0;
    } frame_;
    float outlinePixels_ = 3;
    bool shadows_ = false;
    bool detail_ = true;
};

}  // namespace engine::gl
