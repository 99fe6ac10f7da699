#include "platform/render/gl/lighting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/gl/shadow_pass.h"
#include "platform/render/gl/skinning_shader.h"
#include "platform/render/mesh_renderer.h"

namespace engine::gl {

namespace {

using P = MeshMaterialProperties;

Vector3 Linear(const Color& c) {
    const auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
    return {f(c.r), f(c.g), f(c.b)};
}

float FloatOr(const Material* m, const char* name, float fallback) {
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}

enum Unit : GLint { kMainUnit = 0, kNormalUnit = 1, kEmissionUnit = 2, kShadowUnit = 3 };

}  // namespace

FrameLighting GatherLighting(Engine& engine, Vector3 eye) {
    FrameLighting out;
    const Light* light = Light::main();
    const Color ambient = light ? light->ambient : Color{0.35f, 0.37f, 0.42f, 1};
    const Color sky = light ? light->skyColor : Color{1, 1, 1, 1};
    const Color ground = light ? light->groundColor : Color{0.62f, 0.58f, 0.55f, 1};
    out.sky = Linear(ambient) * Linear(sky);
    out.ground = Linear(ambient) * Linear(ground);
    if (light) {
        out.direction = glm::normalize(light->transform().forward());
        out.sun = Linear(light->color) * light->intensity;
        out.castsShadows = light->shadows && light->shadowStrength > 0;
        out.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    } else {
        out.direction = glm::normalize(out.direction);
    }
    std::vector<std::pair<float, FrameLighting::Point>> found;
    for (const PointLight* p : engine.world().Live<PointLight>()) {
        if (p->range <= 0 || p->intensity <= 0) continue;
        const Vector3 at = p->transform().position();
        found.push_back({glm::length(at - eye), {at, p->range, Linear(p->color) * p->intensity}});
    }
    const auto keep = std::min<std::size_t>(found.size(), kMaxPointLights);
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keep; ++i) out.points.push_back(found[i].second);
    return out;
}

LitMeshProgram::LitMeshProgram() : shader_(WithSkinning(kLitMeshVertex), kLitMeshFragment) {
    at_ = {shader_.Uniform("uModelViewProjection"), shader_.Uniform("uModel"),      shader_.Uniform("uNormalMatrix"),
           shader_.Uniform("uTiling"),              shader_.Uniform("uColor"),      shader_.Uniform("uHasNormalMap"),
           shader_.Uniform("uNormalScale"),         shader_.Uniform("uMetallic"),   shader_.Uniform("uRoughness"),
           shader_.Uniform("uEmission"),            shader_.Uniform("uLit"),        shader_.Uniform("uHighlight"),
           shader_.Uniform("uShadows"), shader_.Uniform("uOutlinePixels"), shader_.Uniform("uHasEmissionMap"),
           shader_.Uniform("uJointCount"), shader_.Uniform("uJoints")};
    shader_.Use();
    glUniform1i(shader_.Uniform("uMainTex"), kMainUnit);
    glUniform1i(shader_.Uniform("uNormalMap"), kNormalUnit);
    glUniform1i(shader_.Uniform("uEmissionMap"), kEmissionUnit);
    glUniform1i(shader_.Uniform("uShadowMap"), kShadowUnit);
}

void LitMeshProgram::Begin(const FrameLighting& l, Vector3 eye, const ShadowPass* shadow, float seconds,
                           Vector2 viewport) {
    shader_.Use();
    glUniform2f(shader_.Uniform("uViewport"), viewport.x, viewport.y);
    // Wide enough to see on a phone: 6 pixels at 720 lines, in proportion on other screens.
    outlinePixels_ = std::max(3.0f, 6.0f * viewport.y / 720.0f);
    glUniform3fv(shader_.Uniform("uLightDirection"), 1, glm::value_ptr(l.direction));
    glUniform3fv(shader_.Uniform("uLightColor"), 1, glm::value_ptr(l.sun));
    glUniform3fv(shader_.Uniform("uSky"), 1, glm::value_ptr(l.sky));
    glUniform3fv(shader_.Uniform("uGround"), 1, glm::value_ptr(l.ground));
    glUniform3f(shader_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    glUniform1f(shader_.Uniform("uTime"), seconds);
    glUniform3fv(shader_.Uniform("uHighlightColor"), 1, glm::value_ptr(Linear(kHighlightColor)));
    const bool shadows = shadow && l.castsShadows;
    shadows_ = shadows;
    glUniform1f(shader_.Uniform("uShadowStrength"), l.shadowStrength);
    glUniform1f(shader_.Uniform("uShadowTexel"), ShadowPass::texel());
    const Matrix4x4 lightMatrix = shadows ? shadow->lightViewProjection() : Matrix4x4(1.0f);
    glUniformMatrix4fv(shader_.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightMatrix));
    // The sampler unit must always hold a depth texture with comparison on; a missing map is never read.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadow ? shadow->depthTexture() : 0);
    glUniform1i(shader_.Uniform("uPointCount"), detail_ ? static_cast<GLint>(l.points.size()) : 0);
    for (std::size_t i = 0; i < l.points.size(); ++i) {
        const FrameLighting::Point& p = l.points[i];
        const std::string index = "[" + std::to_string(i) + "]";
        glUniform4f(shader_.Uniform(("uPointPositionRange" + index).c_str()), p.position.x, p.position.y, p.position.z,
                    p.range);
        glUniform3fv(shader_.Uniform(("uPointColor" + index).c_str()), 1, glm::value_ptr(p.color));
    }
    glActiveTexture(GL_TEXTURE0);
}

