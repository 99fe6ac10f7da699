// The physics broad phase: the bounding-volume tree against a brute-force
// check, and ray casts and trigger contacts that follow colliders as they
// move, go live and leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/physics/aabb_tree.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine::testing {
namespace {

// Corners lie within -50..50 and sides are 0.1 to 4 long, so a box is never flat.
Aabb RandomBox(std::mt19937& random) {
    std::uniform_real_distribution<float> at(-50, 50), size(0.1f, 4);
    const Vector3 min(at(random), at(random), at(random));
    return {min, min + Vector3(size(random), size(random), size(random))};
}

// Inserts, moves and removes at random; every query must find exactly what a scan finds.
TEST(AabbTreeTest, QueriesFindWhatAScanFinds) {
    std::mt19937 random(7);
    AabbTree tree;
    std::vector<Aabb> boxes(600);
    // -1 marks a box that is not in the tree; otherwise this is the number Insert gave it.
    std::vector<int> leaf(boxes.size(), -1);
    // The tree is handed pointers to these elements and gives them back in queries, so the vector
    // must not be resized while the tree is in use.
    std::vector<int> ids(boxes.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
    const auto check = [&](int round) {
        const Aabb probe = RandomBox(random).Grown(3);
        std::set<int> found, expected;
        tree.Overlapping(probe, [&](void* user) { found.insert(*static_cast<int*>(user)); });
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (leaf[i] >= 0 && boxes[i].Overlaps(probe)) expected.insert(static_cast<int>(i));
        // Leaves are fat: the tree may report more, never less.
        for (int i : expected) ASSERT_TRUE(found.count(i)) << "box " << i << " missed in round " << round;
        // The ray starts left of where boxes are made and runs along +X to x = 140, across the
        // whole field. Its height and depth come from two fresh random boxes.
        const Vector3 origin(-60, RandomBox(random).min.y, RandomBox(random).min.z);
        found.clear();
        tree.AlongRay(origin, {1, 0, 0}, 200, [&](void* user) { found.insert(*static_cast<int*>(user)); });
        // One over each part of the direction (1, 0, 0): the two zeros become infinity, which the
        // slab test in RayEntersBox has to cope with.
        const Vector3 inverse(1, 1 / 0.0f, 1 / 0.0f);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (leaf[i] >= 0 && RayEntersBox(origin, inverse, boxes[i], 200) >= 0) {
                ASSERT_TRUE(found.count(static_cast<int>(i))) << "ray missed box " << i << " in round " << round;
            }
        }
    };
    for (int round = 0; round < 3000; ++round) {
        const std::size_t i = random() % boxes.size();
        // A box outside the tree is inserted anew; one inside is removed one time in three and
        // otherwise moved.
        if (leaf[i] < 0) {
            boxes[i] = RandomBox(random);
            leaf[i] = tree.Insert(boxes[i], 0.1f, &ids[i]);
        } else if (random() % 3 == 0) {
            tree.Remove(leaf[i]);
            // Without this the box would still count as live and its old number would be used
            // again.
            leaf[i] = -1;
        } else {
            // Steps are whole numbers from -2 to 2, so some moves go nowhere and others carry the
            // box well away.
            const Vector3 step(static_cast<float>(random() % 5) - 2.0f, 0, 0);
            boxes[i] = {boxes[i].min + step, boxes[i].max + step};
            // The number in leaf[i] is kept, so a box must keep its leaf number through a move.
            tree.Move(leaf[i], boxes[i], 0.1f);
        }
        if (round % 50 == 0) check(round);
    }
}

class BroadPhaseTest : public EngineTest {
public:
    BroadPhaseTest() { PhysicsWorld::Install(engine()); }
    static std::string HitName(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->gameObject().name() : "nothing";
    }
    // Looks straight down from y = 10 at z = 0. No length is given, and the tests need the ray to
    // reach tiles at y = -100.
    static std::optional<RaycastHit> Down(float x) { return Physics::Raycast(Ray{{x, 10, 0}, {0, -1, 0}}); }
};

TEST_F(BroadPhaseTest, RaysFollowCollidersThatMoveAloneOrWithTheirParent) {
    for (int i = 0; i < 200; ++i) {  // a floor of still colliders
        Object& tile = Make("Tile" + std::to_string(i));
        // One tile for each whole x, far below the rig: a ray that misses the part names the tile
        // under it instead of nothing.
        tile.transform().SetPosition({static_cast<float>(i), -100, 0});
        tile.AddComponent<BoxCollider>();
    }
    Object& rig = Make("Rig");
    Object& part = Object::Create("Part", rig.transform());
    auto& box = part.AddComponent<BoxCollider>();
    EXPECT_EQ(HitName(Down(0)), "Part");
    rig.transform().SetPosition({40, 0, 0});
    EXPECT_EQ(HitName(Down(0)), "Tile0") << "the parent's move carried the part away";
    EXPECT_EQ(HitName(Down(40)), "Part");
    // The part is now at (40, 0, 5), off the ray's line at z = 0.
    part.transform().SetLocalPosition({0, 0, 5});
    EXPECT_EQ(HitName(Down(40)), "Tile40");
    // The part's z of 5 plus the centre's -5 puts the box back at z = 0, under the ray.
    box.center = {0, 0, -5};
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_EQ(HitName(Down(40)), "Part") << "re-enabled with a new centre";
    world().DestroyImmediate(part);
    EXPECT_EQ(HitName(Down(40)), "Tile40");
}

TEST_F(BroadPhaseTest, TriggerContactsAmongManyStillCollidersOnlyReportTheNearOnes) {
    std::vector<std::string> heard;
    for (int i = 0; i < 100; ++i) {
        Object& zone = Make("Zone" + std::to_string(i));
        // Zones are one wide and three apart, which leaves gaps of two that the ball fits into.
        zone.transform().SetPosition({static_cast<float>(i) * 3, 0, 0});
        zone.AddComponent<BoxCollider>().isTrigger = true;
    }
    Object& ball = Make("Ball");
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    auto& body = ball.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = {15, 0, 0};  // 0.3 a step: zone after zone
    struct Ear : Component {
        std::vector<std::string>* out = nullptr;
        void OnTriggerEnter(Collider& other) override { out->push_back("enter " + other.gameObject().name()); }
        void OnTriggerExit(Collider& other) override { out->push_back("exit " + other.gameObject().name()); }
    };
    // Set before the first frame runs, so no contact is reported while out is still null.
    ball.AddComponent<Ear>().out = &heard;
    Frames(1, 0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter Zone0"}));
    // Eleven steps of 0.3 in all. With its radius of 0.25 the ball leaves Zone0 once x passes
    // 0.75, at 0.9, and meets Zone1 once x passes 2.25, at 2.4. Zone2 starts at 5.5 and stays
    // unheard.
    Frames(10, 0.02f);  // x = 3.3: through Zone1 (2.5 .. 3.5)
    EXPECT_EQ(heard, (std::vector<std::string>{"enter Zone0", "exit Zone0", "enter Zone1"}));
}

}  // namespace
}  // namespace engine::testing
