/*
 * Gathers the frame's lights and draws meshes with shader programs built per feature set.
 * GatherLighting's result goes to Begin, which stores it with the eye, time and shadow matrix
 * under a new frame number. Each Draw turns the material, renderer and frame state into feature
 * bits, and Bind finds or builds the program for them. A program receives the frame's values on
 * its first use in that frame, so Begin must come before the draws.
 */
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

// Negative channels are cut to 0 because pow of a negative base with a fractional exponent is not
// a number. A channel of 0.5 becomes about 0.22, and alpha is dropped.
Vector3 Linear(const Color& c) {
    const auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
    return {f(c.r), f(c.g), f(c.b)};
}

float FloatOr(const Material* m, const char* name, float fallback) {
    return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}

// Each sampler is tied to its unit once, when a Variant is built. Begin binds the shadow unit for
// the frame and Draw binds the others.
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
        // The default direction is not of unit length, and the shader uses it as it comes.
        out.direction = glm::normalize(out.direction);
    }
    std::vector<std::pair<float, FrameLighting::Point>> found;
    for (const PointLight* p : engine.world().Live<PointLight>()) {
        // The shader divides the distance by the range, so a range of 0 must not get through.
        if (p->range <= 0 || p->intensity <= 0) continue;
        const Vector3 at = p->transform().position();
        found.push_back({glm::length(at - eye), {at, p->range, Linear(p->color) * p->intensity}});
    }
    const auto keep = std::min<std::size_t>(found.size(), kMaxPointLights);
    // Only the nearest `keep` lights need ordering. With seven found, the four closest move to the
    // front and the rest are dropped, which fits the shader's arrays of four.
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keep), found.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keep; ++i) out.points.push_back(found[i].second);
    return out;
}

// One compiled program for one feature set, with the locations a draw sets. Both stages get the
// same defines, so their inputs and outputs match.
struct LitMeshProgram::Variant {
    explicit Variant(unsigned features)
        : shader(WithSkinning(kLitMeshVertex, LitDefines(features)), LitDefines(features) + kLitMeshFragment) {
        // Filled by position: the order must follow the members of Locations exactly, or values
        // would land in the wrong uniforms.
        at = {shader.Uniform("uModelViewProjection"), shader.Uniform("uModel"),     shader.Uniform("uNormalMatrix"),
              shader.Uniform("uTiling"),              shader.Uniform("uColor"),     shader.Uniform("uNormalScale"),
              shader.Uniform("uMetallic"),            shader.Uniform("uRoughness"), shader.Uniform("uEmission"),
              shader.Uniform("uHighlight"),           shader.Uniform("uOutlinePixels"), shader.Uniform("uJointCount"),
              shader.Uniform("uJoints")};
        // glUniform1i writes to the program in use, so this comes first. The sampler units then
        // stay with the program and no draw sets them again.
        shader.Use();
        glUniform1i(shader.Uniform("uMainTex"), kMainUnit);
        glUniform1i(shader.Uniform("uNormalMap"), kNormalUnit);
        glUniform1i(shader.Uniform("uEmissionMap"), kEmissionUnit);
        glUniform1i(shader.Uniform("uShadowMap"), kShadowUnit);
    }
    Shader shader;
    struct Locations {
        GLint mvp, model, normalMatrix, tiling, color, normalScale, metallic, roughness, emission, highlight, outline,
            jointCount, joints;
    } at{};
    // Begin numbers frames from 1, so the 0 of a new program always differs and Bind fills it in.
    std::uint64_t frame = 0;  // the frame whose values it holds
};

LitMeshProgram::LitMeshProgram() { variants_[kLitShading] = std::make_unique<Variant>(kLitShading); }

// Defined here because destroying variants_ needs the complete Variant type.
LitMeshProgram::~LitMeshProgram() = default;

