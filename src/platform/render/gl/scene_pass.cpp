/*
 * Draws the 3D part of a frame: shadows, solid and see-through meshes, ribbons and particles, then
 * text placed in the world. DrawScene gathers the live renderers into lists, sorts them, and sends
 * them through a depth-only pass and the lit pass; effects and texts follow, with vertices built
 * anew on the CPU. Meshes go to the GPU on first use and stay cached. At a scale below one, the
 * scene is drawn into a smaller target and then stretched to the window. Objects meant to lie over
 * the widgets are set aside for DrawOverUi, which has to run after Draw and the widget pass.
 */
#include "platform/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/effects/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/gl/shadow_pass.h"
#include "platform/render/gl/texture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/text/world_text.h"

namespace engine::gl {

namespace {

// 3D text: glyph quads placed in world space, coverage from the font atlas.
constexpr const char* kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The atlas keeps coverage in its red channel; it scales the alpha alone, so glyph edges fade
// without darkening the text colour.
constexpr const char* kTextFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    outColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).r);
}
)";

// Ribbons and particles: a colour per vertex times the material's texture.
constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The round dot keeps its full alpha up to 0.35 from the centre and reaches zero at 0.5, the
// middle of a side; the corners, at about 0.71, vanish.
constexpr const char* kEffectFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRound;
out vec4 outColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    // A particle without a texture is a soft round dot, not a square.
    if (uRound == 1) c.a *= 1.0 - smoothstep(0.35, 0.5, length(vUv - vec2(0.5)));
    outColor = c;
}
)";

// The field order is the GPU layout that the constructor describes to GL; a change here needs the
// same change in the attribute pointers there.
struct EffectVertex {
    float x, y, z, u, v, r, g, b, a;
};

// What a material adds to the vertex colours: its "_Color", "_TintColor" and "_Alpha" where set.
Color MaterialTint(const Material* m) {
    // White is neutral, so without a material the vertex colours pass unchanged. The properties
    // multiply: alphas of 0.5 in both colours and an "_Alpha" of 0.5 leave 0.125.
    Color c{1, 1, 1, 1};
    if (!m) return c;
    for (const char* name : {"_Color", "_TintColor"})
        if (m->HasProperty(name)) {
            const Color t = m->GetColor(name);
            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        }
    if (m->HasProperty("_Alpha")) c.a *= std::clamp(m->GetFloat("_Alpha"), 0.0f, 1.0f);
    return c;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Two triangles, a-b-c and a-c-d, share the diagonal from a to c, so the corners must be given in
// order around the quad.
void PushQuad(std::vector<EffectVertex>& out, const EffectVertex& a, const EffectVertex& b, const EffectVertex& c,
              const EffectVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

EffectVertex At(Vector3 p, float u, float v, Color c) { return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a}; }

// A strip along the points, as wide as the line is at each point, facing the
// camera (or along the object's Z), coloured by the gradient along its length.
std::vector<EffectVertex> RibbonVertices(const LineRenderer& line, const Transform& eye) {
    // Needs at least two points, which DrawEffects checks: with none, along.back() would be
    // invalid, and with one, the per-segment mode would divide by zero.
    const std::vector<Vector3> points = line.WorldPositions();
    const std::size_t n = points.size();
    std::vector<float> along(n, 0);  // distance from the start
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // When all the points coincide the length is zero; dividing by 1 instead puts every point at t
    // = 0.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const Color tint = MaterialTint(line.sharedMaterial().get());
    const Vector3 facing = line.alignment == LineAlignment::TransformZ ? line.transform().forward() : Vector3(0);
    std::vector<std::pair<EffectVertex, EffectVertex>> edges;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, which smooths the corners; the
        // ends use their one neighbour. With three points, the first takes p1 - p0, the middle p2
        // - p0 and the last p2 - p1.
        const Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        const Vector3 normal = line.alignment == LineAlignment::View ? eye.position() - points[i] : facing;
        Vector3 side = glm::cross(tangent, normal);
        // The cross product vanishes where neighbours coincide or the line runs straight along the
        // facing direction. The camera's right stands in, since normalising a zero vector would
        // give NaN.
        if (glm::length(side) < 1e-6f) side = eye.right();
        const float t = along[i] / total;
        side = glm::normalize(side) * (line.WidthAt(t) / 2);
        float u = t;
        switch (line.textureMode) {
            case LineTextureMode::Stretch: u = t; break;
            // One repeat is as long as the ribbon is wide: 6 units along at a width of 2 gives u =
            // 3. The floor keeps a ribbon that narrows to nothing from dividing by zero.
            case LineTextureMode::Tile: u = along[i] / std::max(line.WidthAt(t), 1e-4f); break;
            // Points count evenly whatever their distance: five points give 0, 0.25, 0.5, 0.75 and
            // 1.
            case LineTextureMode::DistributePerSegment: u = static_cast<float>(i) / static_cast<float>(n - 1); break;
            case LineTextureMode::RepeatPerSegment: u = static_cast<float>(i); break;
        }
        const Color c = Times(line.colorGradient.Evaluate(t), tint);
        edges.emplace_back(At(points[i] + side, u, 0, c), At(points[i] - side, u, 1, c));
    }
    std::vector<EffectVertex> out;
    // n points make n - 1 quads, and neighbouring quads share an edge pair, so the strip has no
    // gaps at its bends.
    for (std::size_t i = 0; i + 1 < n; ++i)
        PushQuad(out, edges[i].first, edges[i + 1].first, edges[i + 1].second, edges[i].second);
    return out;
}

