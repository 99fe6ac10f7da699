#pragma once
// The navigation mesh: built with Recast from the geometry of the loaded
// scenes' NavMeshSurface objects, queried with Detour.
//
//   NavMeshPath path;
//   if (NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path)) use(path.corners);
//
// The mesh is rebuilt at the end of any frame in which a surface was enabled
// or disabled (so after every scene load), and before a query that finds it
// out of date; surfaces that move call for MarkDirty. Agents (nav_mesh_agent.h)
// walk the same mesh and rejoin it after a rebuild (`version()`).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // the corners reach the target
    PathPartial,   // the target cannot be reached; the corners end as close to it as the mesh allows
    PathInvalid,   // no path: start or target off the mesh, or no mesh
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // start, turning points, end; on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() { corners.clear(); }
};

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = 0;
    int area = 0;
    bool hit = false;
};

// Marks the object's mesh (its MeshRenderer's mesh file, or else its
// primitive, placed by its world transform) as part of the navigation geometry. Walkable: its faces that are
// flat enough are walked on, as area `area` (0..15). Not walkable: it only
// blocks (a table, a wall, a machine).
class NavMeshSurface : public Component {
public:
    bool walkable = true;
    int area = 0;

    static void Bind(TypeBuilder<NavMeshSurface>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// What the mesh is built for: one agent size and the grid it is sampled on.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;     // highest step walked up
    float agentSlope = 45.0f;    // steepest walkable slope, degrees
    float cellSize = 0.1f;       // horizontal sampling, world units
    float cellHeight = 0.05f;
    // How far from the mesh a query point may be and still count as on it.
    Vector3 queryExtents{1.0f, 2.0f, 1.0f};
};

class NavMesh : public EngineService {
public:
    static constexpr int AllAreas = -1;

    // The engine's navigation mesh, made (empty, out of date) on first use.
    static NavMesh& Of(Engine& engine);

    // Game code's entry points, on the running engine's mesh. True when a
    // path (complete or partial) was found; `path` holds it, or no corners
    // and PathInvalid.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    // The closest point on the mesh within `maxDistance` of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);

    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    bool Path(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    bool Sample(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);

    void MarkDirty() { dirty_ = true; }
    // Rebuilds when out of date.
    void EnsureBuilt();
    // Builds now from the surfaces of the loaded scenes. Problems (no
    // surfaces, a surface without a mesh, a failed build) go to the log;
    // the mesh is then empty and every query finds no path.
    void Rebuild();

    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings);
    // Counts rebuilds; agents replan when it changes.
    std::uint32_t version() const { return version_; }
    bool empty() const;
    // The built polygons as triangles (world space), for drawing and tests.
    std::vector<Vector3> Triangles() const;

private:
    friend class CrowdSimulation;  // walks the built mesh
    struct Detour;

    Engine& engine_;
    NavMeshBuildSettings settings_;
    std::unique_ptr<Detour> detour_;
    bool dirty_ = true;
    std::uint32_t version_ = 0;
};

void RegisterNavigationTypes();

}  // namespace engine
