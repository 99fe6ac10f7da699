/*
 * Connects NavMeshAgent objects with the crowd simulation once per physics step. Step makes sure a
 * crowd for the current mesh exists, passes each agent's moves, settings and requests in, advances
 * the crowd once, then copies positions and path state back. An agent's crowdIndex_ is valid for
 * the present crowd alone and is -1 while it is outside. Replacing the crowd therefore resets the
 * indices and adds the agents again.
 */
#include "platform/navigation/nav_crowd.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace engine {

namespace {

constexpr float kMaxAgentRadius = 1.0f;
// An arrived agent walks on again once its destination is this much farther than its stopping distance.
constexpr float kResumeMargin = 0.25f;
constexpr float kCreepSpeed = 0.1f;  // the last bit before a stop

CrowdAgentSettings SettingsOf(const NavMeshAgent& a, int filter) {
    CrowdAgentSettings s;
    s.radius = a.radius;
    s.height = a.height;
    s.maxAcceleration = a.acceleration;
    s.maxSpeed = a.speed;
    // Both ranges scale with the agent: a radius of 0.5 gives 6 and 15, the defaults of
    // CrowdAgentSettings.
    s.collisionQueryRange = a.radius * 12;
    s.pathOptimizationRange = a.radius * 30;
    s.separationWeight = a.obstacleAvoidance ? 2.0f : 0.0f;
    s.steering = kAnticipateTurns | kOptimizeVisibility | kOptimizeTopology;
    if (a.obstacleAvoidance) s.steering |= kObstacleAvoidance | kSeparation;
    s.filter = filter;
    return s;
}

}  // namespace

// From (0,0,0) over corners (3,0,0) and (3,0,4) the sum is 7; with the end out of sight and the
// target at (3,0,9), 5 more make 12. Without corners it is the straight distance to target.
float CrowdAgentState::CornerDistance() const {
    float d = 0;
    Vector3 from = position;
    for (int i = 0; i < cornerCount; ++i) {
        d += Distance(from, corners[static_cast<std::size_t>(i)]);
        from = corners[static_cast<std::size_t>(i)];
    }
    return endInSight ? d : d + Distance(from, target);
}

NavCrowd& NavCrowd::Of(Engine& engine) {
    if (auto* crowd = engine.FindService<NavCrowd>()) return *crowd;
    return engine.AddService(std::make_unique<NavCrowd>(engine));
}

