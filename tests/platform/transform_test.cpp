/*
 * Checks the transform hierarchy: how world poses follow from the parents, and what changing a
 * parent or a sibling index does to pose, active state and scene roots. Most pose checks use one
 * parent that is moved, turned and scaled at once, so a step left out or done in the wrong order
 * shows in the numbers.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/math/mathf.h"

namespace engine::testing {
namespace {

constexpr float kTolerance = 1e-4f;

// Compares each axis on its own, so a failure shows which one is off. The tolerance takes up the
// rounding of the rotations.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class TransformTest : public EngineTest {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about y, scaled 2.
    Object& MakeParent() {
        Object& p = Make("Parent");
        p.transform().SetLocalPosition({10, 0, 0});
        p.transform().SetLocalEulerAngles({0, 90, 0});
        p.transform().SetLocalScale({2, 2, 2});
        return p;
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Object& parent = MakeParent();
    Object& child = Object::Create("Child", parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // +z turned 90 degrees about y is +x; scaled by 2.
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), {1, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});

    // The way back from world to local: the offset from the parent is (0, 4, 0), the turn about y
    // leaves it as it is, and the scale of 2 halves it.
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
    Object& parent = MakeParent();
    for (bool keep : {true, false}) {
        Object& o = Make(keep ? "Kept" : "Dropped");
        o.transform().SetLocalPosition({1, 2, 3});
        o.transform().SetParent(&parent.transform(), keep);
        if (keep) {
            ExpectNear(o.transform().position(), {1, 2, 3});
            // To look unscaled under a parent scaled by 2, the kept object needs a local scale of
            // 0.5.
            ExpectNear(o.transform().lossyScale(), {1, 1, 1});
        } else {
            ExpectNear(o.transform().localPosition(), {1, 2, 3});
        }
        EXPECT_EQ(o.transform().parent(), &parent.transform());
        EXPECT_EQ(o.scene(), scene_);
    }
    // Both objects left the root list when they got a parent, so only Parent is counted.
    EXPECT_EQ(scene_->rootCount(), 1u);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    Object& hidden = Make("Hidden", false);
    Object& o = Make("O");
    EXPECT_TRUE(o.activeInHierarchy());
    o.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    // A null parent makes it a root again. Its own active flag was not touched, so it comes back
    // active.
    o.transform().SetParent(nullptr);
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_EQ(scene_->rootCount(), 2u);
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
    Object& a = Make("A");
    Object& b = Object::Create("B", a.transform());
    // Accepting this would close a loop of parents with no root above it.
    EXPECT_THROW(a.transform().SetParent(&b.transform()), EngineError);
}

TEST_F(TransformTest, SiblingOrder) {
    Object& root = Make("Root");
    Object& a = Object::Create("A", root.transform());
    Object::Create("B", root.transform());
    // An index past the end is cut to the last place, here 1 of two children.
    a.transform().SetSiblingIndex(5);
    EXPECT_EQ(root.transform().GetChild(0).gameObject().name(), "B");
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1u);
    EXPECT_THROW(root.transform().GetChild(2), EngineError);
}

}  // namespace
}  // namespace engine::testing
