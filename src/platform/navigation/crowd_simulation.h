#pragma once
// The crowd that moves NavCrowd's agents: Detour's crowd module, natively
// (crowd_simulation.cpp) or in the page's navigation module through the JS
// bridge (nav_mesh_web.cpp). NavCrowd decides what each agent asks for; this
// plans, steers, keeps agents apart and moves them.

#include <array>
#include <memory>

#include "platform/math/types.h"

namespace engine {

class NavMesh;

// Filter slots a crowd has for area masks.
constexpr int kCrowdFilterCount = 16;
// Corners of its path an agent looks ahead to.
constexpr int kCrowdCornerCount = 4;

// How an agent steers: Detour's crowd flags (the same bits).
enum CrowdSteering : unsigned char {
    kAnticipateTurns = 1,
    kObstacleAvoidance = 2,
    kSeparation = 4,
    kOptimizeVisibility = 8,
    kOptimizeTopology = 16,
};

struct CrowdAgentSettings {
    float radius = 0.5f;
    float height = 2;
    float maxAcceleration = 8;
    float maxSpeed = 3.5f;
    float collisionQueryRange = 6;
    float pathOptimizationRange = 15;
    float separationWeight = 2;
    unsigned char steering = 0;         // CrowdSteering bits
    unsigned char avoidanceQuality = 3; // obstacle avoidance parameter set
    int filter = 0;                     // the filter slot of its area mask
};

enum class CrowdTarget { None, Failed, Valid, Pending, Velocity };

struct CrowdAgentState {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    Vector3 desiredVelocity{0, 0, 0};
    Vector3 target{0, 0, 0};  // where its path is planned to
    CrowdTarget targetState = CrowdTarget::None;
    bool partial = false;     // the path ends short of the target
    std::array<Vector3, kCrowdCornerCount> corners{};
    int cornerCount = 0;
    bool endInSight = false;  // the last corner is the path's end

    // Along the corners, then straight on to the target when its end is not in sight.
    float CornerDistance() const;
};

class CrowdSimulation {
public:
    // On the built mesh (built first when out of date); nullptr without one.
    static std::unique_ptr<CrowdSimulation> Create(NavMesh& mesh, int capacity, float maxAgentRadius);
    ~CrowdSimulation();
    CrowdSimulation(const CrowdSimulation&) = delete;
    CrowdSimulation& operator=(const CrowdSimulation&) = delete;

    // The mesh point nearest `position` within `extents` (with filter 0) and its polygon.
    bool NearestPoint(const Vector3& position, const Vector3& extents, Vector3& onMesh, unsigned& polygon) const;
    // The agent's index, or -1 when the crowd is full.
    int Add(const Vector3& position, const CrowdAgentSettings& settings);
    void Remove(int agent);
    void Configure(int agent, const CrowdAgentSettings& settings);
    void RequestMove(int agent, unsigned polygon, const Vector3& target);
    void RequestStop(int agent);
    // Takes over a move of the agent made outside the crowd, along the mesh.
    void MoveTo(int agent, const Vector3& position);
    void SetFilter(int slot, unsigned short includeFlags);
    void Update(float seconds);
    CrowdAgentState State(int agent) const;

private:
    struct Impl;
    explicit CrowdSimulation(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
