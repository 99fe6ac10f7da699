// The ground-contact solver: feet meet a step and a drop under them.

#include <gtest/gtest.h>

#include <array>

#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/ground_contact_solver.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"

namespace engine::testing {
namespace {

// Two legs of 0.42 + 0.42 under hips at 0.95, the ankles 0.06 over the
// character's level, held in that pose by a clip (as a real controller does).
class GroundContactTest : public EngineTest {
protected:
    GroundContactTest() {
        PhysicsWorld::Install(engine());
        character = &Make("Character");
        Object& hips = Bone("Hips", *character, {0, 0.95f, 0});
        // The joint angles -5, 10 and -5 add up to 0, so each foot ends level under a bent knee.
        // The ankle height is 0.95 - 0.05 - 2 * 0.42 * cos(5) = 0.063, only 0.003 above that of a
        // straight leg.
        for (const auto& [side, x] : {std::pair{"Left", -0.1f}, std::pair{"Right", 0.1f}}) {
            Object& thigh = Bone(std::string(side) + "UpperLeg", hips, {x, -0.05f, 0}, Euler(-5, 0, 0));
            Object& shin = Bone(std::string(side) + "LowerLeg", thigh, {0, -0.42f, 0}, Euler(10, 0, 0));
            // Left is pushed before right, so Foot(0) stands at x = -0.1 and Foot(1) at x = 0.1.
            feet.push_back(&Bone(std::string(side) + "Foot", shin, {0, -0.42f, 0}, Euler(-5, 0, 0)));
        }
        auto controller = std::make_shared<AnimatorController>();
        controller->states.push_back({"Stand", pose, 1, true, {}});
        controller->defaultState = "Stand";
        character->AddComponent<Animator>().runtimeAnimatorController = controller;
        solver = &character->AddComponent<GroundContactSolver>();
    }
    Object& Bone(const std::string& name, Object& parent, Vector3 at, Quaternion turn = Quaternion(1, 0, 0, 0)) {
        Object& o = Object::Create(name, parent.transform());
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalRotation(turn);
        // A single key at time 0 repeats the bone's local pose, so a bone added without its track
        // would not be held by the clip.
        pose->tracks.push_back({name, {{0, at}}, {{0, turn}}});
        return o;
    }
    void Floor(const std::string& name, float x, float top) {
        Object& o = Make(name);
        // The box is 1 high, so its centre lies 0.5 under the wanted top. At x = -0.1 and 0.1 the
        // 0.2 wide boxes meet at x = 0, one under each foot.
        o.transform().SetPosition({x, top - 0.5f, 0});
        o.AddComponent<BoxCollider>().size = Vector3(0.2f, 1, 1);
    }
    // The animated ankle heights (the knees are a little bent), before the solver works.
    void Baseline() {
        // Weight 0 for one frame leaves the clip's pose in the bones to be measured; call this
        // before running the frames under test.
        solver->weight = 0;
        Frames(1);
        animated = {Foot(0), Foot(1)};
        solver->weight = 1;
    }
    float Foot(int i) const { return feet[static_cast<std::size_t>(i)]->transform().position().y; }
    float Hips() const { return character->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::Hips)->position().y; }

    std::shared_ptr<AnimationClip> pose = std::make_shared<AnimationClip>();
    Object* character = nullptr;
    GroundContactSolver* solver = nullptr;
    std::vector<Object*> feet;
    std::array<float, 2> animated{};
};

TEST_F(GroundContactTest, AFootOnAStepRisesWithItAndTheHipsStay) {
    Floor("Step", -0.1f, 0.15f);
    Floor("Ground", 0.1f, 0);
    Baseline();
    Frames(30);
    EXPECT_NEAR(Foot(0), animated[0] + 0.15f, 1e-3f);
    EXPECT_NEAR(Foot(1), animated[1], 1e-3f);
    EXPECT_NEAR(Hips(), 0.95f, 1e-4f);
}

// The left leg is almost straight and cannot reach 0.2 further down, so the hips must sink from
// 0.95 to 0.75. The right foot keeps its height, which leaves its leg 0.2 less room.
TEST_F(GroundContactTest, TheHipsComeDownSoTheLowerFootReachesItsGroundAndWeightBlends) {
    Floor("Drop", -0.1f, -0.2f);
    Floor("Ground", 0.1f, 0);
    Baseline();
    Frames(120);
    EXPECT_NEAR(Hips(), 0.75f, 2e-3f);
    EXPECT_NEAR(Foot(0), animated[0] - 0.2f, 1e-3f);
    EXPECT_NEAR(Foot(1), animated[1], 1e-3f) << "the other knee bends to stay on its ground";

    solver->weight = 0;
    Frames(1);
    EXPECT_NEAR(Foot(1), animated[1], 1e-4f);
    EXPECT_NEAR(Hips(), 0.95f, 1e-4f) << "weight 0: the animated pose";
}

}  // namespace
}  // namespace engine::testing
