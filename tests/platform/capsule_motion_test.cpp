// A capsule body stands on and slides along static colliders without
// tunnelling at the physics step.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/physics/capsule_motion.h"
#include "platform/physics/motion_smoothing.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine::testing {
namespace {

// Drops and pushes capsule bodies against box colliders, then reads back where they end up and
// what velocity they keep. The fixture installs the physics world before a test adds colliders or
// bodies, and the tests advance it through engine frames. One test runs at a display rate above
// the physics rate to compare a body with its smoothed child, and the last calls the penetration
// function directly, without an engine.
class CapsuleMotionTest : public EngineTest {
public:
    CapsuleMotionTest() { PhysicsWorld::Install(engine()); }

    // The size is the full extent, so the top surface lies at center.y + size.y / 2; the tests
    // choose centres that put it at a round height.
    BoxCollider& Box(const std::string& name, Vector3 center, Vector3 size) {
        Object& o = Make(name);
        o.transform().SetPosition(center);
        BoxCollider& box = o.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    // A capsule 1.8 high, 0.3 across, its bottom at the object's origin.
    Rigidbody& Body(Vector3 at) {
        Object& o = Make("Body");
        o.transform().SetPosition(at);
        CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.8f;
        // Half of the 1.8 height, which puts the bottom at the origin: the body's position.y then
        // reads directly as the height it stands at.
        c.center = Vector3(0, 0.9f, 0);
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body.constraints = kFreezeRotation;
        return body;
    }
    // Each frame lasts exactly one physics step of 0.02 s, so the count is also the number of
    // steps and 50 of them make one second.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(0.02f);
    }
};

TEST_F(CapsuleMotionTest, FallingFastLandsOnAThinFloorInsteadOfPassingIt) {
    Box("Floor", Vector3(0, -0.05f, 0), Vector3(10, 0.1f, 10));
    Rigidbody& body = Body(Vector3(0, 3, 0));
    body.velocity = Vector3(0, -60, 0);  // 1.2 units a step against a floor 0.1 thick
    // At 1.2 units a step or more, the 3 units down are covered by the third step; the remaining
    // steps show that the body stays put.
    Steps(30);
    EXPECT_NEAR(body.transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(body.velocity.y, 0, 0.25f) << "only this step's gravity is left";
}

TEST_F(CapsuleMotionTest, SlidesAlongAWallAndKeepsTheSpeedAlongIt) {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    Box("Wall", Vector3(0, 1, 2), Vector3(20, 2, 0.2f));  // its face at z = 1.9
    Rigidbody& body = Body(Vector3(0, 0, 0));
    // Without gravity the wall is the only thing that can change the velocity, so the exact speeds
    // below hold.
    body.useGravity = false;
    body.velocity = Vector3(1, 0, 4);
    // One second of motion. The capsule touches the wall after 1.6 / 4 = 0.4 s, then x goes on to
    // 1.0 while z stays at the face minus the radius.
    Steps(50);
    const Vector3 p = body.transform().position();
    EXPECT_NEAR(p.z, 1.9f - 0.3f, 1e-3f);
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(body.velocity.x, 1, 1e-4f);
    EXPECT_NEAR(body.velocity.z, 0, 1e-4f);
}

TEST_F(CapsuleMotionTest, StandsOnFurnitureButPassesTriggersAndOtherBodies) {
    // The table top is at 0.4 + 0.8 / 2 = 0.8, the height expected for the body.
    Box("Table", Vector3(0, 0.4f, 0), Vector3(1, 0.8f, 1));
    BoxCollider& zone = Box("Zone", Vector3(3, 0.5f, 0), Vector3(1, 1, 1));
    zone.isTrigger = true;
    Rigidbody& body = Body(Vector3(0, 2, 0));
    Steps(100);
    EXPECT_NEAR(body.transform().position().y, 0.8f, 1e-3f);

    Rigidbody& other = Body(Vector3(3, 2, 0));
    Steps(40);
    EXPECT_LT(other.transform().position().y, 0.0f) << "nothing solid under it: a trigger is not a floor";
    EXPECT_NEAR(body.transform().position().y, 0.8f, 1e-3f);
}

// 50 physics steps a second under 60 frames: the body moves in 5 frames of 6,
// the smoothed model it carries in every one, by the same amount.
TEST_F(CapsuleMotionTest, ASmoothedModelTravelsEvenlyAtSixtyFrames) {
    Rigidbody& body = Body(Vector3(0, 0, 0));
    body.useGravity = false;
    body.velocity = Vector3(1.5f, 0, 0);
    Object& model = Object::Create("Model", body.transform());
    model.AddComponent<MotionSmoothing>();
    Frames(3);
    float lastBody = body.transform().position().x, lastModel = model.transform().position().x;
    int stillFrames = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float bodyX = body.transform().position().x, modelX = model.transform().position().x;
        // Exact comparison is intended: in a frame without a physics step the position does not
        // change at all.
        if (bodyX == lastBody) ++stillFrames;
        // The model advances 0.025 in each frame, while the body jumps 0.03 in a frame with a step
        // and 0 in one without.
        EXPECT_NEAR(modelX - lastModel, 1.5f / 60, 1e-4f) << "frame " << i;
        EXPECT_LE(modelX - bodyX, 1.5f * 0.02f + 1e-5f) << "at most one step ahead";
        lastBody = bodyX;
        lastModel = modelX;
    }
    // Sixty frames last one second and hold 50 steps, which leaves 10 frames without one.
    EXPECT_EQ(stillFrames, 10) << "the body itself stands still in one frame of six";
}

// The capsule is given by the two ends of its axis and its radius, so this one reaches from y = 0
// to 1.8. WorldBox takes half extents, unlike BoxCollider::size. The normal points from the other
// shape towards the capsule, the way it has to move to get free.
TEST(CapsulePenetration, DepthAndNormalAgainstEachShape) {
    const WorldCapsule c{Vector3(0, 0.3f, 0), Vector3(0, 1.5f, 0), 0.3f};
    const auto box = CapsulePenetration(c, WorldBox{Vector3(0, -0.45f, 0), Quaternion(1, 0, 0, 0), Vector3(5, 0.5f, 5)});
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->depth, 0.05f, 1e-4f);  // the box top at 0.05, the capsule bottom at 0
    EXPECT_NEAR(box->normal.y, 1, 1e-4f);
    // The axis is 0.5 from the sphere's centre and the radii add up to 0.6, so the overlap is 0.1.
    const auto sphere = CapsulePenetration(c, WorldSphere{Vector3(0.5f, 1, 0), 0.3f});
    ASSERT_TRUE(sphere);
    EXPECT_NEAR(sphere->depth, 0.1f, 1e-4f);
    EXPECT_NEAR(sphere->normal.x, -1, 1e-4f);
    // The axes are 1 apart, more than the 0.6 of both radii, so there is no contact to return.
    EXPECT_FALSE(CapsulePenetration(c, WorldCapsule{Vector3(1, 0, 0), Vector3(1, 2, 0), 0.3f}));
    // The axis inside a box: out through the nearest face.
    const auto inside = CapsulePenetration(c, WorldBox{Vector3(0.4f, 1, 0), Quaternion(1, 0, 0, 0), Vector3(0.5f, 2, 2)});
    // The box spans x from -0.1 to 0.9, so its nearest face is 0.1 to the left of the axis; the
    // capsule's radius comes on top of that.
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->normal.x, -1, 1e-4f);
    EXPECT_NEAR(inside->depth, 0.1f + 0.3f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
