// The navigation mesh: built from the surfaces of the loaded scenes, path
// queries around obstacles, partial paths to islands, none off the mesh, and
// rebuilds when surfaces come and go; the triangles built. Agents walking it: round an obstacle to
// a destination, stopping short of it, keeping apart, warping, the position
// and rotation switches; meshes read from OBJ files.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_renderer.h"

namespace engine::testing {
namespace {

// Checks the navigation mesh and the agents that walk on it, using a floor, a wall that forces a
// detour and an island out of reach. The constructor lays these surfaces before each test, and the
// mesh is built from them when a query needs it or at the end of a frame. The first group of tests
// calls the mesh directly for paths, nearest points and triangles. The second derives its fixture
// from the first and steps agents frame by frame over the same ground.
class NavigationTest : public EngineTest {
protected:
    // A 20 x 10 floor around the origin, a wall across its middle (x -1..1,
    // z -3..3) and a 10 x 10 island at x = 20 that no walk reaches.
    NavigationTest() {
        // The floor and the wall are kept because a test switches them off later. The island
        // covers x 15 to 25 and the floor ends at x 10, which leaves a gap of 5 units.
        floor = &Surface("Floor", PrimitiveShape::Plane, {0, 0, 0}, {2, 1, 1}, true);
        wall = &Surface("Wall", PrimitiveShape::Box, {0, 0.5f, 0}, {2, 1, 6}, false);
        Surface("Island", PrimitiveShape::Plane, {20, 0, 0}, {1, 1, 1}, true);
    }

    Object& Surface(const std::string& name, PrimitiveShape shape, Vector3 position, Vector3 scale, bool walkable) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        // The surface takes its shape from this renderer; without one it is reported and left out
        // of the mesh.
        o.AddComponent<MeshRenderer>().mesh = shape;
        o.AddComponent<NavMeshSurface>().walkable = walkable;
        return o;
    }

    // Adds up the straight pieces between neighbouring corners. Starting at 1 makes a path with no
    // corners or a single one come out as 0.
    static float Length(const NavMeshPath& path) {
        float length = 0;
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            length += glm::distance(path.corners[i - 1], path.corners[i]);
        return length;
    }

    NavMesh& mesh() { return NavMesh::Of(engine()); }

