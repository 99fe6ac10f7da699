#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace engine {

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("meshFile", &MeshRenderer::meshFile)
        .field("color", &MeshRenderer::color)
        .field("lit", &MeshRenderer::lit)
        .field("overUi", &MeshRenderer::overUi);
}

Light* Light::main() {
    if (!Engine::HasCurrent()) return nullptr;
    const auto lights = Engine::Current().world().LiveInHierarchyOrder<Light>();
    return lights.empty() ? nullptr : lights[0];
}

void Light::Bind(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
}

void RegisterRenderTypes() {
    Registry& r = Registry::Global();
    r.Add<Camera>("Camera");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<Light>("Light");
}

}  // namespace engine
