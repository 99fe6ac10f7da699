// Navigation agents: walking round an obstacle to a destination, stopping
// short of it, keeping apart, warping, the position and rotation switches,
// and meshes read from OBJ files.

#include <cmath>
#include <string>

#include "engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/mesh_file.h"
#include "platform/render/mesh_renderer.h"

namespace engine::testing {
namespace {

// Walks navigation agents over a small floor split by a wall, 0.02 seconds of game time per frame,
// and checks where they end up. The fixture's constructor lays the surfaces before each test body
// runs, and Agent adds the walkers. A test runs one frame to settle an agent on the mesh, gives it
// a destination, then advances through Frames or WalkUntil. What is checked is the agent's own
// path state, its object's transform, or both.
constexpr float kStep = 0.02f;

class NavigationAgentTest : public EngineTest {
protected:
    // A 20 x 10 floor with a wall across its middle (x -1..1, z -3..3).
    NavigationAgentTest() {
        // A plane measures 10 x 10 before scaling, so a scale of 2 gives the 20-unit length. The
        // box is a unit cube, so its scale is its size, and a centre at y 0.5 stands it on the
        // floor.
        Surface("Floor", PrimitiveShape::Plane, {0, 0, 0}, {2, 1, 1}, true);
        Surface("Wall", PrimitiveShape::Box, {0, 0.5f, 0}, {2, 1, 6}, false);
    }

    Object& Surface(const std::string& name, PrimitiveShape shape, Vector3 position, Vector3 scale, bool walkable) {
        Object& o = Make(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        o.AddComponent<MeshRenderer>().mesh = shape;
        o.AddComponent<NavMeshSurface>().walkable = walkable;
        return o;
    }

    NavMeshAgent& Agent(const std::string& name, Vector3 at) {
        Object& o = Make(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }

    // Steps until `done` holds or `seconds` pass; the seconds it took, or infinity.
    template <class F>
    float WalkUntil(F done, float seconds) {
        // The condition is tested after each frame, never before the first. On a timeout the
        // infinite result fails whatever upper bound the caller compares it with.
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
    // No frame has run since the request, so the path is still expected to be outstanding.
    EXPECT_TRUE(agent.pathPending());

    float widest = 0;
    const float took = WalkUntil(
        [&] {
            const Vector3 p = agent.transform().position();
            // Only positions beside the wall count: it reaches x 1, and 1.3 adds a little on each
            // side.
            if (std::abs(p.x) < 1.3f) widest = std::max(widest, std::abs(p.z));
            EXPECT_LE(Magnitude(agent.velocity()), agent.speed + 1e-3f);
            return agent.hasPath() && agent.remainingDistance() <= agent.stoppingDistance &&
                   Magnitude(agent.velocity()) == 0;
        },
        20);
    ASSERT_LT(took, 12.0f) << "the walk round the wall is about 15 units at 3 a second";
    EXPECT_GT(widest, 3.2f) << "it went round the wall's end, not through it";
    EXPECT_NEAR(Distance(agent.transform().position(), {6, 0, 0}), 1, 0.35f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent.pathPending());

    // A destination moved away sets it walking again.
    agent.SetDestination({8, 0, 3});
    // The stopping distance is still 1, so the agent halts about one unit short and a bound below
    // 1 would not be met.
    EXPECT_LT(WalkUntil([&] { return Distance(agent.transform().position(), {8, 0, 3}) < 1.3f; }, 5), 5.0f);
}

TEST_F(NavigationAgentTest, AgentsWalkingTowardsEachOtherKeepApart) {
    NavMeshAgent& a = Agent("A", {-9, 0, -4});
    NavMeshAgent& b = Agent("B", {-3, 0, -4});
    Frames(1, kStep);
    a.SetDestination({-3, 0, -4});
    b.SetDestination({-9, 0, -4});
    float closest = kInfinity;
    // The condition never holds, so this runs the full six seconds while recording the smallest
    // gap.
    WalkUntil(
        [&] {
            closest = std::min(closest, Distance(a.transform().position(), b.transform().position()));
            return false;
        },
        6);
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 pass each other";
    EXPECT_LT(Distance(a.transform().position(), {-3, 0, -4}), 0.5f);
    EXPECT_LT(Distance(b.transform().position(), {-9, 0, -4}), 0.5f);
}

TEST_F(NavigationAgentTest, SwitchesWarpAndDestinationsOffTheMesh) {
    NavMeshAgent& agent = Agent("Walker", {-6, 0, 0});
    agent.updatePosition = false;
    agent.updateRotation = false;
    Frames(1, kStep);
    agent.SetDestination({-6, 0, 4});
    // 25 frames of 0.02 make half a second of walking.
    Frames(25, kStep);
    EXPECT_GT(agent.nextPosition().z, 0.5f) << "it walks on its own";
    EXPECT_EQ(agent.transform().position(), Vector3(-6, 0, 0)) << "without moving its object";
    EXPECT_EQ(agent.transform().rotation(), Quaternion(1, 0, 0, 0));

    agent.updatePosition = agent.updateRotation = true;
    EXPECT_TRUE(agent.Warp({6, 0, 2}));
    EXPECT_NEAR(Distance(agent.transform().position(), {6, 0, 2}), 0, 0.05f);
    Frames(10, kStep);
    EXPECT_GT(Distance(agent.transform().position(), {6, 0, 2}), 0.1f) << "it keeps its destination after a warp";
    EXPECT_GT(Angle(agent.transform().forward(), Vector3(1, 0, 0)), 30.0f) << "and turns towards where it walks";

    // The floor ends at x 10, so x 40 has no mesh near it. The refused destination also has to end
    // the path the agent was following.
    EXPECT_FALSE(agent.Warp({40, 0, 0}));
    EXPECT_FALSE(agent.SetDestination({40, 0, 0}));
    Frames(2, kStep);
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
    // Walkable is not set here, so the test also relies on its default.
    o.AddComponent<NavMeshSurface>();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Of(engine()).Sample({30, 0, 0}, hit, 0.2f, NavMesh::AllAreas));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine::testing