void LitMeshProgram::Draw(const MeshRenderer& r, const Matrix4x4& model, const Matrix4x4& viewProjection, GLuint vao,
                          GLsizei indexCount, const std::vector<Matrix4x4>* joints) {
    const Material* m = r.sharedMaterial().get();
    const auto texture = [&](const char* name, MaterialTextures::Kind kind, GLuint fallback) {
        const GLuint id = m ? textures_.For(m->GetTexture(name), kind) : 0;
        return id ? id : fallback;
    };
    const GLuint normalMap = detail_ ? texture(P::kNormalMap, MaterialTextures::Kind::Data, 0) : 0;
    const GLuint emissionMap = texture(P::kEmissionMap, MaterialTextures::Kind::Color, 0);
    glActiveTexture(GL_TEXTURE0 + kMainUnit);
    glBindTexture(GL_TEXTURE_2D, texture(P::kMainTex, MaterialTextures::Kind::Color, textures_.White()));
    glActiveTexture(GL_TEXTURE0 + kNormalUnit);
    glBindTexture(GL_TEXTURE_2D, normalMap ? normalMap : textures_.FlatNormal());
    glActiveTexture(GL_TEXTURE0 + kEmissionUnit);
    glBindTexture(GL_TEXTURE_2D, emissionMap ? emissionMap : textures_.White());
    glActiveTexture(GL_TEXTURE0);

    const Matrix4x4 mvp = viewProjection * model;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(at_.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(at_.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform2f(at_.tiling, FloatOr(m, P::kTileX, 1), FloatOr(m, P::kTileY, 1));
    const Color c = r.BaseColor();
    const Vector3 linear = Linear(c);
    glUniform4f(at_.color, linear.x, linear.y, linear.z, c.a);
    glUniform1i(at_.hasEmissionMap, emissionMap ? 1 : 0);
    glUniform1i(at_.hasNormalMap, normalMap ? 1 : 0);
    glUniform1f(at_.normalScale, FloatOr(m, P::kNormalScale, 1));
    glUniform1f(at_.metallic, std::clamp(FloatOr(m, P::kMetallic, 0), 0.0f, 1.0f));
    glUniform1f(at_.roughness, std::clamp(FloatOr(m, P::kRoughness, 0.6f), 0.0f, 1.0f));
    const Color e = m && m->HasProperty(P::kEmission) ? m->GetColor(P::kEmission) : Color{0, 0, 0, 1};
    glUniform3fv(at_.emission, 1, glm::value_ptr(Linear(e)));
    glUniform1i(at_.lit, r.lit ? 1 : 0);
    glUniform1i(at_.shadows, shadows_ && r.receiveShadows ? 1 : 0);
    const float highlight = std::clamp(r.DrawnHighlight(), 0.0f, 1.0f);
    glUniform1f(at_.highlight, highlight);
    SetJoints(at_.jointCount, at_.joints, joints);
    glBindVertexArray(vao);
    if (highlight > 0 && c.a >= 1) {
        // The hull leaves no depth behind: the part drawn next covers all of it but the rim.
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glDepthMask(GL_FALSE);
        glUniform1f(at_.outline, outlinePixels_ * (0.5f + 0.5f * highlight));
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glUniform1f(at_.outline, 0);
        glDepthMask(depthWrites);
    }
    // A skinned body is closed: its far side is never seen, so it is not shaded either.
    const bool oneSided = joints && !joints->empty();
    if (oneSided) glEnable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    if (oneSided) glDisable(GL_CULL_FACE);
}

}  // namespace engine::gl
