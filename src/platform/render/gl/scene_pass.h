#pragma once
// The 3D scene from the main camera: meshes with their materials under the
// sun (with its shadow map), sky and ground ambient and point lights; opaque
// first (their depth, then their colour), then the see-through meshes back to front.

#include <algorithm>
#include <array>
#include <vector>
#include <map>
#include <memory>

#include "platform/math/types.h"
#include "platform/render/gl/depth_program.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/lighting.h"
#include "platform/render/gl/scene_target.h"
#include "platform/render/gl/shader.h"
#include "platform/render/primitive_mesh.h"

namespace engine {
class Engine;
class Camera;
class Font;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

class ShadowPass;
class TextureCache;

class ScenePass {
public:
    ScenePass(Font& font, TextureCache& textures);
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Clears to the camera's background (a dark grey without a camera) and draws.
    void Draw(Engine& engine, Vector2 framebufferSize);
    // The quality setting's half that lives here: the sun's shadow map, normal maps and point
    // lights on or off.
    void SetShadows(bool on);
    // The share of the window's width and height the scene is drawn at (stretched to the window).
    void SetSceneScale(float scale) { sceneScale_ = std::clamp(scale, 0.25f, 1.0f); }
    // Forgets material textures whose pictures are gone.
    void PruneTextures() { lit_.Prune(); }
    // The meshes marked overUi, found by the last Draw, over everything drawn since.
    void DrawOverUi();

private:
    void DrawScene(Engine& engine, const Camera* camera, Vector2 framebufferSize);
    struct DrawItem {
        const MeshRenderer* renderer;
        Matrix4x4 model;
        float depth;
        const std::vector<Matrix4x4>* joints;  // a skinned mesh's, this frame
    };
    void DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection);
    // The opaque meshes' depth alone, so the colour pass shades each pixel once.
    void DrawDepth(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection);
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    static GpuMesh Upload(const MeshData& data, const Mesh* skinned = nullptr);
    static void Release(GpuMesh& mesh);
    const GpuMesh& MeshFor(const MeshRenderer& renderer);
    // Every live WorldText, in its object's XY plane (read from -Z), after the meshes.
    void DrawWorldTexts(Engine& engine, const Camera& camera, const Matrix4x4& viewProjection, Vector2 framebufferSize);
    // Line ribbons and particles, blended over the meshes.
    void DrawEffects(Engine& engine, const Camera& camera, const Matrix4x4& viewProjection);

    Font& font_;
    TextureCache& textures_;
    LitMeshProgram lit_;
    DepthProgram depth_;
    std::unique_ptr<ShadowPass> shadow_;  // null: shadows off
    SceneTarget target_;
    float sceneScale_ = 1;
    Shader textShader_;
    Shader effectShader_;
    std::array<GpuMesh, 6> primitives_{};
    struct FileMesh {
        std::weak_ptr<Mesh> mesh;
        GpuMesh gpu;
    };
    std::map<const Mesh*, FileMesh> fileMeshes_;
    GLuint textVao_ = 0, textVbo_ = 0;
    GLuint effectVao_ = 0, effectVbo_ = 0;
    std::vector<DrawItem> overUi_;
    Matrix4x4 overUiViewProjection_{1.0f};
};

}  // namespace engine::gl
