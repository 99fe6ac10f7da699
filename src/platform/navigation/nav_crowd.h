#pragma once
// The engine's crowd of navigation agents on a crowd simulation (Detour's
// crowd module, crowd_simulation.h): joins agents to it, steps it after every
// physics step and copies its results to the agents. Rebuilt (agents rejoin
// where they stand) when the navigation mesh is rebuilt or more agents walk
// than it has room for.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/types.h"
#include "platform/navigation/crowd_simulation.h"

namespace engine {

class NavMeshAgent;

class NavCrowd : public EngineService {
public:
    static NavCrowd& Of(Engine& engine);

    explicit NavCrowd(Engine& engine);
    ~NavCrowd() override;

    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    // One step of `seconds` for every agent (the physics step calls it).
    void Step(float seconds);

private:
    bool EnsureCrowd();
    void AddToCrowd(NavMeshAgent& agent, const Vector3& position);
    bool NearestPoint(const Vector3& position, Vector3& onMesh, unsigned& polygon) const;
    int FilterFor(int areaMask);
    void SyncIn(NavMeshAgent& agent);
    void SyncOut(NavMeshAgent& agent, float seconds);

    Engine& engine_;
    std::unique_ptr<CrowdSimulation> crowd_;
    std::vector<NavMeshAgent*> agents_;  // joined while enabled; each leaves in its OnDisable
    std::vector<int> filterMasks_;       // area mask of each crowd filter slot
    std::uint32_t meshVersion_ = 0;
    int capacity_ = 64;
};

}  // namespace engine
