#include "platform/render/gl/scene_pass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace engine::gl {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vWorld = (uModel * vec4(aPosition, 1.0)).xyz;
    gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// Two-sided: a quad or plane seen from behind is lit like its front (the
// normal is turned towards the camera; closed meshes only show such faces).
constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    vec3 light = uLit == 1 ? uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0) : vec3(1.0);
    outColor = vec4(uColor.rgb * light, uColor.a);
}
)";

constexpr Color kNoCameraBackground{0.08f, 0.09f, 0.11f, 1};

struct DrawItem {
    const MeshRenderer* renderer;
    Matrix4x4 model;
    float depth;
};

}  // namespace

ScenePass::ScenePass() : shader_(kVertex, kFragment) {}

ScenePass::~ScenePass() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

const ScenePass::Mesh& ScenePass::MeshFor(PrimitiveShape shape) {
    Mesh& m = meshes_[static_cast<std::size_t>(shape)];
    if (m.vao) return m;
    const MeshData data = MakePrimitiveMesh(shape);
    std::vector<float> interleaved;
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const Vector3 p = data.positions[i], n = data.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(6 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    return m;
}

void ScenePass::Draw(Engine& engine, Vector2 framebufferSize) {
    const Camera* camera = Camera::main();
    const Color bg = camera ? camera->backgroundColor : kNoCameraBackground;
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    const Matrix4x4 view = camera->ViewMatrix();
    const Matrix4x4 viewProjection = camera->ProjectionMatrix(framebufferSize.x / framebufferSize.y) * view;
    std::vector<DrawItem> opaque, blended;
    engine.world().ForEachObject(
        [&](Object& o) {
            for (const MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
                if (!r->isActiveAndEnabled() || r->color.a <= 0) continue;
                const Matrix4x4 model = o.transform().localToWorldMatrix();
                const float depth = (view * model[3]).z;
                (r->color.a < 1 ? blended : opaque).push_back({r, model, depth});
            }
        },
        true);
    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    const Light* light = Light::main();
    const Vector3 direction = light ? glm::normalize(light->transform().forward()) : Vector3(0.3f, -1, 0.5f);
    const Color lightColor = light ? light->color : Color{1, 1, 1, 1};
    const float intensity = light ? light->intensity : 1.0f;
    const Color ambient = light ? light->ambient : Color{0.35f, 0.37f, 0.42f, 1};

    shader_.Use();
    glUniform3f(shader_.Uniform("uLightDirection"), direction.x, direction.y, direction.z);
    glUniform3f(shader_.Uniform("uLightColor"), lightColor.r * intensity, lightColor.g * intensity, lightColor.b * intensity);
    glUniform3f(shader_.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    const Vector3 eye = camera->transform().position();
    glUniform3f(shader_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    const GLint modelMatrix = shader_.Uniform("uModel");
    const GLint mvp = shader_.Uniform("uModelViewProjection");
    const GLint normalMatrix = shader_.Uniform("uNormalMatrix");
    const GLint color = shader_.Uniform("uColor");
    const GLint lit = shader_.Uniform("uLit");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    const auto drawAll = [&](const std::vector<DrawItem>& items) {
        for (const DrawItem& item : items) {
            const Mesh& mesh = MeshFor(item.renderer->mesh);
            const Matrix4x4 m = viewProjection * item.model;
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
            glUniformMatrix4fv(modelMatrix, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
            const Color c = item.renderer->color;
            glUniform4f(color, c.r, c.g, c.b, c.a);
            glUniform1i(lit, item.renderer->lit ? 1 : 0);
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        }
    };
    glDisable(GL_BLEND);
    drawAll(opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawAll(blended);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::gl