// Each particle a square facing the camera, farthest first.
std::vector<EffectVertex> ParticleVertices(const ParticleSystem& system, const Transform& eye) {
    std::vector<const Particle*> sorted;
    for (const Particle& p : system.particles()) sorted.push_back(&p);
    const Vector3 from = eye.position(), ahead = eye.forward();
    // Depth is measured along the view direction, not as straight distance: a particle 10 ahead
    // and 5 aside counts as 10. The order matters because particles blend and write no depth.
    std::sort(sorted.begin(), sorted.end(), [&](const Particle* a, const Particle* b) {
        return glm::dot(a->position - from, ahead) > glm::dot(b->position - from, ahead);
    });
    const Color tint = MaterialTint(system.sharedMaterial().get());
    const Vector3 right = eye.right(), up = eye.up();
    std::vector<EffectVertex> out;
    for (const Particle* p : sorted) {
        // Half the size to either side of the centre, so a size of 2 reaches one unit each way.
        // Using the camera's own axes keeps the squares parallel to the screen.
        const Vector3 r = right * (p->size / 2), u = up * (p->size / 2);
        const Color c = Times(p->color, tint);
        PushQuad(out, At(p->position - r - u, 0, 1, c), At(p->position + r - u, 1, 1, c), At(p->position + r + u, 1, 0, c),
                 At(p->position - r + u, 0, 0, c));
    }
    return out;
}

constexpr Color kNoCameraBackground{0.08f, 0.09f, 0.11f, 1};

}  // namespace

