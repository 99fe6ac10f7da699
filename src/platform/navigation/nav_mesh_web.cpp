// The browser build has no Recast or Detour yet (see docs/web.md): the mesh
// stays empty, every query finds no path and agents stay off the mesh. The
// first rebuild with walkable surfaces says so in the log.

#include "platform/core/log.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace engine {

struct NavMesh::Detour {};

NavMesh::NavMesh(Engine& engine) : engine_(engine) {
    engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] {
        if (dirty_) Rebuild();
    });
}

NavMesh::~NavMesh() = default;

bool NavMesh::empty() const { return true; }
dtNavMesh* NavMesh::detourMesh() { return nullptr; }
std::vector<Vector3> NavMesh::Triangles() const { return {}; }

void NavMesh::Rebuild() {
    dirty_ = false;
    ++version_;
    static bool told = false;
    if (!told) engine_.log().Warning("NavMesh: this build has no navigation mesh; characters do not walk");
    told = true;
}

bool NavMesh::Path(const Vector3&, const Vector3&, int, NavMeshPath& path) {
    EnsureBuilt();
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    return false;
}

bool NavMesh::Sample(const Vector3&, NavMeshHit& hit, float, int) {
    EnsureBuilt();
    hit = NavMeshHit{};
    return false;
}

void NavCrowd::CrowdDeleter::operator()(dtCrowd*) const {}
void NavCrowd::CrowdDeleter::operator()(dtNavMeshQuery*) const {}

NavCrowd& NavCrowd::Of(Engine& engine) {
    if (auto* crowd = engine.FindService<NavCrowd>()) return *crowd;
    return engine.AddService(std::make_unique<NavCrowd>(engine));
}

NavCrowd::NavCrowd(Engine& engine) : engine_(engine) {}
NavCrowd::~NavCrowd() = default;
void NavCrowd::Join(NavMeshAgent& agent) { agents_.push_back(&agent); }
void NavCrowd::Leave(NavMeshAgent& agent) { std::erase(agents_, &agent); }
bool NavCrowd::Warp(NavMeshAgent&, const Vector3&) { return false; }
void NavCrowd::Step(float) {}

}  // namespace engine
