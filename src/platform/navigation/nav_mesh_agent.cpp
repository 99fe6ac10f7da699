/*
 * Holds the agent's side of navigation: what game code asks for is recorded in request and path
 * flags, and the queries about the path are answered from them. Joining, leaving and warping go
 * through NavCrowd, while destinations are checked against NavMesh. Clearing requestSent_ is how a
 * destination is put up for sending again.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_crowd.h"

namespace engine {

namespace {
// A destination that moved less than this keeps the path being walked.
constexpr float kSameDestination = 0.05f;
}  // namespace

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // Compared with the stored destination, which a small move leaves unchanged, so drift adds up:
    // a first move of 0.03 keeps the path, a second in the same direction makes 0.06 and replans.
    const bool same = request_ == Request::Move && Distance(target, destination_) < kSameDestination;
    if (!same) {
        destination_ = target;
        request_ = Request::Move;
        requestSent_ = false;
        pending_ = true;
    }
    NavMeshHit hit;
    const Vector3& extents = NavMesh::Of(Engine::Current()).settings().queryExtents;
    // The result only tells whether the target lies near the mesh; the request stays recorded even
    // when it is false.
    return isActiveAndEnabled() && NavMesh::Of(Engine::Current()).Sample(target, hit, extents.y, areaMask);
}

// Leaves stopped_ alone, so a stopped agent stays stopped for its next destination.
void NavMeshAgent::ResetPath() {
    request_ = Request::None;
    requestSent_ = arrived_ = pending_ = following_ = partial_ = false;
    remaining_ = kInfinity;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    return NavCrowd::Of(Engine::Current()).Warp(*this, position);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Only the change from stopped to moving asks again; repeated calls with false do not disturb
    // the path.
    if (stopped_ && !stopped) requestSent_ = false;  // walk the destination again
    stopped_ = stopped;
}

bool NavMeshAgent::pathPending() const { return request_ == Request::Move && (!requestSent_ || pending_); }

// An agent that has arrived still counts as having its path, until ResetPath or a failure.
bool NavMeshAgent::hasPath() const { return request_ == Request::Move && (following_ || arrived_); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    if (request_ == Request::Failed) return NavMeshPathStatus::PathInvalid;
    return partial_ ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void NavMeshAgent::OnEnable() {
    // Taken afresh before joining, so an agent enabled again does not start from its old position.
    position_ = written_ = transform().position();
    NavCrowd::Of(Engine::Current()).Join(*this);
}

void NavMeshAgent::OnDisable() {
    // The engine may already be gone at shutdown. Otherwise the agent must leave, because the
    // crowd keeps a plain pointer to it.
    if (!Engine::HasCurrent()) return;
    if (auto* crowd = Engine::Current().FindService<NavCrowd>()) crowd->Leave(*this);
    velocity_ = desiredVelocity_ = Vector3(0);
}

void NavMeshAgent::Bind(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance)
        .field("areaMask", &NavMeshAgent::areaMask)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation);
}

void RegisterNavigationAgentTypes() { Registry::Global().Add<NavMeshAgent>("NavMeshAgent"); }

}  // namespace engine