ScenePass::ScenePass(Font& font, TextureCache& textures)
    : font_(font),
      textures_(textures),
      shadow_(std::make_unique<ShadowPass>(depth_)),
      textShader_(kTextVertex, kTextFragment),
      effectShader_(kEffectVertex, kEffectFragment) {
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    // glVertexAttribPointer records the buffer bound at that moment into the bound vertex array,
    // so both binds come first. Ten floats make a stride of 40 bytes, with the texture coordinates
    // at byte 12 and the colour at byte 20.
    const auto effectStride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, effectStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, effectStride, reinterpret_cast<const void*>(offsetof(EffectVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, effectStride, reinterpret_cast<const void*>(offsetof(EffectVertex, r)));
    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textVbo_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    // Text vertices carry no colour, which comes from a uniform: three floats of position and two
    // of texture coordinates. DrawWorldTexts fills and counts them in the same fives.
    const auto stride = static_cast<GLsizei>(5 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// A null shadow_ is what tells DrawScene to gather no casters and skip the shadow pass. Switching
// off frees the pass and switching on builds a new one; repeating the current setting keeps what
// is there.
void ScenePass::SetShadows(bool on) {
    lit_.SetDetail(on);
    if (on && !shadow_) shadow_ = std::make_unique<ShadowPass>(depth_);
    if (!on) shadow_.reset();
}

ScenePass::~ScenePass() {
    glDeleteBuffers(1, &effectVbo_);
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteBuffers(1, &textVbo_);
    glDeleteVertexArrays(1, &textVao_);
    for (GpuMesh& m : primitives_) Release(m);
    for (auto& [key, file] : fileMeshes_) Release(file.gpu);
}

// GL ignores the name 0 when deleting, so an unused or already released mesh can be passed again.
// The reset also matters to MeshFor, which takes a zero vao to mean not yet uploaded.
void ScenePass::Release(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
    m = GpuMesh{};
}

// Positions, normals and texture coordinates; joints and weights too for a skinned mesh.
ScenePass::GpuMesh ScenePass::Upload(const MeshData& data, const Mesh* skinned) {
    // There must be a normal for each position, as normals are read without a check; missing
    // texture coordinates become zero.
    const std::size_t n = data.positions.size();
    // Joints and weights count only when both match the positions one to one. Otherwise the mesh
    // is uploaded as a plain one, with 8 floats a vertex instead of 16.
    const bool skin = skinned && skinned->joints.size() == n && skinned->weights.size() == n;
    const std::size_t width = skin ? 16 : 8;
    std::vector<float> interleaved;
    interleaved.reserve(n * width);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = data.positions[i], nrm = data.normals[i];
        const Vector2 t = i < data.uvs.size() ? data.uvs[i] : Vector2(0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, t.x, t.y});
        if (!skin) continue;
        // Joint numbers travel as floats so that one buffer of a single type holds everything; a
        // float keeps whole numbers exact up to 16777216.
        const glm::uvec4 j = skinned->joints[i];
        const Vector4 w = skinned->weights[i];
        interleaved.insert(interleaved.end(), {static_cast<float>(j.x), static_cast<float>(j.y), static_cast<float>(j.z),
                                               static_cast<float>(j.w), w.x, w.y, w.z, w.w});
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it is made while m.vao is bound and
    // is still in place when the mesh is drawn.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(width * sizeof(float));
    // Offsets are counted in floats: position at 0, normal at 3, texture coordinates at 6, joints
    // at 8 and weights at 12. The shaders that draw these meshes must use the same locations.
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 2, 6);
    if (skin) {
        attribute(3, 4, 8);
        attribute(4, 4, 12);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return m;
}

// The renderer's mesh file when it has one (uploaded once, dropped with the asset), else its primitive.
const ScenePass::GpuMesh& ScenePass::MeshFor(const MeshRenderer& renderer) {
    if (const std::shared_ptr<Mesh>& file = renderer.meshFile; file && !file->data.indices.empty()) {
        FileMesh& slot = fileMeshes_[file.get()];
        // A new slot has an empty weak reference, which differs from the file and so leads to an
        // upload. The same test catches a new mesh at the address of a freed one, whose old
        // buffers are then released.
        if (slot.mesh.lock() != file) {
            Release(slot.gpu);
            slot = FileMesh{file, Upload(file->data, file.get())};
        }
        return slot.gpu;
    }
    // The enum's value is the index, so primitives_ needs a slot for each primitive kind.
    GpuMesh& m = primitives_[static_cast<std::size_t>(renderer.mesh)];
    if (!m.vao) m = Upload(MakePrimitiveMesh(renderer.mesh));
    return m;
}

void ScenePass::Draw(Engine& engine, Vector2 framebufferSize) {
    const Camera* camera = Camera::main();
    const int width = static_cast<int>(framebufferSize.x), height = static_cast<int>(framebufferSize.y);
    // Rounded to whole pixels and kept at one or more: 1279 pixels at 0.75 give 959, and a single
    // pixel at 0.4 would otherwise give an empty target.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(framebufferSize.x * sceneScale_)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(framebufferSize.y * sceneScale_)));
    // Without a camera there is nothing but a clear, so the window takes it directly.
    const bool offscreen = camera && (sceneWidth < width || sceneHeight < height);
    if (offscreen) target_.Bind(sceneWidth, sceneHeight);
    DrawScene(engine, camera, offscreen ? Vector2(sceneWidth, sceneHeight) : framebufferSize);
    if (offscreen) target_.Present(width, height);
}

void ScenePass::DrawScene(Engine& engine, const Camera* camera, Vector2 framebufferSize) {
    const Color bg = camera ? camera->backgroundColor : kNoCameraBackground;
    // glClear obeys the depth mask: were it still off from earlier drawing, the old depths would
    // stay and hide the new scene.
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    const Matrix4x4 view = camera->ViewMatrix();
    const Matrix4x4 viewProjection = camera->ProjectionMatrix(framebufferSize.x / framebufferSize.y) * view;
    std::vector<DrawItem> opaque, blended;
    std::vector<ShadowCaster> casters;
    overUi_.clear();
    // DrawOverUi runs later and is given no camera, so the matrix is kept for it.
    overUiViewProjection_ = viewProjection;
    for (const MeshRenderer* r : engine.world().LiveInHierarchyOrder<MeshRenderer>()) {
        const float alpha = r->BaseColor().a;
        if (alpha <= 0) continue;
        const Matrix4x4 model = r->transform().localToWorldMatrix();
        // This is the depth of the object's origin, not of its nearest surface; the sorts below
        // take a larger value as farther away.
        const float depth = (view * model[3]).z;
        // Posed once a frame, for the shadow and the colour pass alike.
        const auto* skinned = World::As<SkinnedMeshRenderer>(*r);
        const std::vector<Matrix4x4>* joints = skinned ? &skinned->JointMatrices() : nullptr;
        if (shadow_ && !r->overUi && r->shadowCastingMode != ShadowCastingMode::Off) {
            const GpuMesh& mesh = MeshFor(*r);
            casters.push_back({mesh.vao, mesh.indexCount, model, joints});
        }
        // Comes after the caster list is filled, so such an object still throws its shadow but is
        // not drawn itself.
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        (r->overUi ? overUi_ : alpha < 1 ? blended : opaque).push_back({r, model, depth, joints});
    }
    // Farthest first, because blending mixes with what is already there and these objects write no
    // depth to sort it out.
    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // Nearest first, so hidden surfaces fail the depth test before they are shaded; outlined parts
    // last, so their outline lies over what is behind them.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Where just one of the two is outlined, the other goes first; between two of a kind,
        // depth decides.
        const bool aOutlined = a.renderer->DrawnHighlight() > 0, bOutlined = b.renderer->DrawnHighlight() > 0;
        return aOutlined != bOutlined ? bOutlined : a.depth < b.depth;
    });

    // The light and the eye stay set on the program for DrawOverUi too.
    const Vector3 eye = camera->transform().position();
    const FrameLighting lighting = GatherLighting(engine, eye);
    const bool shadows = shadow_ && lighting.castsShadows;
    // The shadow map has to be filled before lit_.Begin is handed the pass to read from.
    if (shadows) shadow_->Render(casters, *camera, framebufferSize.x / framebufferSize.y, lighting.direction);
    lit_.Begin(lighting, eye, shadows ? shadow_.get() : nullptr, static_cast<float>(engine.time().unscaledTime),
               framebufferSize);

    glEnable(GL_DEPTH_TEST);
    // Equal depths must pass: DrawDepth has already laid down these very surfaces, and a strict
    // "less" would reject them all in the colour pass. Both passes therefore have to place
    // vertices alike.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawDepth(opaque, viewProjection);
    DrawItems(opaque, viewProjection);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: a source alpha of 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things are still hidden by solid ones but leave no depth, so they cannot cut
    // holes into what is blended after them.
    glDepthMask(GL_FALSE);
    DrawItems(blended, viewProjection);
    DrawEffects(engine, *camera, viewProjection);
    DrawWorldTexts(engine, *camera, viewProjection, framebufferSize);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The lit program must be current, through Begin or Resume. MeshFor finds the mesh in its cache
// here, unless this is its first use.
void ScenePass::DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection) {
    for (const DrawItem& item : items) {
        const GpuMesh& mesh = MeshFor(*item.renderer);
        lit_.Draw(*item.renderer, item.model, viewProjection, mesh.vao, mesh.indexCount, item.joints);
    }
}