    Object* floor = nullptr;
    Object* wall = nullptr;
};

TEST_F(NavigationTest, CompletePathGoesAroundTheWall) {
    NavMeshPath path;
    // Neither a frame nor EnsureBuilt comes first, so the query itself has to build the mesh.
    ASSERT_TRUE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Three corners are the start, at least one turn and the end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -6, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 6, 0.01f);
    // Every turn keeps the agent's radius clear of the wall's end.
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) {
        const Vector3& c = path.corners[i];
        // The wall ends at z 3 and the agent's radius is 0.5; asking for 0.4 leaves 0.1 for the
        // coarseness of the mesh.
        EXPECT_GT(std::abs(c.z), 3.0f + 0.4f) << i;
        EXPECT_NEAR(c.y, 0, 0.2f);
    }
    // The straight line is 12 units. Turning at about x ±1.5, z 3.5 gives 5.7 + 3 + 5.7 = 14.4,
    // just over the bound.
    EXPECT_GT(Length(path), 12.0f + 2.0f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(NavigationTest, QueriesThatReachPartlyOrNotAtAll) {
    // The mask has one bit per area, so ~1 clears area 0 and leaves these surfaces with nothing to
    // walk on. A partial path still counts as found; only an invalid one returns false.
    const struct {
        const char* what;
        Vector3 from, to;
        int areaMask;
        bool found;
        NavMeshPathStatus status;
    } cases[] = {
        {"same side", {-6, 0, 2}, {-3, 0, -2}, NavMesh::AllAreas, true, NavMeshPathStatus::PathComplete},
        {"to the island", {-6, 0, 0}, {20, 0, 0}, NavMesh::AllAreas, true, NavMeshPathStatus::PathPartial},
        {"target far off the mesh", {-6, 0, 0}, {0, 0, 50}, NavMesh::AllAreas, false, NavMeshPathStatus::PathInvalid},
        {"start far off the mesh", {0, 30, 0}, {6, 0, 0}, NavMesh::AllAreas, false, NavMeshPathStatus::PathInvalid},
        {"start inside the wall", {0, 0.5f, 0}, {6, 0, 0}, NavMesh::AllAreas, false, NavMeshPathStatus::PathInvalid},
        {"area 0 left out of the mask", {-6, 0, 0}, {6, 0, 0}, ~1, false, NavMeshPathStatus::PathInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        path.corners = {{9, 9, 9}};  // a previous answer never leaks into this one
        EXPECT_EQ(mesh().Path(c.from, c.to, c.areaMask, path), c.found);
        EXPECT_EQ(path.status, c.status);
        // The corner put in beforehand must be gone when nothing is found, so a failed query has
        // to clear the list.
        EXPECT_EQ(path.corners.empty(), !c.found);
        // The floor's edge is at x 10 and the agent's margin takes about 0.5 off it, so the path
        // should end near 9.5.
        if (c.status == NavMeshPathStatus::PathPartial) {
            // Ends at the floor's edge nearest the island, not on the island.
            EXPECT_GT(path.corners.back().x, 8.5f);
            EXPECT_LT(path.corners.back().x, 10.0f);
        }
    }
}

TEST_F(NavigationTest, RebuildsWhenSurfacesComeAndGo) {
    NavMeshPath path;
    ASSERT_TRUE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_GE(path.corners.size(), 3u);
    const auto built = mesh().version();

    wall->SetActive(false);
    Frames(1);  // rebuilt at the end of the frame
    EXPECT_GT(mesh().version(), built);
    ASSERT_TRUE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    // With the wall gone the way is straight, leaving just the start and the end.
    EXPECT_EQ(path.corners.size(), 2u);

    floor->SetActive(false);
    // No frame runs after the floor is switched off, so the query must notice the change by
    // itself. The island begins at x 15, too far from either point to stand in for the floor.
    EXPECT_FALSE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavigationTest, SurfacesThatCannotTakePartAreReportedAndLeftOut) {
    Make("Marker").AddComponent<NavMeshSurface>();
    Object& odd = Surface("Odd", PrimitiveShape::Plane, {0, 0, 20}, {1, 1, 1}, true);
    // Areas run from 0 to 15, so 16 is the first value refused.
    odd.GetComponent<NavMeshSurface>()->area = 16;
    NavMeshPath path;
    EXPECT_TRUE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    // The odd surface would have covered z 15 to 25. Without it the target is 15 units from the
    // floor's edge, and the query fails instead of returning a partial path.
    EXPECT_FALSE(mesh().Path({-6, 0, 0}, {0, 0, 20}, NavMesh::AllAreas, path));
    const auto errors = Errors();
    // Two queries have run but there is one message per bad surface, so the reports belong to the
    // build and are not repeated by each query.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "NavMesh: NavMeshSurface on 'Marker' has no MeshRenderer to take its shape from; left out");
    EXPECT_EQ(errors[1], "NavMesh: NavMeshSurface on 'Odd': area 16 is outside 0..15; left out");
}

TEST_F(NavigationTest, AFailedBuildIsReportedAndFindsNoPathUntilTheNextBuild) {
    NavMeshBuildSettings fine;
    // At this size the floor's 10-unit depth alone takes 10,000 cells.
    fine.cellSize = 0.001f;  // far too many cells for a 30-unit span
    mesh().SetSettings(fine);
    NavMeshPath path;
    EXPECT_FALSE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_TRUE(mesh().empty());
    ASSERT_EQ(Errors().size(), 1u);
    // A position of 0 from rfind means the message starts with this text; the measurements after
    // it are left unchecked. Reading the errors a second time works because the first read does
    // not clear them.
    EXPECT_EQ(Errors()[0].rfind("NavMesh: the navigation mesh could not be built: the walkable geometry spans ", 0), 0u)
        << Errors()[0];

    // New settings are enough to make the next query build again, with no frame in between.
    mesh().SetSettings(NavMeshBuildSettings{});
    EXPECT_TRUE(mesh().Path({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(NavigationTest, SamplePositionFindsTheClosestPointOnTheMesh) {
    NavMeshHit hit;
    // The point is 1.5 above the floor, inside the search distance of 2; the later one at height 5
    // is outside it.
    ASSERT_TRUE(mesh().Sample({-6, 1.5f, 0}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    EXPECT_NEAR(hit.position.x, -6, 0.01f);
    EXPECT_FALSE(mesh().Sample({-6, 5, 0}, hit, 2.0f, NavMesh::AllAreas));
    // The same hit was filled by the successful call above, so a miss has to reset its flag.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavigationTest, TrianglesCoverTheFloorsButTheWallAndTheAgentsMargin) {
    mesh().EnsureBuilt();
    const std::vector<Vector3> triangles = mesh().Triangles();
    ASSERT_FALSE(triangles.empty());
    // The vertices come as a flat list, three in a row for each triangle.
    ASSERT_EQ(triangles.size() % 3, 0u);
    // The sum should come near 171 + 81 - 21 = 231; the tolerance of 12 accepts 219 to 243.
    float area = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 centre = (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0f;
        EXPECT_NEAR(centre.y, 0, 0.2f);
        EXPECT_FALSE(std::abs(centre.x) < 1.4f && std::abs(centre.z) < 3.4f) << "inside the wall's margin";
        // The cross product of two sides is twice the triangle's area: sides of 2 and 3 at a right
        // angle give 6, halved to 3.
        area += 0.5f * Magnitude(glm::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]));
    }
    // 19 x 9 of the floor and 9 x 9 of the island, less the wall and its margin (3 x 7).
    EXPECT_NEAR(area, 19 * 9 + 9 * 9 - 3 * 7, 12.0f);
}

// Seconds per frame, so 50 frames make one second of walking.
constexpr float kStep = 0.02f;

// Agents on the same floor; the wall stands across its middle, the island out of reach.
class NavigationAgentTest : public NavigationTest {
protected:
    // The object is placed before the agent is added, so the agent starts out where the test wants
    // it.
    NavMeshAgent& Agent(const std::string& name, Vector3 at) {
        Object& o = Make(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }

    // Steps until `done` holds or `seconds` pass; the seconds it took, or infinity.
    template <class F>
    float WalkUntil(F done, float seconds) {
        // Time is counted in simulated steps, not real time, so a slow machine does not change the
        // result.
        for (float t = 0; t < seconds; t += kStep) {
            Frames(1, kStep);
            if (done()) return t + kStep;
        }
        return kInfinity;
    }
};

TEST_F(NavigationAgentTest, WalksRoundTheWallAndStopsAtTheStoppingDistance) {
    NavMeshAgent& agent = Agent("Walker", {-6, 0, 0});
    agent.stoppingDistance = 1;
    agent.speed = 3;
    Frames(1, kStep);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({6, 0, 0}));
    EXPECT_TRUE(agent.pathPending());

    float widest = 0;
    const float took = WalkUntil(
        [&] {
            const Vector3 p = agent.transform().position();
            // Tracks how far to the side the agent is while passing the wall. A route through the
            // wall would keep this below 3, where the wall ends.
            if (std::abs(p.x) < 1.3f) widest = std::max(widest, std::abs(p.z));
            EXPECT_LE(Magnitude(agent.velocity()), agent.speed + 1e-3f);
            // Having a path is asked first, so an agent still waiting for one is not taken as
            // arrived. The speed must be exactly 0, which tells standing still from merely being
            // close.
            return agent.hasPath() && agent.remainingDistance() <= agent.stoppingDistance &&
                   Magnitude(agent.velocity()) == 0;
        },
        20);
    // At full speed 15 units take 5 seconds, so 12 leaves room for turning and slowing down. A
    // timeout returns infinity and fails here too.
    ASSERT_LT(took, 12.0f) << "the walk round the wall is about 15 units at 3 a second";
    EXPECT_GT(widest, 3.2f) << "it went round the wall's end, not through it";
    EXPECT_NEAR(Distance(agent.transform().position(), {6, 0, 0}), 1, 0.35f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent.pathPending());

    // A destination moved away sets it walking again.
    agent.SetDestination({8, 0, 3});
    EXPECT_LT(WalkUntil([&] { return Distance(agent.transform().position(), {8, 0, 3}) < 1.3f; }, 5), 5.0f);
}

TEST_F(NavigationAgentTest, AgentsWalkingTowardsEachOtherKeepApart) {
    NavMeshAgent& a = Agent("A", {-9, 0, -4});
    NavMeshAgent& b = Agent("B", {-3, 0, -4});
    Frames(1, kStep);
    // Each agent is sent to the other's starting point, so they meet head-on along z -4.
    a.SetDestination({-3, 0, -4});
    b.SetDestination({-9, 0, -4});
    float closest = kInfinity;
    WalkUntil(
        [&] {
            closest = std::min(closest, Distance(a.transform().position(), b.transform().position()));
            return false;
        },
        6);
    // Touching circles would be 1.0 apart, so up to 0.2 of overlap is accepted while they pass.
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 pass each other";
    EXPECT_LT(Distance(a.transform().position(), {-3, 0, -4}), 0.5f);
    EXPECT_LT(Distance(b.transform().position(), {-9, 0, -4}), 0.5f);
}

TEST_F(NavigationAgentTest, SwitchesWarpAndDestinationsOffTheMesh) {
    NavMeshAgent& agent = Agent("Walker", {-6, 0, 0});
    // With both switches off the simulated position goes on changing while the transform stays
    // put, which is why nextPosition is read below.
    agent.updatePosition = false;
    agent.updateRotation = false;
    Frames(1, kStep);
    agent.SetDestination({-6, 0, 4});
    Frames(25, kStep);
    EXPECT_GT(agent.nextPosition().z, 0.5f) << "it walks on its own";
    EXPECT_EQ(agent.transform().position(), Vector3(-6, 0, 0)) << "without moving its object";
    EXPECT_EQ(agent.transform().rotation(), Quaternion(1, 0, 0, 0));

    agent.updatePosition = agent.updateRotation = true;
    EXPECT_TRUE(agent.Warp({6, 0, 2}));
    // This is read before another frame runs, so the warp has to move the object at once.
    EXPECT_NEAR(Distance(agent.transform().position(), {6, 0, 2}), 0, 0.05f);
    Frames(10, kStep);
    EXPECT_GT(Distance(agent.transform().position(), {6, 0, 2}), 0.1f) << "it keeps its destination after a warp";
    EXPECT_GT(Angle(agent.transform().forward(), Vector3(1, 0, 0)), 30.0f) << "and turns towards where it walks";

    EXPECT_FALSE(agent.Warp({40, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
    Frames(2, kStep);
    // The earlier destination was valid, so this shows that the refused one replaced it and left
    // no path behind.
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavigationAgentTest, TheMeshIsBuiltFromMeshFilesToo) {
    std::string error;
    // A 4 x 4 square at x = 30 given as a file mesh: walkable only through it.
    auto square = ParseObj("v 28 0 -2\nv 32 0 -2\nv 32 0 2\nv 28 0 2\nf 1 4 3 2\n", "square.obj", error);
    ASSERT_TRUE(square) << error;
    Object& o = Make("Square");
    o.AddComponent<MeshRenderer>().meshFile = square;
    o.AddComponent<NavMeshSurface>();
    NavMeshHit hit;
    // The floor ends at x 10 and the island at x 25, so a hit within 0.2 of x 30 can only come
    // from the file's square.
    EXPECT_TRUE(NavMesh::Of(engine()).Sample({30, 0, 0}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine::testing