void LitMeshProgram::Begin(const FrameLighting& l, Vector3 eye, const ShadowPass* shadow, float seconds,
                           Vector2 viewport) {
    // Wide enough to see on a phone: 6 pixels at 720 lines, in proportion on other screens.
    outlinePixels_ = std::max(3.0f, 6.0f * viewport.y / 720.0f);
    shadows_ = shadow && l.castsShadows;
    // `frame_.number + 1` is read before the assignment replaces frame_, so the count carries on.
    // The new number marks the values held by each program as out of date.
    frame_ = {l, eye, shadows_ ? shadow->lightViewProjection() : Matrix4x4(1.0f), seconds, viewport, frame_.number + 1};
    // Clears only the copy kept here. With no points left, Draw never picks the point-light
    // feature.
    if (!detail_) frame_.lighting.points.clear();
    // Other programs may have run since the last frame, so the first draw has to call Use.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_ ? shadow->depthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
}

// Expects `v` to be the program in use already, as Bind ensures. Marking it with the frame number
// at the end keeps later draws in the frame from repeating this work.
void LitMeshProgram::SetFrameUniforms(Variant& v) const {
    const Shader& s = v.shader;
    const FrameLighting& l = frame_.lighting;
    glUniform2f(s.Uniform("uViewport"), frame_.viewport.x, frame_.viewport.y);
    glUniform3fv(s.Uniform("uLightDirection"), 1, glm::value_ptr(l.direction));
    glUniform3fv(s.Uniform("uLightColor"), 1, glm::value_ptr(l.sun));
    glUniform3fv(s.Uniform("uSky"), 1, glm::value_ptr(l.sky));
    glUniform3fv(s.Uniform("uGround"), 1, glm::value_ptr(l.ground));
    glUniform3f(s.Uniform("uCameraPosition"), frame_.eye.x, frame_.eye.y, frame_.eye.z);
    glUniform1f(s.Uniform("uTime"), frame_.seconds);
    glUniform3fv(s.Uniform("uHighlightColor"), 1, glm::value_ptr(Linear(kHighlightColor)));
    glUniform1f(s.Uniform("uShadowStrength"), l.shadowStrength);
    glUniform1f(s.Uniform("uShadowTexel"), ShadowPass::texel());
    glUniformMatrix4fv(s.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(frame_.lightViewProjection));
    glUniform1i(s.Uniform("uPointCount"), static_cast<GLint>(l.points.size()));
    for (std::size_t i = 0; i < l.points.size(); ++i) {
        const FrameLighting::Point& p = l.points[i];
        const std::string index = "[" + std::to_string(i) + "]";
        glUniform4f(s.Uniform(("uPointPositionRange" + index).c_str()), p.position.x, p.position.y, p.position.z, p.range);
        glUniform3fv(s.Uniform(("uPointColor" + index).c_str()), 1, glm::value_ptr(p.color));
    }
    v.frame = frame_.number;
}

// `features` is the index into variants_, so it must stay below kLitFeatureSets. The program is
// made current before its frame values are set, because those calls act on the current program.
LitMeshProgram::Variant& LitMeshProgram::Bind(unsigned features) {
    std::unique_ptr<Variant>& slot = variants_[features];
    if (!slot) slot = std::make_unique<Variant>(features);
    Variant& v = *slot;
    if (current_ != &v) v.shader.Use();
    current_ = &v;
    if (v.frame != frame_.number) SetFrameUniforms(v);
    return v;
}