// A software rasteriser pays for every pixel it shades, and sorting by position cannot
// order a floor against what stands on it: with the depth laid first, only what is seen is shaded.
void ScenePass::DrawDepth(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    depth_.Resume();
    for (const DrawItem& item : items) {
        const GpuMesh& mesh = MeshFor(*item.renderer);
        depth_.Draw(viewProjection * item.model, mesh.vao, mesh.indexCount, item.joints);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The depth pass switched programs, and DrawItems, which follows, expects the lit one.
    lit_.Resume();
}

// Over the widgets: a fresh depth buffer, so the held tool is whole and on top.
void ScenePass::DrawOverUi() {
    if (overUi_.empty()) return;
    // The widgets were drawn in between, so the program and the state below are set again instead
    // of being taken over from DrawScene.
    lit_.Resume();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blending lets a partly faded object show the widgets behind it. These items keep their
    // hierarchy order, with the depth test settling which surface is in front.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawItems(overUi_, overUiViewProjection_);
    glBindVertexArray(0);
}

void ScenePass::DrawEffects(Engine& engine, const Camera& camera, const Matrix4x4& viewProjection) {
    std::vector<const LineRenderer*> lines;
    std::vector<const ParticleSystem*> systems;
    for (const LineRenderer* l : engine.world().LiveInHierarchyOrder<LineRenderer>())
        if (l->positionCount() >= 2) lines.push_back(l);
    for (const ParticleSystem* p : engine.world().LiveInHierarchyOrder<ParticleSystem>())
        if (p->particleCount() > 0) systems.push_back(p);
    if (lines.empty() && systems.empty()) return;
    // Ribbons and particles share one program, vertex array and buffer, so this is set once and
    // the lambda below changes just the texture, the dot switch and the vertices.
    effectShader_.Use();
    glUniformMatrix4fv(effectShader_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(effectShader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    const Transform& eye = camera.transform();
    const GLint round = effectShader_.Uniform("uRound");
    const auto draw = [&](const EffectRenderer& r, const std::vector<EffectVertex>& vertices) {
        const Material* m = r.sharedMaterial().get();
        const GLuint texture = m ? textures_.ForSprite(m->GetTexture("_MainTex")) : textures_.White();
        glBindTexture(GL_TEXTURE_2D, texture);
        // The dot shape is for particle systems on the plain white texture; ribbons and textured
        // particles keep their full quads.
        glUniform1i(round, World::Is<ParticleSystem>(r) && texture == textures_.White() ? 1 : 0);
        // Fresh storage for each draw: an earlier draw the GPU has not finished keeps its own
        // data, and one buffer serves them all.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    };
    for (const LineRenderer* line : lines) draw(*line, RibbonVertices(*line, eye));
    for (const ParticleSystem* system : systems) draw(*system, ParticleVertices(*system, eye));
}

void ScenePass::DrawWorldTexts(Engine& engine, const Camera& camera, const Matrix4x4& viewProjection,
                               Vector2 framebufferSize) {
    std::vector<const WorldText*> texts;
    // Empty, invisible or sizeless texts are dropped here, before any layout work.
    for (const WorldText* t : engine.world().LiveInHierarchyOrder<WorldText>())
        if (!t->text.empty() && t->color.a > 0 && t->characterSize > 0) texts.push_back(t);
    if (texts.empty()) return;
    textShader_.Use();
    glUniformMatrix4fv(textShader_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(textShader_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo_);
    const Vector3 eye = camera.transform().position();
    // Pixels that one world unit covers at a distance of one: a height of 1080 and a 60 degree
    // view give 1080 / (2 * 0.577), about 935. A text one unit high and 10 units away then shows
    // at about 94 pixels.
    const float pixelsPerUnitAtOne = framebufferSize.y / (2 * std::tan(glm::radians(camera.fieldOfView) / 2));
    for (const WorldText* text : texts) {
        const Transform& t = text->transform();
        const Vector3 scale = t.lossyScale();
        // Baked at about the size it shows on screen, so it stays crisp near and far.
        const float distance = std::max(glm::length(t.position() - eye), 0.01f);
        // An orthographic view has no shrinking with distance: at a height of 1080 and an
        // orthographicSize of 5, one unit is 108 pixels wherever it stands.
        const float onScreen = camera.orthographic ? framebufferSize.y * text->characterSize * scale.y / (2 * camera.orthographicSize)
                                                   : pixelsPerUnitAtOne * text->characterSize * scale.y / distance;
        const auto pixels = static_cast<float>(Font::LadderSize(onScreen));
        // Casting through int relies on both enums listing their values in the same order.
        const auto alignment = static_cast<Text::Alignment>(static_cast<int>(text->anchor));
        const TextLayout layout = font_.Layout(text->text, pixels, Rect{0, 0, 0, 0}, alignment);
        if (layout.glyphs.empty()) continue;
        // One line of the baked text is characterSize world units.
        const float unit = text->characterSize / layout.atlas->lineHeight();
        const Vector3 right = t.right() * scale.x * unit, up = t.up() * scale.y * unit, origin = t.position();
        std::vector<float> vertices;
        const auto corner = [&](float x, float y, float u, float v) {
            const Vector3 p = origin + right * x + up * y;
            vertices.insert(vertices.end(), {p.x, p.y, p.z, u, v});
        };
        for (const GlyphQuad& g : layout.glyphs) {
            const float x0 = g.screen.x, y0 = g.screen.y, x1 = g.screen.x + g.screen.width, y1 = g.screen.y + g.screen.height;
            const Vector2 a = g.uvTopLeft, b = g.uvBottomRight;
            // The layout's y grows upwards, so y0 is the lower edge and takes the bottom v. The
            // six corners form two triangles along the diagonal from lower left to upper right.
            corner(x0, y0, a.x, b.y);
            corner(x1, y0, b.x, b.y);
            corner(x1, y1, b.x, a.y);
            corner(x0, y0, a.x, b.y);
            corner(x1, y1, b.x, a.y);
            corner(x0, y1, a.x, a.y);
        }
        // Bound for each text, as texts baked at different sizes can come from different atlases.
        glBindTexture(GL_TEXTURE_2D, textures_.ForAtlas(*layout.atlas));
        glUniform4f(textShader_.Uniform("uColor"), text->color.r, text->color.g, text->color.b, text->color.a);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        // Five floats make a vertex, so one glyph's 30 floats are drawn as 6 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 5));
    }
}

}  // namespace engine::gl
