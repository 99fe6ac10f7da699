/*
 * Builds the navigation mesh with Recast and answers path and nearest-point queries on it with
 * Detour. Rebuild collects the surface geometry and passes it through BuildDetour: triangles
 * become walkable cells, cells become polygons, and the polygons are packed into a Detour mesh
 * with its query object. Path and Sample call EnsureBuilt before they look at that mesh, and find
 * nothing when there is none. The area numbers tie both halves together, because the build gives
 * each polygon one flag bit and the queries filter on those bits.
 */
#include "platform/navigation/nav_mesh_detour.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <array>

#include "platform/core/log.h"
#include "platform/navigation/nav_geometry.h"

namespace engine {

namespace {

// A longer route is cut here; its last polygon is then not the target's, so Path reports it as
// partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Size of the query's node pool. A search that uses it up yields the best route found so far,
// which can also end as a partial path.
constexpr int kMaxSearchNodes = 4096;

// The free function is a template argument, so the deleter holds no state and the early returns in
// the build steps release Recast's objects through its own allocator.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

using HeightfieldPtr = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactPtr = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContoursPtr = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMeshPtr = RecastPtr<rcPolyMesh, rcFreePolyMesh>;
using DetailPtr = RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Fields not copied stay zero, among them tile and border size: the mesh is built as a single
// tile.
rcConfig ToRecast(const NavBuildConfig& c) {
    rcConfig cfg{};
    cfg.cs = c.cellSize;
    cfg.ch = c.cellHeight;
    cfg.walkableSlopeAngle = c.walkableSlopeAngle;
    cfg.walkableHeight = c.walkableHeight;
    cfg.walkableClimb = c.walkableClimb;
    cfg.walkableRadius = c.walkableRadius;
    cfg.maxEdgeLen = c.maxEdgeLen;
    cfg.maxSimplificationError = c.maxSimplificationError;
    cfg.minRegionArea = c.minRegionArea;
    cfg.mergeRegionArea = c.mergeRegionArea;
    cfg.maxVertsPerPoly = c.maxVertsPerPoly;
    cfg.detailSampleDist = c.detailSampleDist;
    cfg.detailSampleMaxError = c.detailSampleMaxError;
    // Reads three floats from the address of x, so Vector3 must store x, y and z contiguously.
    rcVcopy(cfg.bmin, &c.boundsMin.x);
    rcVcopy(cfg.bmax, &c.boundsMax.x);
    cfg.width = c.width;
    cfg.height = c.height;
    return cfg;
}

// Rasterises the geometry and keeps the cells an agent can stand in.
CompactPtr BuildWalkableCells(rcContext& ctx, const rcConfig& cfg, const NavGeometry& geometry, std::string& error) {
    // Needed only until the compact cells are made from it, so it is freed on return.
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, geometry.verts.data(), static_cast<int>(geometry.verts.size() / 3),
                              geometry.tris.data(), geometry.areas.data(), static_cast<int>(geometry.areas.size()),
                              *solid, cfg.walkableClimb)) {
        error = "rasterising the geometry failed";
        return nullptr;
    }
    // Has to run first: it makes low obstacles walkable again when they are within the climb
    // height of a walkable span below, while the next two filters only take walkability away. Run
    // later, it could restore ledges or low spots they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    CompactPtr compact(rcAllocCompactHeightfield());
    // The chain runs left to right and stops at the first failure. Erosion comes before the
    // distance field and regions because it pulls the walkable area back from walls and edges by
    // the agent's radius (5 cells by default), which lets a path treat the agent as a point.
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building the walkable regions failed";
        return nullptr;
    }
    return compact;
}

struct Polygons {
    PolyMeshPtr polys;
    DetailPtr detail;
};