NavCrowd::NavCrowd(Engine& engine) : engine_(engine) {
    // The hook captures this, so the object must exist for as long as the engine can run the
    // phase.
    engine_.AddPhaseHook(FramePhase::PhysicsStep, [this] { Step(engine_.time().fixedDeltaTime); });
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::Join(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    // The new agent is already counted here. If the crowd is missing, too small or outdated, the
    // agent is just listed, and EnsureCrowd adds it when it builds the next one.
    if (crowd_ && static_cast<int>(agents_.size()) <= capacity_ && meshVersion_ == NavMesh::Of(engine_).version())
        AddToCrowd(agent, agent.position_);
}

void NavCrowd::Leave(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->Remove(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    // agents_ holds plain pointers, so an agent has to leave before it is destroyed.
    std::erase(agents_, &agent);
}

bool NavCrowd::NearestPoint(const Vector3& position, Vector3& onMesh, unsigned& polygon) const {
    return crowd_ && crowd_->NearestPoint(position, NavMesh::Of(engine_).settings().queryExtents, onMesh, polygon);
}

void NavCrowd::AddToCrowd(NavMeshAgent& agent, const Vector3& position) {
    // Set first, so an agent with no mesh nearby stays marked as outside the crowd.
    agent.crowdIndex_ = -1;
    Vector3 onMesh;
    unsigned polygon = 0;
    if (!NearestPoint(position, onMesh, polygon)) return;
    agent.crowdIndex_ = crowd_->Add(onMesh, SettingsOf(agent, FilterFor(agent.areaMask)));
    agent.position_ = onMesh;
    // The new crowd entry knows no target; this lets SyncIn send a standing move request again.
    agent.requestSent_ = false;
}

// Agents with equal masks share a slot, and a mask's place in filterMasks_ is its slot number.
// Once all slots are taken, a new mask falls back to slot 0, which EnsureCrowd reserves for all
// areas.
int NavCrowd::FilterFor(int areaMask) {
    const auto found = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
    if (found != filterMasks_.end()) return static_cast<int>(found - filterMasks_.begin());
    if (!crowd_ || static_cast<int>(filterMasks_.size()) == kCrowdFilterCount) return 0;
    const int slot = static_cast<int>(filterMasks_.size());
    filterMasks_.push_back(areaMask);
    crowd_->SetFilter(slot, NavMaskToFlags(areaMask));
    return slot;
}

bool NavCrowd::EnsureCrowd() {
    NavMesh& mesh = NavMesh::Of(engine_);
    mesh.EnsureBuilt();  // a rebuild changes the version
    const bool roomy = static_cast<int>(agents_.size()) <= capacity_;
    if (crowd_ && roomy && meshVersion_ == mesh.version()) return true;
    while (static_cast<int>(agents_.size()) > capacity_) capacity_ *= 2;
    // Slots and indices belong to the old crowd, so they are cleared with it. If Create then
    // fails, the agents are left consistently outside and the next call tries again.
    crowd_.reset();
    filterMasks_.clear();
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_ = CrowdSimulation::Create(mesh, capacity_, kMaxAgentRadius);
    meshVersion_ = mesh.version();
    if (!crowd_) return false;
    // Has to precede the loop: FilterFor appends masks, and the first one added would otherwise
    // take slot 0.
    filterMasks_.push_back(NavMesh::AllAreas);
    for (NavMeshAgent* a : agents_) AddToCrowd(*a, a->position_);
    return true;
}

bool NavCrowd::Warp(NavMeshAgent& agent, const Vector3& position) {
    if (!EnsureCrowd()) return false;
    Vector3 onMesh;
    unsigned polygon = 0;
    // Checked before the agent is removed, so a failed lookup leaves its place in the crowd as it
    // was.
    if (!NearestPoint(position, onMesh, polygon)) return false;
    if (agent.crowdIndex_ >= 0) crowd_->Remove(agent.crowdIndex_);
    // Added afresh rather than moved, because MoveTo slides along the mesh and could not jump
    // across a gap.
    AddToCrowd(agent, onMesh);
    agent.velocity_ = agent.desiredVelocity_ = Vector3(0);
    if (agent.updatePosition) agent.transform().SetPosition(agent.position_);
    // Records the position just set, so SyncIn does not mistake it for a move from outside.
    agent.written_ = agent.updatePosition ? agent.position_ : agent.written_;
    return agent.crowdIndex_ >= 0;
}

// Takes over moves of the agent's object, its settings and its requests.
void NavCrowd::SyncIn(NavMeshAgent& a) {
    if (a.updatePosition) {
        const Vector3 now = a.transform().position();
        // written_ is the last position set from here; any difference means other code moved the
        // object.
        if (now != a.written_) {
            a.written_ = now;
            if (a.crowdIndex_ < 0)
                AddToCrowd(a, now);
            else
                crowd_->MoveTo(a.crowdIndex_, now);
        }
    }
    // Tested after the block above, since AddToCrowd may have just succeeded or failed.
    if (a.crowdIndex_ < 0) return;
    CrowdAgentSettings settings = SettingsOf(a, FilterFor(a.areaMask));
    // Brake in time to stop at the stopping distance, not past it.
    if (a.following_ && !a.arrived_ && std::isfinite(a.remaining_)) {
        const float ahead = std::max(0.0f, a.remaining_ - a.stoppingDistance);
        // The speed from which the acceleration can brake to zero over ahead: with acceleration 8,
        // 0.25 left allows 2 and 1 left allows 4, capped by the agent's speed. At zero the creep
        // speed keeps it moving until arrival is detected.
        settings.maxSpeed = std::min(a.speed, std::max(kCreepSpeed, std::sqrt(2 * a.acceleration * ahead)));
    }
    crowd_->Configure(a.crowdIndex_, settings);

    if (a.request_ == NavMeshAgent::Request::Move && !a.requestSent_ && !a.stopped_) {
        // Sends a request once rather than each step. While the agent is stopped the request stays
        // unsent.
        a.requestSent_ = true;
        a.arrived_ = false;
        Vector3 onMesh;
        unsigned polygon = 0;
        if (NearestPoint(a.destination_, onMesh, polygon))
            crowd_->RequestMove(a.crowdIndex_, polygon, onMesh);
        else
            a.request_ = NavMeshAgent::Request::Failed;
    }
    // Comes last so that it also covers a request that failed just above. It repeats each step
    // while the condition holds.
    if (a.stopped_ || a.arrived_ || a.request_ != NavMeshAgent::Request::Move) crowd_->RequestStop(a.crowdIndex_);
}

void NavCrowd::SyncOut(NavMeshAgent& a, float seconds) {
    if (a.crowdIndex_ < 0) return;
    const CrowdAgentState ag = crowd_->State(a.crowdIndex_);
    a.position_ = ag.position;
    a.velocity_ = ag.velocity;
    a.desiredVelocity_ = ag.desiredVelocity;
    a.pending_ = ag.targetState == CrowdTarget::Pending;
    a.following_ = ag.targetState == CrowdTarget::Valid;
    if (a.request_ == NavMeshAgent::Request::Move) {
        if (ag.targetState == CrowdTarget::Failed) {
            a.request_ = NavMeshAgent::Request::Failed;
        } else if (ag.targetState == CrowdTarget::Valid) {
            a.partial_ = ag.partial;
            a.remaining_ = ag.CornerDistance();
            // A partial path does not count as arrival, however near its end is.
            if (!ag.partial && ag.endInSight && a.remaining_ <= a.stoppingDistance) {
                a.arrived_ = true;
                // Kept because the stop request that follows arrival drops the crowd's own target;
                // later steps measure the distance to this copy.
                a.target_ = ag.target;
            }
        } else if (a.arrived_) {
            a.remaining_ = Distance(ag.position, a.target_);
            // With a stopping distance of 1, an agent pushed to 1.3 exceeds 1.25 and SyncIn
            // requests the path again. The margin prevents flipping between stop and go.
            if (a.remaining_ > a.stoppingDistance + kResumeMargin) a.requestSent_ = false;
        }
    }
    // Infinity also makes SyncIn skip the braking limit.
    if (a.request_ != NavMeshAgent::Request::Move) a.remaining_ = kInfinity;

    Transform& t = a.transform();
    if (a.updatePosition) {
        t.SetPosition(a.position_);
        a.written_ = a.position_;
    }
    const Vector3 flat(a.velocity_.x, 0, a.velocity_.z);
    // Below a horizontal speed of 0.01 the direction is mostly noise, so the facing is kept.
    if (a.updateRotation && glm::dot(flat, flat) > 1e-4f) {
        const Quaternion facing = LookRotation(flat);
        t.SetRotation(RotateTowards(t.rotation(), facing, a.angularSpeed * seconds));
    }
}

void NavCrowd::Step(float seconds) {
    // EnsureCrowd is tested last, as it may build the mesh and the crowd.
    if (agents_.empty() || seconds <= 0 || !EnsureCrowd()) return;
    // All agents are read in before the single update, so they avoid each other from the same
    // state.
    for (NavMeshAgent* a : agents_) SyncIn(*a);
    crowd_->Update(seconds);
    for (NavMeshAgent* a : agents_) SyncOut(*a, seconds);
}

}  // namespace engine
