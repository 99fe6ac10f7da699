/*
 * Runs agents on a navigation mesh through a Detour crowd, with a second query for moves made from
 * outside. Create sets up both or returns nullptr. From then on callers refer to an agent by the
 * index from Add: settings and requests go in, Update advances all agents together, and State
 * copies the outcome into engine types. RequestMove needs a polygon, which NearestPoint supplies,
 * so that lookup comes first.
 */
#include "platform/navigation/crowd_simulation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/navigation/nav_mesh_detour.h"

namespace engine {

constexpr bool SameBit(CrowdSteering ours, UpdateFlags detour) { return static_cast<int>(ours) == static_cast<int>(detour); }
// ToDetour copies the steering bits unchanged into updateFlags, so a differing bit would switch on
// another behaviour; this stops the build instead.
static_assert(SameBit(kAnticipateTurns, DT_CROWD_ANTICIPATE_TURNS) && SameBit(kObstacleAvoidance, DT_CROWD_OBSTACLE_AVOIDANCE) &&
              SameBit(kSeparation, DT_CROWD_SEPARATION) && SameBit(kOptimizeVisibility, DT_CROWD_OPTIMIZE_VIS) &&
              SameBit(kOptimizeTopology, DT_CROWD_OPTIMIZE_TOPO));
// State copies ncorners corners into a fixed array without a bounds check and relies on the two
// corner limits being equal.
static_assert(kCrowdFilterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE && kCrowdCornerCount == DT_CROWDAGENT_MAX_CORNERS);

namespace {

constexpr int kQueryNodes = 256;

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

dtCrowdAgentParams ToDetour(const CrowdAgentSettings& s) {
    // Value-initialised, so members not set below, such as userData, are zero.
    dtCrowdAgentParams p{};
    p.radius = s.radius;
    p.height = s.height;
    p.maxAcceleration = s.maxAcceleration;
    p.maxSpeed = s.maxSpeed;
    p.collisionQueryRange = s.collisionQueryRange;
    p.pathOptimizationRange = s.pathOptimizationRange;
    p.separationWeight = s.separationWeight;
    p.updateFlags = s.steering;
    p.obstacleAvoidanceType = s.avoidanceQuality;
    p.queryFilterType = static_cast<unsigned char>(s.filter);
    return p;
}

CrowdTarget ToTarget(unsigned char state) {
    switch (state) {
        case DT_CROWDAGENT_TARGET_FAILED: return CrowdTarget::Failed;
        case DT_CROWDAGENT_TARGET_VALID: return CrowdTarget::Valid;
        // Detour's three planning stages are one to the caller: the path is not ready yet.
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return CrowdTarget::Pending;
        case DT_CROWDAGENT_TARGET_VELOCITY: return CrowdTarget::Velocity;
        default: return CrowdTarget::None;
    }
}

// Objects from dtAlloc functions must go back through the matching dtFree function, not delete.
// One deleter serves both pointer types by overload.
struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

}  // namespace

struct CrowdSimulation::Impl {
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    // The crowd hands out its own query as const, while moving a corridor needs a mutable one.
    std::unique_ptr<dtNavMeshQuery, CrowdFree> query;  // moves agents along the mesh
};

CrowdSimulation::CrowdSimulation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying impl_ requires the complete Impl.
CrowdSimulation::~CrowdSimulation() = default;

std::unique_ptr<CrowdSimulation> CrowdSimulation::Create(NavMesh& mesh, int capacity, float maxAgentRadius) {
    // Must come before detour_ is read, since building can replace it.
    mesh.EnsureBuilt();
    if (!mesh.detour_) return nullptr;
    // Borrowed: the crowd and the query keep pointing at this mesh, so it has to outlive them.
    // After a rebuild a new simulation is needed.
    dtNavMesh* detour = mesh.detour_->mesh.get();
    auto impl = std::make_unique<Impl>();
    impl->crowd.reset(dtAllocCrowd());
    impl->query.reset(dtAllocNavMeshQuery());
    // On any failure the local impl frees whatever was allocated.
    if (!impl->crowd || !impl->query || !impl->crowd->init(capacity, maxAgentRadius, detour) ||
        dtStatusFailed(impl->query->init(detour, kQueryNodes)))
        return nullptr;
    return std::unique_ptr<CrowdSimulation>(new CrowdSimulation(std::move(impl)));
}

bool CrowdSimulation::NearestPoint(const Vector3& position, const Vector3& extents, Vector3& onMesh,
                                   unsigned& polygon) const {
    float nearest[3];
    dtPolyRef ref = 0;
    const dtQueryFilter* filter = impl_->crowd->getFilter(0);
    // Detour can report success with no polygon inside the extents, so ref is checked as well. The
    // outputs are written just on success. &position.x passes the vector as three consecutive
    // floats.
    if (dtStatusFailed(impl_->crowd->getNavMeshQuery()->findNearestPoly(&position.x, &extents.x, filter, &ref,
                                                                        nearest)) ||
        !ref)
        return false;
    onMesh = ToVector(nearest);
    polygon = ref;
    return true;
}

int CrowdSimulation::Add(const Vector3& position, const CrowdAgentSettings& settings) {
    const dtCrowdAgentParams params = ToDetour(settings);
    return impl_->crowd->addAgent(&position.x, &params);
}

void CrowdSimulation::Remove(int agent) { impl_->crowd->removeAgent(agent); }

void CrowdSimulation::Configure(int agent, const CrowdAgentSettings& settings) {
    const dtCrowdAgentParams params = ToDetour(settings);
    impl_->crowd->updateAgentParameters(agent, &params);
}

void CrowdSimulation::RequestMove(int agent, unsigned polygon, const Vector3& target) {
    impl_->crowd->requestMoveTarget(agent, polygon, &target.x);
}

void CrowdSimulation::RequestStop(int agent) {
    // A velocity request replaces the move target, so State then reports Velocity and walking on
    // takes a new RequestMove.
    const float zero[3] = {0, 0, 0};
    impl_->crowd->requestMoveVelocity(agent, zero);
}

void CrowdSimulation::MoveTo(int agent, const Vector3& position) {
    dtCrowdAgent& ag = *impl_->crowd->getEditableAgent(agent);
    // The corridor slides along the mesh and may stop short of position at an edge. Copying its
    // end into npos keeps the agent and its path in agreement.
    ag.corridor.movePosition(&position.x, impl_->query.get(), impl_->crowd->getFilter(ag.params.queryFilterType));
    dtVcopy(ag.npos, ag.corridor.getPos());
}

void CrowdSimulation::SetFilter(int slot, unsigned short includeFlags) {
    // Changes the areas for all agents that use this slot.
    impl_->crowd->getEditableFilter(slot)->setIncludeFlags(includeFlags);
}

void CrowdSimulation::Update(float seconds) { impl_->crowd->update(seconds, nullptr); }

CrowdAgentState CrowdSimulation::State(int agent) const {
    const dtCrowdAgent& ag = *impl_->crowd->getAgent(agent);
    CrowdAgentState s;
    s.position = ToVector(ag.npos);
    s.velocity = ToVector(ag.vel);
    s.desiredVelocity = ToVector(ag.dvel);
    s.target = ToVector(ag.targetPos);
    s.targetState = ToTarget(ag.targetState);
    s.partial = ag.partial;
    s.cornerCount = ag.ncorners;
    // cornerVerts is a flat x, y, z list: corner 2 starts at element 6.
    for (int i = 0; i < ag.ncorners; ++i) s.corners[static_cast<std::size_t>(i)] = ToVector(&ag.cornerVerts[i * 3]);
    // The count is tested first, as without corners the index would be -1.
    s.endInSight = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    return s;
}

}  // namespace engine
