// Arm IK, hand posers and the look-at solver on a small skeleton.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/core/transform.h"
#include "platform/ik/biped_ik.h"
#include "platform/ik/hand_poser.h"
#include "platform/ik/look_at_ik.h"
#include "platform/math/mathf.h"

namespace engine::testing {
namespace {

constexpr float kUpperArm = 0.28f, kForearm = 0.25f;

// A torso with a right arm hanging from the shoulder at (0.2, 1.4, 0), a neck
// and head, and two finger bones on the hand. The character faces +Z.
class IkTest : public EngineTest {
protected:
    IkTest() {
        character = &Make("Character");
        character->AddComponent<Animator>();
        Object& hips = Bone("Hips", *character, {0, 1.0f, 0});
        Object& spine = Bone("Spine", hips, {0, 0.1f, 0});
        Object& chest = Bone("Chest", spine, {0, 0.1f, 0});
        Bone("Head", Bone("Neck", chest, {0, 0.2f, 0}), {0, 0.1f, 0});
        Object& upper = Bone("RightUpperArm", chest, {0.2f, 0.2f, 0});
        // The 10 degree bend keeps the arm just short of straight: the hand starts about 0.528
        // from the shoulder, where full stretch is 0.53.
        Object& lower = Bone("RightLowerArm", upper, {0, -kUpperArm, 0}, Euler(-10, 0, 0));
        hand = &Bone("RightHand", lower, {0, -kForearm, 0});
        // The inner call runs first, because its result is the parent of the outer bone; Neck and
        // Head above are nested the same way.
        Bone("Tip", Bone("Index", *hand, {0, -0.05f, 0}), {0, -0.03f, 0});
        solver = &character->AddComponent<BipedIK>();
        target = &Make("Target");
        solver->rightHand.target = &target->transform();
    }
    Object& Bone(const std::string& name, Object& parent, Vector3 at, Quaternion turn = Quaternion(1, 0, 0, 0)) {
        Object& o = Object::Create(name, parent.transform());
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalRotation(turn);
        return o;
    }
    Transform& Find(const std::string& name) const {
        return *character->GetComponent<Animator>()->FindBone(name);
    }
    float Length(const char* a, const char* b) const {
        return glm::length(Find(a).position() - Find(b).position());
    }
    Vector3 HandAt() const { return hand->transform().position(); }

