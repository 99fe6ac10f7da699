#include "platform/navigation/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace engine {

namespace {

constexpr float kMaxAgentRadius = 1.0f;
// An arrived agent walks on again once its destination is this much farther than its stopping distance.
constexpr float kResumeMargin = 0.25f;
constexpr int kAreaCount = 16;
constexpr int kQueryNodes = 256;
constexpr float kCreepSpeed = 0.1f;  // the last bit before a stop

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, int filter) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    p.separationWeight = a.obstacleAvoidance ? 2.0f : 0.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = static_cast<unsigned char>(filter);
    return p;
}

float CornerDistance(const dtCrowdAgent& ag) {
    float d = 0;
    const float* from = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(from, &ag.cornerVerts[i * 3]);
        from = &ag.cornerVerts[i * 3];
    }
    const bool endSeen = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    return endSeen ? d : d + dtVdist(from, ag.targetPos);
}

bool EndInSight(const dtCrowdAgent& ag) {
    return ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
}

bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void NavCrowd::CrowdDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavCrowd& NavCrowd::Of(Engine& engine) {
    if (auto* crowd = engine.FindService<NavCrowd>()) return *crowd;
    return engine.AddService(std::make_unique<NavCrowd>(engine));
}

NavCrowd::NavCrowd(Engine& engine) : engine_(engine) {
    engine_.AddPhaseHook(FramePhase::PhysicsStep, [this] { Step(engine_.time().fixedDeltaTime); });
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::Join(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    if (crowd_ && static_cast<int>(agents_.size()) <= capacity_ && meshVersion_ == NavMesh::Of(engine_).version())
        AddToCrowd(agent, agent.position_);
}

void NavCrowd::Leave(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    std::erase(agents_, &agent);
}

bool NavCrowd::NearestPoint(const Vector3& position, const Vector3& extents, Vector3& onMesh,
                            unsigned& polyRef) const {
    if (!crowd_) return false;
    float nearest[3];
    dtPolyRef ref = 0;
    const dtQueryFilter* filter = crowd_->getFilter(0);
    if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(&position.x, &extents.x, filter, &ref, nearest)) ||
        !ref)
        return false;
    onMesh = ToVector(nearest);
    polyRef = ref;
    return true;
}

void NavCrowd::AddToCrowd(NavMeshAgent& agent, const Vector3& position) {
    agent.crowdIndex_ = -1;
    Vector3 onMesh;
    unsigned ref = 0;
    if (!NearestPoint(position, NavMesh::Of(engine_).settings().queryExtents, onMesh, ref)) return;
    const dtCrowdAgentParams params = ParamsOf(agent, FilterFor(agent.areaMask));
    agent.crowdIndex_ = crowd_->addAgent(&onMesh.x, &params);
    agent.position_ = onMesh;
    agent.requestSent_ = false;
}

