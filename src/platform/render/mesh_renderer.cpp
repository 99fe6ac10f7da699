/*
 * Holds the out-of-line parts of the scene's mesh and light components: the values derived from
 * their fields, the lookup of the main light, and the Bind functions that tie field names to
 * members. RegisterRenderTypes enters these types, and two camera and skinned mesh types defined
 * elsewhere, in the global registry.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/touch_highlight.h"

#include <algorithm>

namespace engine {

Color MeshRenderer::BaseColor() const {
    const Material* m = sharedMaterial().get();
    // Without a material, or when it lacks the property, the renderer's colour stands alone.
    // Otherwise channels multiply: 0.5 with 0.5 gives 0.25.
    if (!m || !m->HasProperty(MeshMaterialProperties::kColor)) return color;
    const Color t = m->GetColor(MeshMaterialProperties::kColor);
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

// Takes the larger of the two, so a touch never adds to a glow the scene already asked for.
float MeshRenderer::DrawnHighlight() const { return std::max(highlight, TouchHighlightStrength(touchReasons_)); }

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) {
    // The touch reasons are left out of the fields, as they are set at run time through
    // SetTouchReason.
    t.base<EffectRenderer>()
        .field("mesh", &MeshRenderer::mesh)
        .field("meshFile", &MeshRenderer::meshFile)
        .field("color", &MeshRenderer::color)
        .field("lit", &MeshRenderer::lit)
        .field("highlight", &MeshRenderer::highlight)
        .field("overUi", &MeshRenderer::overUi);
}

Light* Light::main() {
    // Callers must expect null, both without a current engine and in a world without a live light.
    if (!Engine::HasCurrent()) return nullptr;
    const auto lights = Engine::Current().world().LiveInHierarchyOrder<Light>();
    return lights.empty() ? nullptr : lights[0];
}

void Light::Bind(TypeBuilder<Light>& t) {
    t.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambient", &Light::ambient)
        .field("skyColor", &Light::skyColor)
        .field("groundColor", &Light::groundColor)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

void PointLight::Bind(TypeBuilder<PointLight>& t) {
    t.field("color", &PointLight::color).field("intensity", &PointLight::intensity).field("range", &PointLight::range);
}

void RegisterRenderTypes() {
    Registry& r = Registry::Global();
    r.Add<Camera>("Camera");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.Add<Light>("Light");
    r.Add<PointLight>("PointLight");
}

}  // namespace engine