void LitMeshProgram::Draw(const MeshRenderer& r, const Matrix4x4& model, const Matrix4x4& viewProjection, GLuint vao,
                          GLsizei indexCount, const std::vector<Matrix4x4>* joints) {
    const Material* m = r.sharedMaterial().get();
    const auto texture = [&](const char* name, MaterialTextures::Kind kind) {
        return m ? textures_.For(m->GetTexture(name), kind) : 0u;
    };
    const GLuint mainTex = texture(P::kMainTex, MaterialTextures::Kind::Color);
    // Stays 0 for unlit meshes and at low detail, which also leaves the normal-map feature out
    // below.
    const GLuint normalMap = detail_ && r.lit ? texture(P::kNormalMap, MaterialTextures::Kind::Data) : 0;
    const GLuint emissionMap = texture(P::kEmissionMap, MaterialTextures::Kind::Color);
    const bool skinned = SendsJoints(joints);
    // The bits add up to the index of the program: lit, sun shadow and normal map give 1 + 2 + 4 =
    // 7, and joints on top make it 71.
    unsigned features = skinned ? kLitSkinned : 0;
    if (r.lit) {
        features |= kLitShading;
        if (shadows_ && r.receiveShadows) features |= kLitSunShadow;
        if (normalMap) features |= kLitNormalMap;
        if (!frame_.lighting.points.empty()) features |= kLitPointLights;
    }
    // Outside the lit block because an unlit mesh adds emission as well.
    if (emissionMap) features |= kLitEmissionMap;
    const float highlight = std::clamp(r.DrawnHighlight(), 0.0f, 1.0f);
    if (highlight > 0) features |= kLitHighlight;

    glActiveTexture(GL_TEXTURE0 + kMainUnit);
    // Every program but the outline one reads uMainTex, so a mesh without a picture still needs a
    // texture bound.
    glBindTexture(GL_TEXTURE_2D, mainTex ? mainTex : textures_.White());
    if (normalMap) {
        glActiveTexture(GL_TEXTURE0 + kNormalUnit);
        glBindTexture(GL_TEXTURE_2D, normalMap);
    }
    if (emissionMap) {
        glActiveTexture(GL_TEXTURE0 + kEmissionUnit);
        glBindTexture(GL_TEXTURE_2D, emissionMap);
    }
    glActiveTexture(GL_TEXTURE0);

    const Matrix4x4 mvp = viewProjection * model;
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
    // Where the model is stretched by 2 along x, the normal's x is halved.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Color c = r.BaseColor();
    // The values a draw sets on whichever program it uses.
    const auto setDraw = [&](const Variant& v) {
        glUniformMatrix4fv(v.at.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        glUniformMatrix4fv(v.at.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(v.at.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        SetJoints(v.at.jointCount, v.at.joints, skinned ? joints : nullptr);
    };
    glBindVertexArray(vao);
    if (highlight > 0 && c.a >= 1) {
        // The hull leaves no depth behind: the part drawn next covers all of it but the rim.
        const Variant& hull = Bind(kLitOutline | (features & kLitSkinned));
        setDraw(hull);
        // The rim grows with the highlight from half to full width: at 0.5 it has three quarters
        // of outlinePixels_.
        glUniform1f(hull.at.outline, outlinePixels_ * (0.5f + 0.5f * highlight));
        GLboolean depthWrites = GL_TRUE;
        // The caller may have depth writes off already, so the mask is read and put back instead
        // of simply being switched on.
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glDepthMask(GL_FALSE);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        glDepthMask(depthWrites);
    }
    const Variant& v = Bind(features);
    // Uniforms belong to a program, so the matrices and joints are sent again even when the hull
    // has just received them.
    setDraw(v);
    // Each missing material property falls back to a plain value: tiling 1, no metal, roughness
    // 0.6, no emission.
    glUniform2f(v.at.tiling, FloatOr(m, P::kTileX, 1), FloatOr(m, P::kTileY, 1));
    const Vector3 linear = Linear(c);
    glUniform4f(v.at.color, linear.x, linear.y, linear.z, c.a);
    glUniform1f(v.at.normalScale, FloatOr(m, P::kNormalScale, 1));
    glUniform1f(v.at.metallic, std::clamp(FloatOr(m, P::kMetallic, 0), 0.0f, 1.0f));
    glUniform1f(v.at.roughness, std::clamp(FloatOr(m, P::kRoughness, 0.6f), 0.0f, 1.0f));
    const Color e = m && m->HasProperty(P::kEmission) ? m->GetColor(P::kEmission) : Color{0, 0, 0, 1};
    glUniform3fv(v.at.emission, 1, glm::value_ptr(Linear(e)));
    glUniform1f(v.at.highlight, highlight);
    // A skinned body is closed: its far side is never seen, so it is not shaded either.
    const bool oneSided = joints && !joints->empty();
    if (oneSided) glEnable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    // Culling is switched off, not restored to an earlier state, so draws here count on it being
    // off beforehand. Meshes without joints must show both sides.
    if (oneSided) glDisable(GL_CULL_FACE);
}

}  // namespace engine::gl
