#pragma once
// What the navigation mesh is built from, the same in every build: the
// triangles of the loaded scenes' NavMeshSurface objects and the Recast
// configuration derived from the build settings.

#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh.h"

namespace engine {

// Detour's polygon flags are 16 bits wide: one bit per area.
constexpr int kNavAreaCount = 16;

// World triangles with one Recast area each (0: blocks, 1..16: area + 1).
struct NavGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    bool anyWalkable = false;
};

// Recast's build parameters, cells and spans derived from the settings.
struct NavBuildConfig {
    float cellSize = 0, cellHeight = 0, walkableSlopeAngle = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
    int maxEdgeLen = 0;
    float maxSimplificationError = 0;
    int minRegionArea = 0, mergeRegionArea = 0, maxVertsPerPoly = 0;
    float detailSampleDist = 0, detailSampleMaxError = 0;
    Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    int width = 0, height = 0;  // of the grid, in cells
};

// The triangles of every live surface; surfaces that cannot take part are
// reported (naming their object) and left out.
NavGeometry CollectNavGeometry(Engine& engine, const NavMeshBuildSettings& settings);

NavBuildConfig MakeNavBuildConfig(const NavMeshBuildSettings& settings, const NavGeometry& geometry);

// Empty when the grid is small enough to build, else why not.
std::string CheckNavGridSize(const NavBuildConfig& config);

// Area mask to the Detour polygon flags it includes.
inline unsigned short NavMaskToFlags(int areaMask) {
    return static_cast<unsigned short>(areaMask & ((1 << kNavAreaCount) - 1));
}

}  // namespace engine