    Object* character = nullptr;
    Object* hand = nullptr;
    Object* target = nullptr;
    BipedIK* solver = nullptr;
};

TEST_F(IkTest, ReachableTargetsAreReachedWithTheElbowDownAndOut) {
    const Vector3 shoulder = Find("RightUpperArm").position();
    for (const Vector3 offset : {Vector3(0.1f, -0.2f, 0.3f), Vector3(0, 0, 0.4f), Vector3(0.3f, 0.1f, 0.1f),
                                 Vector3(-0.15f, -0.3f, 0.2f)}) {
        target->transform().SetPosition(shoulder + offset);
        solver->rightHand.positionWeight = 1;
        solver->SolvePose();
        EXPECT_LT(glm::length(HandAt() - target->transform().position()), 0.005f) << offset.x << offset.y << offset.z;
        // Both bone lengths must survive the solve: the hand has to arrive by turning the joints,
        // not by moving a bone away from its parent.
        EXPECT_NEAR(Length("RightUpperArm", "RightLowerArm"), kUpperArm, 1e-4f);
        EXPECT_NEAR(Length("RightLowerArm", "RightHand"), kForearm, 1e-4f);
        const Vector3 elbow = Find("RightLowerArm").position();
        // A bent elbow lies off the straight line from shoulder to hand, so comparing its height
        // with the middle of that line tells which way it bends.
        const Vector3 mid = (shoulder + HandAt()) * 0.5f;
        EXPECT_LT(elbow.y, mid.y + 1e-3f) << "the elbow bends down, not up";
    }
}

TEST_F(IkTest, AnUnreachableTargetStraightensTheArmTowardsItAndStretchesNoBone) {
    const Vector3 shoulder = Find("RightUpperArm").position();
    // This offset is about 1.61 long, three times the arm's 0.53, so the hand can only come to
    // rest on the line to the target. The dot product limit of 0.9999 below allows less than one
    // degree of error in that direction.
    target->transform().SetPosition(shoulder + Vector3(0.5f, 0.3f, 1.5f));
    solver->rightHand.positionWeight = 1;
    solver->SolvePose();
    EXPECT_NEAR(Length("RightUpperArm", "RightLowerArm"), kUpperArm, 1e-4f);
    EXPECT_NEAR(Length("RightLowerArm", "RightHand"), kForearm, 1e-4f);
    EXPECT_NEAR(glm::length(HandAt() - shoulder), kUpperArm + kForearm, 1e-3f) << "fully stretched";
    const Vector3 wanted = glm::normalize(target->transform().position() - shoulder);
    EXPECT_GT(glm::dot(glm::normalize(HandAt() - shoulder), wanted), 0.9999f) << "pointing at the target";
}

TEST_F(IkTest, WeightsBlendFromTheAnimatedPoseToTheTarget) {
    const Vector3 animated = HandAt();
    const Quaternion animatedRotation = hand->transform().rotation();
    target->transform().SetPosition(animated + Vector3(0, 0.2f, 0.25f));
    target->transform().SetRotation(Euler(0, 90, 0));

    // No weight has been set yet, so this solve must change nothing. The next one blends from
    // whatever pose it finds, and no frame runs in between to restore the arm.
    solver->SolvePose();
    EXPECT_LT(glm::length(HandAt() - animated), 1e-5f) << "weights 0 leave the arm alone";

    solver->rightHand.positionWeight = 0.5f;
    solver->rightHand.rotationWeight = 0.5f;
    solver->SolvePose();
    const Vector3 halfway = (animated + target->transform().position()) * 0.5f;
    EXPECT_LT(glm::length(HandAt() - halfway), 0.005f);
    // The angle between two rotations is twice the arc cosine of their dot product. The absolute
    // value is needed because q and -q are the same rotation, and the minimum keeps a dot product
    // rounded to just over 1 from turning into NaN.
    const auto between = [](const Quaternion& a, const Quaternion& b) {
        return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    };
    // The hand starts at -10 degrees about X and the target is at 90 about Y, about 90.4 degrees
    // apart, so 45.2 is expected. Reaching for the position turns the bones above the hand as
    // well, yet the blend must count from the hand's rotation before the solve.
    const float whole = between(animatedRotation, target->transform().rotation());
    EXPECT_NEAR(between(animatedRotation, hand->transform().rotation()), whole / 2, 0.5f)
        << "half way to the target's rotation";
}

TEST_F(IkTest, TheSolverRunsInTheAnimationPhaseWhileEnabled) {
    target->transform().SetPosition(Find("RightUpperArm").position() + Vector3(0, -0.1f, 0.35f));
    solver->rightHand.positionWeight = 1;
    // SolvePose is not called here: the frame itself has to run the solver.
    Frames(1);
    EXPECT_LT(glm::length(HandAt() - target->transform().position()), 0.005f);
}

TEST_F(IkTest, HandPoserCopiesThePoseRootsFingersByWeight) {
    // The pose root repeats the hand's finger hierarchy, Index with Tip under it, and its local
    // rotations are what the fingers take over.
    Object& pose = Make("Grip");
    Object& index = Object::Create("Index", pose.transform());
    Object::Create("Tip", index.transform()).transform().SetLocalRotation(Euler(80, 0, 0));
    index.transform().SetLocalRotation(Euler(60, 0, 0));
    auto& poser = hand->AddComponent<HandPoser>();

    poser.SolvePose();
    EXPECT_NEAR(EulerAngles(Find("Index").localRotation()).x, 0, 1e-3f) << "no pose root: fingers as animated";

    poser.poseRoot = &pose.transform();
    poser.weight = 0.5f;
    poser.SolvePose();
    EXPECT_NEAR(EulerAngles(Find("Index").localRotation()).x, 30, 0.1f);
    EXPECT_NEAR(EulerAngles(Find("Tip").localRotation()).x, 40, 0.1f);
    // The fingers are still half bent from the last solve, but at full weight the starting pose no
    // longer counts, so Tip reads 80 and not something between 40 and 80.
    poser.weight = 1;
    poser.SolvePose();
    EXPECT_NEAR(EulerAngles(Find("Tip").localRotation()).x, 80, 0.1f);
}

TEST_F(IkTest, LookAtTurnsTheHeadToTheTargetWithinItsClamp) {
    auto& look = character->AddComponent<LookAtIK>();
    look.target = &target->transform();
    Transform& head = Find("Head");
    // The clamp keeps rounding from pushing the dot product outside the range of acos, which would
    // give NaN when the head looks straight at the target.
    const auto facingAngle = [&] {
        const Vector3 facing = head.rotation() * Vector3(0, 0, 1);
        const Vector3 to = glm::normalize(target->transform().position() - head.position());
        return glm::degrees(std::acos(std::clamp(glm::dot(facing, to), -1.0f, 1.0f)));
    };
    // A solve turns the bones from their present pose, so without this each case would add to the
    // turn of the one before.
    const auto reset = [&] {
        for (const char* b : {"Spine", "Chest", "Neck", "Head"}) Find(b).SetLocalRotation(Quaternion(1, 0, 0, 0));
    };
    struct Case {
        Vector3 at;
        float weight;
        float expectedAngle;  // between the head's facing and the target afterwards
    };
    // A target 40 degrees to the side, then one behind (clamped at 70 of its 150).
    const Vector3 side(std::sin(glm::radians(40.0f)), 0, std::cos(glm::radians(40.0f)));
    const Vector3 behind(std::sin(glm::radians(150.0f)), 0, std::cos(glm::radians(150.0f)));
    for (const Case& c : {Case{side, 1, 0}, Case{side, 0.5f, 20}, Case{side, 0, 40}, Case{behind, 1, 80}}) {
        reset();
        // The target is level with the head, and the bones from spine to head stand on one
        // vertical line. Turning them sideways therefore leaves the head in place, and the angle
        // measured afterwards comes from the turn alone: 40 degrees at weight 0.5 leaves 20.
        target->transform().SetPosition(head.position() + 3.0f * c.at);
        look.weight = c.weight;
        look.SolvePose();
        EXPECT_NEAR(facingAngle(), c.expectedAngle, 0.5f) << c.weight;
    }
    // The chest still holds the turn of the last case, since the reset runs only at the start of a
    // case.
    EXPECT_GT(std::abs(EulerAngles(Find("Chest").localRotation()).y), 1) << "the body shares the turn";
}

}  // namespace
}  // namespace engine::testing
