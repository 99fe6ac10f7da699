#pragma once
// A character that walks the navigation mesh. Agents are members of one
// Detour crowd per engine: after every physics step the crowd plans the
// requested paths, steers each agent along its path, keeps agents apart and
// moves them (at most `speed`, changing velocity by at most `acceleration`
// a second).
//
//   agent.SetDestination(counter);           // plans; pathPending() until done
//   if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance) ...
//
// With `updatePosition` the agent writes its position to its object after
// each step and takes over any move of its object made in between (a parent
// that walked, a script); without, it walks on its own (`nextPosition()`).
// With `updateRotation` it turns its object towards where it walks.

#include <cstdint>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/navigation/nav_mesh.h"

namespace engine {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // top speed, units a second
    float angularSpeed = 120;      // turning, degrees a second (updateRotation)
    float acceleration = 8;        // units a second, squared
    float stoppingDistance = 0;    // stops once this close to the destination along the path
    float radius = 0.5f;           // kept clear of other agents
    float height = 2;
    bool obstacleAvoidance = true; // steers round other agents
    int areaMask = NavMesh::AllAreas;
    bool updatePosition = true;
    bool updateRotation = true;

    // Plans a path to the point of the mesh nearest `target`. False when the
    // agent is not on the mesh or `target` is not near it.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Moves the agent to the point of the mesh nearest `position`, dropping
    // nothing of its destination. False (and no move) off the mesh.
    bool Warp(const Vector3& position);

    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);

    Vector3 velocity() const { return velocity_; }
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    Vector3 nextPosition() const { return position_; }
    // Along the path to the destination; infinity without a path. While the
    // path's end is beyond the few corners the agent looks ahead to, a lower
    // bound (the corners, then straight on).
    float remainingDistance() const { return remaining_; }
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    static void Bind(TypeBuilder<NavMeshAgent>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavCrowd;

    enum class Request : std::uint8_t { None, Move, Failed };

    int crowdIndex_ = -1;
    Vector3 destination_{0, 0, 0};
    Request request_ = Request::None;
    bool requestSent_ = false;  // the crowd has the current destination
    bool arrived_ = false;      // within stoppingDistance: braking, path kept
    bool stopped_ = false;
    bool pending_ = false;      // the crowd is planning
    bool following_ = false;    // the crowd has a path
    bool partial_ = false;      // the path ends short of the destination
    Vector3 target_{0, 0, 0};   // the destination on the mesh, once arrived
    Vector3 position_{0, 0, 0};
    Vector3 written_{0, 0, 0};  // where the object was left after the last step
    Vector3 velocity_{0, 0, 0};
    Vector3 desiredVelocity_{0, 0, 0};
    float remaining_ = std::numeric_limits<float>::infinity();
};

void RegisterNavigationAgentTypes();

}  // namespace engine