int NavCrowd::FilterFor(int areaMask) {
    const auto found = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
    if (found != filterMasks_.end()) return static_cast<int>(found - filterMasks_.begin());
    if (!crowd_ || static_cast<int>(filterMasks_.size()) == DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    const int slot = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(areaMask);
    crowd_->getEditableFilter(slot)->setIncludeFlags(static_cast<unsigned short>(areaMask & ((1 << kAreaCount) - 1)));
    return slot;
}

bool NavCrowd::EnsureCrowd() {
    NavMesh& mesh = NavMesh::Of(engine_);
    dtNavMesh* detour = mesh.detourMesh();
    const bool roomy = static_cast<int>(agents_.size()) <= capacity_;
    if (crowd_ && roomy && meshVersion_ == mesh.version()) return true;
    while (static_cast<int>(agents_.size()) > capacity_) capacity_ *= 2;
    meshVersion_ = mesh.version();
    crowd_.reset();
    filterMasks_.clear();
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    if (!detour) return false;
    crowd_.reset(dtAllocCrowd());
    query_.reset(dtAllocNavMeshQuery());
    if (!crowd_ || !query_ || !crowd_->init(capacity_, kMaxAgentRadius, detour) ||
        dtStatusFailed(query_->init(detour, kQueryNodes))) {
        crowd_.reset();
        return false;
    }
    filterMasks_.push_back(NavMesh::AllAreas);
    for (NavMeshAgent* a : agents_) AddToCrowd(*a, a->position_);
    return true;
}

bool NavCrowd::Warp(NavMeshAgent& agent, const Vector3& position) {
    if (!EnsureCrowd()) return false;
    Vector3 onMesh;
    unsigned ref = 0;
    if (!NearestPoint(position, NavMesh::Of(engine_).settings().queryExtents, onMesh, ref)) return false;
    if (agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    AddToCrowd(agent, onMesh);
    agent.velocity_ = agent.desiredVelocity_ = Vector3(0);
    if (agent.updatePosition) agent.transform().SetPosition(agent.position_);
    agent.written_ = agent.updatePosition ? agent.position_ : agent.written_;
    return agent.crowdIndex_ >= 0;
}

// Takes over moves of the agent's object, its settings and its requests.
void NavCrowd::SyncIn(NavMeshAgent& a) {
    if (a.updatePosition) {
        const Vector3 now = a.transform().position();
        if (now != a.written_) {
            a.written_ = now;
            if (a.crowdIndex_ < 0) {
                AddToCrowd(a, now);
            } else {
                dtCrowdAgent& ag = *crowd_->getEditableAgent(a.crowdIndex_);
                ag.corridor.movePosition(&now.x, query_.get(), crowd_->getFilter(ag.params.queryFilterType));
                dtVcopy(ag.npos, ag.corridor.getPos());
            }
        }
    }
    if (a.crowdIndex_ < 0) return;
    dtCrowdAgentParams params = ParamsOf(a, FilterFor(a.areaMask));
    // Brake in time to stop at the stopping distance, not past it.
    if (a.following_ && !a.arrived_ && std::isfinite(a.remaining_)) {
        const float ahead = std::max(0.0f, a.remaining_ - a.stoppingDistance);
        params.maxSpeed = std::min(a.speed, std::max(kCreepSpeed, std::sqrt(2 * a.acceleration * ahead)));
    }
    crowd_->updateAgentParameters(a.crowdIndex_, &params);

    if (a.request_ == NavMeshAgent::Request::Move && !a.requestSent_ && !a.stopped_) {
        a.requestSent_ = true;
        a.arrived_ = false;
        Vector3 onMesh;
        unsigned ref = 0;
        if (NearestPoint(a.destination_, NavMesh::Of(engine_).settings().queryExtents, onMesh, ref))
            crowd_->requestMoveTarget(a.crowdIndex_, ref, &onMesh.x);
        else
            a.request_ = NavMeshAgent::Request::Failed;
    }
    if (a.stopped_ || a.arrived_ || a.request_ != NavMeshAgent::Request::Move) {
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(a.crowdIndex_, zero);
    }
}

void NavCrowd::SyncOut(NavMeshAgent& a, float seconds) {
    if (a.crowdIndex_ < 0) return;
    const dtCrowdAgent& ag = *crowd_->getAgent(a.crowdIndex_);
    a.position_ = ToVector(ag.npos);
    a.velocity_ = ToVector(ag.vel);
    a.desiredVelocity_ = ToVector(ag.dvel);
    a.pending_ = Pending(ag);
    a.following_ = ag.targetState == DT_CROWDAGENT_TARGET_VALID;
    if (a.request_ == NavMeshAgent::Request::Move) {
        if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a.request_ = NavMeshAgent::Request::Failed;
        } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            a.partial_ = ag.partial;
            a.remaining_ = CornerDistance(ag);
            if (!ag.partial && EndInSight(ag) && a.remaining_ <= a.stoppingDistance) {
                a.arrived_ = true;
                a.target_ = ToVector(ag.targetPos);
            }
        } else if (a.arrived_) {
            a.remaining_ = dtVdist(ag.npos, &a.target_.x);
            if (a.remaining_ > a.stoppingDistance + kResumeMargin) a.requestSent_ = false;
        }
    }
    if (a.request_ != NavMeshAgent::Request::Move) a.remaining_ = kInfinity;

    Transform& t = a.transform();
    if (a.updatePosition) {
        t.SetPosition(a.position_);
        a.written_ = a.position_;
    }
    const Vector3 flat(a.velocity_.x, 0, a.velocity_.z);
    if (a.updateRotation && glm::dot(flat, flat) > 1e-4f) {
        const Quaternion facing = LookRotation(flat);
        t.SetRotation(RotateTowards(t.rotation(), facing, a.angularSpeed * seconds));
    }
}

void NavCrowd::Step(float seconds) {
    if (agents_.empty() || seconds <= 0 || !EnsureCrowd()) return;
    for (NavMeshAgent* a : agents_) SyncIn(*a);
    crowd_->update(seconds, nullptr);
    for (NavMeshAgent* a : agents_) SyncOut(*a, seconds);
}

}  // namespace engine
