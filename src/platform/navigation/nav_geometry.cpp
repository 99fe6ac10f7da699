/*
 * Turns the meshes of enabled navigation surfaces into one world-space triangle list and derives
 * the Recast settings that go with it. CollectNavGeometry walks the world's objects and hands each
 * usable surface to AddSurface, which appends vertices, indices and one area per triangle.
 * MakeNavBuildConfig takes its bounds and grid size from those vertices, so the geometry has to be
 * collected first. CheckNavGridSize then judges the resulting grid.
 */
#include "platform/navigation/nav_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

namespace {

constexpr int kVertsPerPoly = 6;
// At a cell size of 0.1 this allows a square about 409 units on a side.
constexpr long long kMaxGridCells = 4096LL * 4096;

void AddSurface(const NavMeshSurface& surface, const MeshData& mesh, float minUpward, NavGeometry& out) {
    const Matrix4x4 world = surface.transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to their faces under non-uniform scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // Shifted by one because Recast reads area 0 as not walkable: authored area 0 is stored as 1,
    // 15 as 16.
    const auto unsignedArea = static_cast<unsigned char>(surface.area + 1);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::array<std::uint32_t, 3> idx{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        std::array<Vector3, 3> p;
        Vector3 authoredNormal{0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            p[k] = Vector3(world * Vector4(mesh.positions[idx[k]], 1.0f));
            authoredNormal += normalMatrix * mesh.normals[idx[k]];
        }
        Vector3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
        const float length = glm::length(n);
        // Degenerate triangles have no usable normal and would make the division by length below
        // blow up.
        if (length < 1e-9f) continue;
        // Wind every face so that its normal is the mesh's outward one.
        if (glm::dot(n, authoredNormal) < 0) {
            // A mirroring scale reverses the winding; left so, a floor's n.y would be negative and
            // fail the slope test.
            std::swap(p[1], p[2]);
            n = -n;
        }
        const bool flatEnough = n.y / length >= minUpward;
        // Vertices are not shared between triangles: the second one appended gets base 3 and
        // indices 3, 4, 5.
        const int base = static_cast<int>(out.verts.size() / 3);
        for (const Vector3& v : p) out.verts.insert(out.verts.end(), {v.x, v.y, v.z});
        out.tris.insert(out.tris.end(), {base, base + 1, base + 2});
        // Blocking and too steep faces stay in the list with area 0, so they still occupy space
        // when rasterised.
        out.areas.push_back(surface.walkable && flatEnough ? unsignedArea : 0);
    }
}

// Why the surface cannot take part, or empty.
std::string Unusable(const NavMeshSurface& surface, const Object& o) {
    if (!o.GetComponent<MeshRenderer>())
        return "NavMesh: NavMeshSurface on '" + o.Path() + "' has no MeshRenderer to take its shape from; left out";
    if (surface.area < 0 || surface.area >= kNavAreaCount)
        return "NavMesh: NavMeshSurface on '" + o.Path() + "': area " + std::to_string(surface.area) +
               " is outside 0.." + std::to_string(kNavAreaCount - 1) + "; left out";
    return {};
}

}  // namespace

NavGeometry CollectNavGeometry(Engine& engine, const NavMeshBuildSettings& settings) {
    const float minUpward = std::cos(glm::radians(settings.agentSlope));
    NavGeometry geometry;
    // Each primitive shape is made at most once per collection, however many surfaces use it.
    std::array<std::optional<MeshData>, 6> primitives;
    engine.world().ForEachObject(
        [&](Object& o) {
            for (NavMeshSurface* surface : o.GetComponents<NavMeshSurface>()) {
                if (!surface->isActiveAndEnabled()) continue;
                // Passing this check guarantees the MeshRenderer dereferenced below and an area
                // that AddSurface can shift into 1..16.
                if (const std::string why = Unusable(*surface, o); !why.empty()) {
                    engine.log().Error(why);
                    continue;
                }
                const auto* renderer = o.GetComponent<MeshRenderer>();
                if (renderer->meshFile) {
                    AddSurface(*surface, renderer->meshFile->data, minUpward, geometry);
                } else {
                    auto& mesh = primitives[static_cast<std::size_t>(renderer->mesh)];
                    if (!mesh) mesh = MakePrimitiveMesh(renderer->mesh);
                    AddSurface(*surface, *mesh, minUpward, geometry);
                }
                geometry.anyWalkable = geometry.anyWalkable || surface->walkable;
            }
        },
        true);
    return geometry;
}

NavBuildConfig MakeNavBuildConfig(const NavMeshBuildSettings& s, const NavGeometry& geometry) {
    NavBuildConfig cfg;
    cfg.cellSize = s.cellSize;
    cfg.cellHeight = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the grid never grants an agent more
    // room or a higher step than its settings. With the defaults: 2.0 / 0.05 = 40 cells high, 0.4
    // / 0.05 = 8 of climb, 0.5 / 0.1 = 5 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cellSize * 6;
    cfg.detailSampleMaxError = cfg.cellHeight;
    const auto& v = geometry.verts;
    if (v.size() >= 3) {
        // Starts from the first vertex, since the zero default would pull the origin into the
        // bounds.
        cfg.boundsMin = cfg.boundsMax = Vector3(v[0], v[1], v[2]);
        for (std::size_t i = 3; i + 2 < v.size(); i += 3) {
            const Vector3 p(v[i], v[i + 1], v[i + 2]);
            cfg.boundsMin = glm::min(cfg.boundsMin, p);
            cfg.boundsMax = glm::max(cfg.boundsMax, p);
        }
    }
    // As Recast rounds the grid.
    cfg.width = static_cast<int>((cfg.boundsMax.x - cfg.boundsMin.x) / cfg.cellSize + 0.5f);
    // Counts cells along z, not upwards: a span of 10 units at cell size 0.1 gives 100.
    cfg.height = static_cast<int>((cfg.boundsMax.z - cfg.boundsMin.z) / cfg.cellSize + 0.5f);
    return cfg;
}

std::string CheckNavGridSize(const NavBuildConfig& cfg) {
    // Widened before multiplying, as the product of two large int sides could overflow.
    if (static_cast<long long>(cfg.width) * cfg.height <= kMaxGridCells) return {};
    return "the walkable geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
           " cells, too many for a cell size of " + std::to_string(cfg.cellSize);
}

}  // namespace engine
