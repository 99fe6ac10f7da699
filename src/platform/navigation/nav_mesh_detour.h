#pragma once
// The built mesh of the native build, which its crowd walks (crowd_simulation.cpp).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>

#include "platform/navigation/nav_mesh.h"

namespace engine {

struct DetourFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct DetourMesh {
    std::unique_ptr<dtNavMesh, DetourFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourFree> query;
};

struct NavMesh::Detour : DetourMesh {};

}  // namespace engine
