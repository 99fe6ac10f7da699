// The browser build's navigation: the page's Recast/Detour module (a
// WebAssembly build of its own, loaded before main by nav_bridge_loader.js)
// builds the mesh from the same geometry and configuration as the desktop and
// answers path queries and runs the crowd, through the calls of nav_bridge.js.
// Meshes and crowds live on that side; here they are numbers.

#include <array>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/navigation/crowd_simulation.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"

extern "C" {
// Mesh: > 0 built, 0 nothing walkable, < 0 a step failed (kBuildErrors).
int gm_nav_build(const float* verts, int vertCount, const int* tris, const unsigned char* areas, int triCount,
                 const float* config);
void gm_nav_free(int mesh);
// Corners found (x, y, z each), or -1 for no path; `partial` set for a path that ends short.
int gm_nav_path(int mesh, const float* from, const float* to, const float* extents, int flags, float* corners,
                int maxCorners, int* partial);
// 1 with x, y, z and the area in `out`, 0 when nothing is within `maxDistance`.
int gm_nav_sample(int mesh, const float* point, float maxDistance, int flags, float* out);
// The polygons as triangles (x, y, z each) into `out` up to `maxFloats`; the floats they need.
int gm_nav_triangles(int mesh, float* out, int maxFloats);

int gm_crowd_create(int mesh, int capacity, float maxAgentRadius);
void gm_crowd_free(int crowd);
unsigned gm_crowd_nearest(int crowd, const float* point, const float* extents, float* out);
int gm_crowd_add(int crowd, const float* position, const float* settings);
void gm_crowd_remove(int crowd, int agent);
void gm_crowd_configure(int crowd, int agent, const float* settings);
void gm_crowd_request_move(int crowd, int agent, unsigned polygon, const float* target);
void gm_crowd_request_stop(int crowd, int agent);
void gm_crowd_move_to(int crowd, int agent, const float* position);
void gm_crowd_set_filter(int crowd, int slot, int flags);
void gm_crowd_update(int crowd, float seconds);
// Into `out`: kStateFloats floats in the order of ReadState.
void gm_crowd_state(int crowd, int agent, float* out);
}

