// The NPC controller: following the agent to the player round the furniture,
// the reached-target rule, the agent kept on the character, targets that
// cannot be reached.

#include <gtest/gtest.h>

#include <cmath>

#include "character_fixture.h"
#include "platform/math/mathf.h"

namespace character_testing {
namespace {

// The controller, the agent and physics are run together in frames of 0.02 s, and the outcome is
// read from ReachDestination, the character's position and its forwardAmount. Finding the player
// and planning a path happen while frames run, so a test must step after spawning a character or
// moving its target before it reads a result. Where a pending path is the point, the check comes
// before the next frame.
class AIControllerTest : public CharacterTest {};

TEST_F(AIControllerTest, WalksRoundTheTableToThePlayerAndIdlesWithinTheStoppingDistance) {
    BuildNpcLevel();
    // The table stands at z = 4, halfway along the straight line from the customer at z = 0 to the
    // player at z = 8, so a detour is forced.
    gm->Player->transform().SetPosition({0, 0, 8});
    Npc npc = MakeNpc("Customer", {0, 0, 0});
    Frames(2, kStep);
    ASSERT_EQ(npc.ai->target.get(), &gm->Player->transform()) << "FindPlayer took the GameManager's player";
    EXPECT_EQ(&npc.agent->transform().parent()->gameObject(), npc.root);
    EXPECT_FALSE(npc.agent->updateRotation);

    float nearestTableCentre = kInfinity;
    // StepUntil calls this after every frame, so it also samples the closest pass by the table and
    // the gap to the agent along the whole walk.
    const float took = StepUntil(
        [&] {
            const Vector3 p = npc.position();
            // The height is dropped to measure on the floor plane.
            nearestTableCentre = std::min(nearestTableCentre, Distance(Vector3(p.x, 0, p.z), {0, 0, 4}));
            EXPECT_LT(Distance(p, npc.agent->transform().position()), 0.5f + 1e-3f) << "the agent stays on it";
            return npc.ai->ReachDestination();
        },
        20);
    // A walk that never arrives gives infinity, which fails here and stops the test before the
    // distances are judged.
    ASSERT_LT(took, 15.0f);
    // The table reaches 1 from its centre on each side, so a body passing beside it has its centre
    // farther out than that.
    EXPECT_GT(nearestTableCentre, 1.2f) << "it walked round the table";
    EXPECT_NEAR(Distance(npc.position(), {0, 0, 8}), npc.ai->StoppingDistance, 0.4f);

    // Arrived: zero moves, the character comes to rest.
    Frames(25, kStep);
    EXPECT_TRUE(npc.ai->ReachDestination());
    EXPECT_EQ(npc.character->forwardAmount(), 0);
    const Vector3 rest = npc.position();
    Frames(25, kStep);
    EXPECT_LT(Distance(rest, npc.position()), 0.05f);

    // The player walks off: the customer follows again.
    gm->Player->transform().SetPosition({6, 0, 8});
    Frames(3, kStep);
    EXPECT_FALSE(npc.ai->ReachDestination());
    EXPECT_LT(StepUntil([&] { return npc.ai->ReachDestination(); }, 15), 15.0f);
    EXPECT_NEAR(Distance(npc.position(), {6, 0, 8}), 2, 0.4f);
}

TEST_F(AIControllerTest, ReachedTargetRule) {
    BuildNpcLevel();
    Npc npc = MakeNpc("Customer", {0, 0, -5});
    Object& spot = Object::Create("Spot");
    struct Case {
        const char* what;
        Vector3 target;
        bool reached;
    };
    // The character starts each case at x = 0, so the targets are 1, 6 and 40 away. The floor ends
    // at x = 10, which puts the last one off the mesh.
    const Case cases[] = {
        {"closer than the stopping distance", {1, 0, -5}, true},
        {"farther than the stopping distance", {6, 0, -5}, false},
        {"off the mesh: no complete path", {40, 0, -5}, false},
    };
    Frames(2, kStep);  // FindPlayer has run
    npc.ai->SetTarget(&spot.transform());
    for (const Case& c : cases) {
        // The agent and the character are both put back, because the previous case may have walked
        // them towards its target.
        npc.agent->Warp({0, 0, -5});
        npc.root->transform().SetPosition({0, 0, -5});
        spot.transform().SetPosition(c.target);
        Frames(1, kStep);
        // One frame after the jump the path may still be unplanned, and arrival must not be
        // reported in that state.
        EXPECT_FALSE(npc.ai->ReachDestination() && npc.agent->pathPending()) << c.what;
        Frames(10, kStep);
        EXPECT_EQ(npc.ai->ReachDestination(), c.reached) << c.what;
    }
    // Nothing planned yet (pending) never counts as arrived.
    npc.agent->ResetPath();
    // No frame runs between the request and the checks, so the path stays pending. The target is
    // only 1 away, so distance alone would have counted as arrived.
    npc.agent->SetDestination({1, 0, -5});
    EXPECT_TRUE(npc.agent->pathPending());
    EXPECT_FALSE(npc.ai->ReachDestination());
}

TEST_F(AIControllerTest, AnAgentLeftBehindIsWarpedToItsCharacter) {
    BuildNpcLevel();
    Npc npc = MakeNpc("Customer", {0, 0, -5});
    Frames(2, kStep);
    // Without a target there is nothing to follow, so a closed gap comes from the correction and
    // not from walking.
    npc.ai->target = nullptr;
    npc.agent->transform().SetPosition({3, 0, -5});  // 3 away: warped
    Frames(1, kStep);
    const Vector3 gap = npc.agent->nextPosition() - npc.position();
    EXPECT_LT(std::hypot(gap.x, gap.z), 0.05f);
    EXPECT_EQ(npc.character->forwardAmount(), 0) << "no target: zero moves";
    EXPECT_TRUE(npc.agent->isOnNavMesh());
}

TEST_F(AIControllerTest, DirFromAngelAddsTheCharactersHeadingUnlessGlobal) {
    BuildNpcLevel();
    Npc npc = MakeNpc("Customer", {0, 0, 0});
    npc.root->transform().SetEulerAngles({0, 90, 0});
    // With a heading of 90 the local angle becomes 90 + 90 = 180, which points along -z. The
    // global call ignores the heading, and 90 points along +x.
    const Vector3 local = npc.ai->DirFromAngel(90, false);
    const Vector3 global = npc.ai->DirFromAngel(90, true);
    EXPECT_NEAR(local.z, -1, 1e-4f);
    EXPECT_NEAR(global.x, 1, 1e-4f);
}

}  // namespace
}  // namespace character_testing