// Traces the region outlines, splits them into convex polygons, then adds height detail sampled
// from the same cells. The contours are an intermediate result; the two meshes in `out` are handed
// on to PackPolygons.
bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& cells, Polygons& out,
                   std::string& error) {
    ContoursPtr contours(rcAllocContourSet());
    out.polys.reset(rcAllocPolyMesh());
    out.detail.reset(rcAllocPolyMeshDetail());
    if (!contours || !out.polys || !out.detail ||
        !rcBuildContours(&ctx, cells, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.polys) ||
        !rcBuildPolyMeshDetail(&ctx, *out.polys, cells, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *out.detail)) {
        error = "building the polygons failed";
        return false;
    }
    // Vertex indices are 16 bits wide with 0xffff reserved, so 65534 vertices pass and 65535 are
    // refused.
    if (out.polys->nverts >= 0xffff) {
        error = "more than 65534 vertices";
        return false;
    }
    // Back to the authored area; one flag bit per area for the query filters.
    for (int i = 0; i < out.polys->npolys; ++i) {
        // Undoes the shift made in AddSurface: Recast area 3 is authored area 2 and gets flag 1 <<
        // 2 = 4, the bit a query mask of 4 includes. Polygons arise from walkable cells alone, so
        // the area is at least 1 and the shift is never negative.
        const int area = out.polys->areas[i] - 1;
        out.polys->areas[i] = static_cast<unsigned char>(area);
        out.polys->flags[i] = static_cast<unsigned short>(1u << area);
    }
    return true;
}

// Packs the polygons for Detour. False without an error when the walkable
// faces are all too small for the agent.
bool PackPolygons(const Polygons& p, const rcConfig& cfg, const NavMeshBuildSettings& s, DetourMesh& out,
                  std::string& error) {
    if (p.polys->npolys == 0) return false;
    dtNavMeshCreateParams params{};
    params.verts = p.polys->verts;
    params.vertCount = p.polys->nverts;
    params.polys = p.polys->polys;
    params.polyAreas = p.polys->areas;
    params.polyFlags = p.polys->flags;
    params.polyCount = p.polys->npolys;
    params.nvp = p.polys->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    // Detour takes the agent's size in world units, unlike the cell counts given to Recast.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, p.polys->bmin);
    rcVcopy(params.bmax, p.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "packing the polygons failed";
        return false;
    }
    out.mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds; until then it has to be
    // freed here.
    if (!out.mesh || dtStatusFailed(out.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "loading the polygons failed";
        return false;
    }
    out.query.reset(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, so the two must be kept and replaced together.
    if (!out.query || dtStatusFailed(out.query->init(out.mesh.get(), kMaxSearchNodes))) {
        error = "preparing queries failed";
        return false;
    }
    return true;
}

// False with `error` set on a failure; false without one when nothing is walkable.
bool BuildDetour(const NavGeometry& geometry, const NavMeshBuildSettings& s, DetourMesh& out, std::string& error) {
    const NavBuildConfig config = MakeNavBuildConfig(s, geometry);
    error = CheckNavGridSize(config);
    if (!error.empty()) return false;
    const rcConfig cfg = ToRecast(config);
    // False turns off Recast's logging and timers; failures are reported through `error`.
    rcContext ctx(false);
    CompactPtr cells = BuildWalkableCells(ctx, cfg, geometry, error);
    Polygons polygons;
    if (!cells || !BuildPolygons(ctx, cfg, *cells, polygons, error)) return false;
    return PackPolygons(polygons, cfg, s, out, error);
}

}  // namespace

// ---- NavMesh ----------------------------------------------------------------

NavMesh::NavMesh(Engine& engine) : engine_(engine) {
    // After the frame's scene loads, so a loaded level is walkable from its first Update.
    engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] {
        if (dirty_) Rebuild();
    });
}

// Defined here, where Detour is a complete type that unique_ptr can delete.
NavMesh::~NavMesh() = default;

// True before the first build, and after one that failed or found nothing walkable.
bool NavMesh::empty() const { return !detour_; }