namespace engine {

namespace {

constexpr int kMaxCorners = 256;
constexpr std::array<const char*, 8> kBuildErrors = {
    "rasterising the geometry failed", "building the walkable regions failed", "building the polygons failed",
    "more than 65534 vertices",        "packing the polygons failed",          "loading the polygons failed",
    "preparing queries failed",        "the navigation module is not loaded"};

// The configuration as the bridge reads it (nav_bridge.js, buildMesh).
std::array<float, 24> PackConfig(const NavBuildConfig& c, const NavMeshBuildSettings& s) {
    const auto f = [](int v) { return static_cast<float>(v); };
    return {c.cellSize,         c.cellHeight,           c.walkableSlopeAngle,     f(c.walkableHeight),
            f(c.walkableClimb), f(c.walkableRadius),    f(c.maxEdgeLen),          c.maxSimplificationError,
            f(c.minRegionArea), f(c.mergeRegionArea),   f(c.maxVertsPerPoly),     c.detailSampleDist,
            c.detailSampleMaxError, c.boundsMin.x,      c.boundsMin.y,            c.boundsMin.z,
            c.boundsMax.x,      c.boundsMax.y,          c.boundsMax.z,            f(c.width),
            f(c.height),        s.agentHeight,          s.agentRadius,            s.agentClimb};
}

std::array<float, 10> PackSettings(const CrowdAgentSettings& s) {
    return {s.radius,
            s.height,
            s.maxAcceleration,
            s.maxSpeed,
            s.collisionQueryRange,
            s.pathOptimizationRange,
            s.separationWeight,
            static_cast<float>(s.steering),
            static_cast<float>(s.avoidanceQuality),
            static_cast<float>(s.filter)};
}

// nav_bridge.js, agentState: position, velocity, desired velocity, target,
// target state, partial, corner count, end in sight, the corners.
constexpr int kStateFloats = 16 + kCrowdCornerCount * 3;

Vector3 At(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

// A mesh or a crowd of the bridge's, freed with its holder.
template <void (*Free)(int)>
struct BridgeId {
    int id = 0;
    explicit BridgeId(int value) : id(value) {}
    ~BridgeId() { Free(id); }
    BridgeId(const BridgeId&) = delete;
    BridgeId& operator=(const BridgeId&) = delete;
};

struct NavMesh::Detour : BridgeId<gm_nav_free> {
    using BridgeId::BridgeId;
};

NavMesh::NavMesh(Engine& engine) : engine_(engine) {
    // After the frame's scene loads, so a loaded level is walkable from its first Update.
    engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] {
        if (dirty_) Rebuild();
    });
}

NavMesh::~NavMesh() = default;

bool NavMesh::empty() const { return !detour_; }

void NavMesh::Rebuild() {
    dirty_ = false;
    ++version_;
    detour_.reset();
    const NavGeometry geometry = CollectNavGeometry(engine_, settings_);
    if (!geometry.anyWalkable || geometry.tris.empty()) return;  // nothing to walk on: every query finds no path
    const NavBuildConfig config = MakeNavBuildConfig(settings_, geometry);
    std::string error = CheckNavGridSize(config);
    if (error.empty()) {
        const auto packed = PackConfig(config, settings_);
        const int mesh = gm_nav_build(geometry.verts.data(), static_cast<int>(geometry.verts.size() / 3),
                                      geometry.tris.data(), geometry.areas.data(),
                                      static_cast<int>(geometry.areas.size()), packed.data());
        if (mesh > 0) detour_ = std::make_unique<Detour>(mesh);
        const auto failed = static_cast<std::size_t>(-mesh - 1);
        if (mesh < 0) error = failed < kBuildErrors.size() ? kBuildErrors[failed] : "the navigation module failed";
    }
    if (!error.empty())
        engine_.log().Error("NavMesh: the navigation mesh could not be built: " + error +
                            "; queries find no path until the next rebuild");
}

bool NavMesh::Path(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    EnsureBuilt();
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!detour_) return false;
    std::array<float, kMaxCorners * 3> points{};
    int partial = 0;
    const int count = gm_nav_path(detour_->id, &source.x, &target.x, &settings_.queryExtents.x,
                                  NavMaskToFlags(areaMask), points.data(), kMaxCorners, &partial);
    if (count <= 0) return false;
    for (int i = 0; i < count; ++i) path.corners.push_back(At(&points[static_cast<std::size_t>(i * 3)]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Sample(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    EnsureBuilt();
    hit = NavMeshHit{};
    if (!detour_ || !(maxDistance >= 0)) return false;
    std::array<float, 4> found{};
    if (!gm_nav_sample(detour_->id, &source.x, maxDistance, NavMaskToFlags(areaMask), found.data())) return false;
    const Vector3 point = At(found.data());
    const float distance = glm::distance(point, source);
    if (distance > maxDistance) return false;
    hit = NavMeshHit{point, distance, static_cast<int>(found[3]), true};
    return true;
}

std::vector<Vector3> NavMesh::Triangles() const {
    std::vector<Vector3> out;
    if (!detour_) return out;
    std::vector<float> floats(static_cast<std::size_t>(gm_nav_triangles(detour_->id, nullptr, 0)));
    gm_nav_triangles(detour_->id, floats.data(), static_cast<int>(floats.size()));
    for (std::size_t i = 0; i + 2 < floats.size(); i += 3) out.push_back(At(&floats[i]));
    return out;
}

// ---- CrowdSimulation --------------------------------------------------------

struct CrowdSimulation::Impl : BridgeId<gm_crowd_free> {
    using BridgeId::BridgeId;
};

CrowdSimulation::CrowdSimulation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CrowdSimulation::~CrowdSimulation() = default;

std::unique_ptr<CrowdSimulation> CrowdSimulation::Create(NavMesh& mesh, int capacity, float maxAgentRadius) {
    mesh.EnsureBuilt();
    if (!mesh.detour_) return nullptr;
    const int crowd = gm_crowd_create(mesh.detour_->id, capacity, maxAgentRadius);
    if (crowd <= 0) return nullptr;
    return std::unique_ptr<CrowdSimulation>(new CrowdSimulation(std::make_unique<Impl>(crowd)));
}

bool CrowdSimulation::NearestPoint(const Vector3& position, const Vector3& extents, Vector3& onMesh,
                                   unsigned& polygon) const {
    std::array<float, 3> nearest{};
    const unsigned ref = gm_crowd_nearest(impl_->id, &position.x, &extents.x, nearest.data());
    if (!ref) return false;
    onMesh = At(nearest.data());
    polygon = ref;
    return true;
}

int CrowdSimulation::Add(const Vector3& position, const CrowdAgentSettings& settings) {
    return gm_crowd_add(impl_->id, &position.x, PackSettings(settings).data());
}

void CrowdSimulation::Remove(int agent) { gm_crowd_remove(impl_->id, agent); }

void CrowdSimulation::Configure(int agent, const CrowdAgentSettings& settings) {
    gm_crowd_configure(impl_->id, agent, PackSettings(settings).data());
}

void CrowdSimulation::RequestMove(int agent, unsigned polygon, const Vector3& target) {
    gm_crowd_request_move(impl_->id, agent, polygon, &target.x);
}

void CrowdSimulation::RequestStop(int agent) { gm_crowd_request_stop(impl_->id, agent); }

void CrowdSimulation::MoveTo(int agent, const Vector3& position) { gm_crowd_move_to(impl_->id, agent, &position.x); }

void CrowdSimulation::SetFilter(int slot, unsigned short includeFlags) {
    gm_crowd_set_filter(impl_->id, slot, includeFlags);
}

void CrowdSimulation::Update(float seconds) { gm_crowd_update(impl_->id, seconds); }

CrowdAgentState CrowdSimulation::State(int agent) const {
    std::array<float, kStateFloats> f{};
    gm_crowd_state(impl_->id, agent, f.data());
    CrowdAgentState s;
    s.position = At(&f[0]);
    s.velocity = At(&f[3]);
    s.desiredVelocity = At(&f[6]);
    s.target = At(&f[9]);
    s.targetState = static_cast<CrowdTarget>(static_cast<int>(f[12]));
    s.partial = f[13] != 0;
    s.cornerCount = static_cast<int>(f[14]);
    s.endInSight = f[15] != 0;
    for (int i = 0; i < s.cornerCount; ++i) s.corners[static_cast<std::size_t>(i)] = At(&f[16 + i * 3]);
    return s;
}

}  // namespace engine
