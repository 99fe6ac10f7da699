// The parts of the navigation mesh every build shares: its surfaces, its
// service and when it rebuilds. Building and querying are Recast and Detour's
// (nav_mesh.cpp); the browser build has its own (nav_mesh_web.cpp).

#include "platform/navigation/nav_mesh.h"

#include "platform/core/type_builder.h"

namespace engine {

// ---- NavMeshSurface ---------------------------------------------------------

void NavMeshSurface::Bind(TypeBuilder<NavMeshSurface>& t) {
    t.field("walkable", &NavMeshSurface::walkable).field("area", &NavMeshSurface::area);
}

void NavMeshSurface::OnEnable() {
    if (Engine::HasCurrent()) NavMesh::Of(Engine::Current()).MarkDirty();
}

void NavMeshSurface::OnDisable() {
    // No service to tell while the engine shuts down.
    if (!Engine::HasCurrent()) return;
    if (auto* mesh = Engine::Current().FindService<NavMesh>()) mesh->MarkDirty();
}

// ---- NavMesh ----------------------------------------------------------------

NavMesh& NavMesh::Of(Engine& engine) {
    if (auto* mesh = engine.FindService<NavMesh>()) return *mesh;
    return engine.AddService(std::make_unique<NavMesh>(engine));
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    return Of(Engine::Current()).Path(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    return Of(Engine::Current()).Sample(source, hit, maxDistance, areaMask);
}

void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavMesh::EnsureBuilt() {
    if (dirty_) Rebuild();
}

void RegisterNavigationTypes() { Registry::Global().Add<NavMeshSurface>("NavMeshSurface"); }

}  // namespace engine