void NavMesh::Rebuild() {
    // Cleared before building, so a failed build is not repeated every frame but waits for the
    // next change. The version rises on failure too, since the old mesh is gone either way.
    dirty_ = false;
    ++version_;
    detour_.reset();
    const NavGeometry geometry = CollectNavGeometry(engine_, settings_);
    if (!geometry.anyWalkable || geometry.tris.empty()) return;  // nothing to walk on: every query finds no path
    std::string error;
    auto built = std::make_unique<Detour>();
    // Built aside and moved in only on success, so queries never see a half-made mesh.
    if (BuildDetour(geometry, settings_, *built, error)) detour_ = std::move(built);
    if (!error.empty())
        engine_.log().Error("NavMesh: the navigation mesh could not be built: " + error +
                            "; queries find no path until the next rebuild");
}

// Snaps both ends to the mesh, finds the corridor of polygons between them, then pulls it tight
// into corner points. The path is emptied first, so every failing return leaves no corners and
// PathInvalid.
bool NavMesh::Path(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    EnsureBuilt();
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!detour_) return false;
    dtNavMeshQuery& q = *detour_->query;
    dtQueryFilter filter;
    // AllAreas (-1) becomes 0xffff, which includes all 16 areas.
    filter.setIncludeFlags(NavMaskToFlags(areaMask));
    filter.setExcludeFlags(0);
    const float* extents = &settings_.queryExtents.x;

    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Finding no polygon within the extents is not an error status, so the reference is tested as
    // well.
    if (dtStatusFailed(q.findNearestPoly(&source.x, extents, &filter, &startRef, start)) || !startRef) return false;
    if (dtStatusFailed(q.findNearestPoly(&target.x, extents, &filter, &endRef, end)) || !endRef) return false;

    std::array<dtPolyRef, kMaxPathPolys> corridor{};
    int corridorSize = 0;
    const dtStatus found = q.findPath(startRef, endRef, start, end, &filter, corridor.data(), &corridorSize,
                                      kMaxPathPolys);
    if (dtStatusFailed(found) || corridorSize == 0) return false;
    // findPath also succeeds when the target is out of reach, ending at the closest polygon it got
    // to; comparing the last polygon tells the cases apart.
    const bool partial = corridor[static_cast<std::size_t>(corridorSize - 1)] != endRef;
    if (partial) {
        // End at the point of the last reachable polygon nearest the target.
        float closest[3];
        if (dtStatusFailed(q.closestPointOnPoly(corridor[static_cast<std::size_t>(corridorSize - 1)], end, closest,
                                                nullptr)))
            return false;
        dtVcopy(end, closest);
    }

    std::array<float, kMaxCorners * 3> points{};
    int count = 0;
    if (dtStatusFailed(q.findStraightPath(start, end, corridor.data(), corridorSize, points.data(), nullptr, nullptr,
                                          &count, kMaxCorners)) ||
        count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i * 3);
        path.corners.emplace_back(points[k], points[k + 1], points[k + 2]);
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Sample(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    EnsureBuilt();
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with negative distances.
    if (!detour_ || !(maxDistance >= 0)) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(NavMaskToFlags(areaMask));
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(detour_->query->findNearestPoly(&source.x, extents, &filter, &ref, nearest)) || !ref)
        return false;
    const Vector3 point(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::distance(point, source);
    // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point
    // offset by 0.9 in x and z is in the box but about 1.27 away.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    detour_->mesh->getPolyArea(ref, &area);
    hit = NavMeshHit{point, distance, area, true};
    return true;
}

// Returns the mesh as it stands without rebuilding it first, so it may be out of date or empty.
std::vector<Vector3> NavMesh::Triangles() const {
    std::vector<Vector3> out;
    if (!detour_) return out;
    const dtNavMesh& mesh = *detour_->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // A tile slot that holds no data has no header.
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const auto vertex = [&](int i) {
                const float* v = &tile->verts[poly.verts[i] * 3];
                return Vector3(v[0], v[1], v[2]);
            };
            // Fans each convex polygon from its first vertex: a quad gives 0, 1, 2 and 0, 2, 3.
            for (int i = 2; i < poly.vertCount; ++i) out.insert(out.end(), {vertex(0), vertex(i - 1), vertex(i)});
        }
    }
    return out;
}

}  // namespace engine
