// Humanoid actions: playing and stopping actions, placement, the hand set-up,
// bone following and the head-aiming fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_fixture.h"
#include "level_runtime/action_trigger.h"
#include "level_runtime/animation_event_triggers.h"
#include "level_runtime/humanoid_behavior.h"
#include "level_runtime/look_at_ik_handler.h"
#include "level_runtime/state_ik.h"
#include "level_runtime/transform_position_lerp.h"
#include "platform/core/transform.h"
#include "platform/ik/biped_ik.h"
#include "platform/ik/hand_poser.h"
#include "platform/ik/look_at_ik.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"

namespace level_testing {
namespace {

// A power of two, so frame times add up exactly: 32 frames are 0.5 s and 128 are 2 s. That lets
// the tests stand one frame to either side of a time limit.
constexpr float kFrame = 1.0f / 64;

// The fixture's level with a player that can act: a controller with the
// states "Idle", "None" and "Pick", a right hand bone, a HumanoidBehavior and
// an action trigger to configure.
class HumanoidTest : public LevelTest {
protected:
    void BuildActingLevel() {
        BuildLevel();
        // The clips are empty, since the tests only ask which state is current. The Bool "Action"
        // is the flag that is expected to be up after SetAction and down after StopAction.
        auto actions = std::make_shared<AnimatorController>();
        for (const char* state : {"Idle", "None", "Pick"})
            actions->states.push_back({state, std::make_shared<AnimationClip>(), 1, true, {}});
        actions->defaultState = "Idle";
        actions->parameters.push_back({"Action", AnimatorParameterType::Bool, 0});
        gm->Player->runtimeAnimatorController = actions;
        Object& player = gm->Player->gameObject();
        // The bones are nested, so their offsets add up: the hand hangs at 1.4 - 0.28 - 0.25 =
        // 0.87 above the player's origin. The arm is complete before BipedIK and HumanoidBehavior
        // are added.
        Object& upper = Object::Create("RightUpperArm", player.transform());
        upper.transform().SetLocalPosition({0.2f, 1.4f, 0});
        Object& lower = Object::Create("RightLowerArm", upper.transform());
        lower.transform().SetLocalPosition({0, -0.28f, 0});
        hand = &Object::Create("RightHand", lower.transform());
        hand->transform().SetLocalPosition({0, -0.25f, 0});
        body = &player.AddComponent<BipedIK>();
        human = &player.AddComponent<Orv::HumanoidBehavior>();
        human->CharacterName = "Technician";
        // The trigger sits under the managers and not on the player, and its Behavior is left
        // unset, so with IsPlayer it has to find the player's behaviour itself.
        Object& actionObject = Object::Create("PickUp", gm->gameObject().transform());
        action = &actionObject.AddComponent<Orv::ActionTrigger>();
        action->IsPlayer = true;
        // Both listeners write to one list, so a test can check the order of starts and stops as
        // well as their number.
        action->OnActionStart.AddListener([this] { events.push_back("start"); });
        action->OnActionStop.AddListener([this] { events.push_back("stop"); });
        // Gives the components added after BuildLevel a first frame before a test uses them.
        Frames(1, kFrame);
    }
    Animator& PlayerAnimator() const { return *gm->Player; }
    Transform& PlayerTransform() const { return gm->Player->transform(); }
    // The new object belongs to its parent under the managers, so the reference holds for as long
    // as the level is loaded. The place is given in world space.
    Object& Marker(const std::string& name, Vector3 at, Quaternion turn = Quaternion(1, 0, 0, 0)) {
        Object& o = Object::Create(name, gm->gameObject().transform());
        o.transform().SetPositionAndRotation(at, turn);
        return o;
    }

    Orv::HumanoidBehavior* human = nullptr;
    Orv::ActionTrigger* action = nullptr;
    BipedIK* body = nullptr;
    Object* hand = nullptr;
    std::vector<std::string> events;
};

TEST_F(HumanoidTest, ABareActionCrossFadesToItsStateAndStoppingReturnsToNone) {
    BuildActingLevel();
    // No ActionToPerform has been set yet; the name that reaches the behaviour is "None", and the
    // Bool goes up all the same.
    action->SetAction();
    EXPECT_EQ(action->Behavior.get(), human) << "found on the player character";
    EXPECT_EQ(human->ActionPerforming, "None");
    EXPECT_EQ(human->CurrentTrigger().get(), action);
    EXPECT_TRUE(PlayerAnimator().GetBool("Action"));
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    // Ten frames are about 0.156 s, longer than the 0.1 s cross-fade, so the new state is the
    // current one by then.
    Frames(10, kFrame);
    EXPECT_TRUE(PlayerAnimator().GetCurrentAnimatorStateInfo(0).IsName("None"));

    action->ActionToPerform = "Pick";
    action->SetAction();
    Frames(10, kFrame);
    EXPECT_TRUE(PlayerAnimator().GetCurrentAnimatorStateInfo(0).IsName("Pick")) << "faded over 0.1 s";
    action->StopAction();
    EXPECT_FALSE(PlayerAnimator().GetBool("Action"));
    Frames(10, kFrame);
    EXPECT_TRUE(PlayerAnimator().GetCurrentAnimatorStateInfo(0).IsName("None"));
    // The second SetAction came without a stop for the first, hence two starts and a single stop.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "stop"}));
}

TEST_F(HumanoidTest, ClipEventsGoToTheDispatcherTheLastActionHandedOver) {
    BuildActingLevel();
    std::vector<std::string> heard;
    // Makes a dispatcher whose entries write "name:event" to `heard`, so the checks show which
    // dispatcher was reached and not just which event. The listeners keep `name` and `event` as
    // bare pointers, so pass string literals, which live for the whole run.
    auto dispatcher = [&](const char* name) -> Orv::AnimationEventTriggers& {
        auto& d = Object::Create(name, gm->gameObject().transform()).AddComponent<Orv::AnimationEventTriggers>();
        for (const char* event : {"Grab", "Release"}) {
            Orv::AnimationEvents entry;
            entry.EventCallBack = event;
            entry.OnEventCallBack.AddListener([&heard, name, event] { heard.push_back(std::string(name) + ":" + event); });
            d.AnimationCallBacks.push_back(std::move(entry));
        }
        return d;
    };
    human->ActionEvents("Grab");  // no dispatcher yet: nothing
    action->AnimationEvents = &dispatcher("Bench");
    action->SetAction();
    human->ActionEvents("Grab");
    EXPECT_EQ(human->AnimationTriggers().get(), action->AnimationEvents.get());
    // With its dispatcher cleared, acting again must not clear the one the behaviour holds, so the
    // "Release" below still reaches Bench.
    action->AnimationEvents = nullptr;
    action->SetAction();
    human->ActionEvents("Release");
    EXPECT_EQ(heard, (std::vector<std::string>{"Bench:Grab", "Bench:Release"})) << "an action without one keeps the last";
    action->AnimationEvents = &dispatcher("Shelf");
    action->SetAction();
    human->ActionEvents("Grab");
    EXPECT_EQ(heard.back(), "Shelf:Grab");
}

TEST_F(HumanoidTest, TheDefaultActionPlaysAtStartAndOnSetDefaultStateOnlyWhenSet) {
    BuildActingLevel();
    human->SetDefaultState();
    EXPECT_TRUE(events.empty()) << "no default action: nothing";
    // The component's start has already passed, so the single "start" below comes from the
    // explicit call.
    human->DefaultAction = action;
    human->SetDefaultState();
    EXPECT_EQ(events, std::vector<std::string>{"start"});
}

TEST_F(HumanoidTest, PlacementPinsForHalfASecondOrGlidesForTwo) {
    BuildActingLevel();
    const Quaternion turned = Euler(0, 90, 0);
    action->TeleportPosition = &Marker("Bench", {3, 0, 2}, turned).transform();
    action->SetAction();
    Frames(1, kFrame);
    EXPECT_LT(glm::length(PlayerTransform().position() - Vector3(3, 0, 2)), 1e-4f);
    // The absolute value is needed because a quaternion and its negative are the same rotation,
    // with dot products of 1 and -1.
    EXPECT_GT(std::abs(glm::dot(PlayerTransform().rotation(), turned)), 0.9999f);
    Frames(30, kFrame);  // 0.48 s: still held
    // Moving the player away shows whether the pin still holds. The next frame is the 32nd,
    // exactly 0.5 s after SetAction, and it must still put the player back.
    PlayerTransform().SetPosition({0, 0, 0});
    Frames(1, kFrame);
    EXPECT_LT(glm::length(PlayerTransform().position() - Vector3(3, 0, 2)), 1e-4f);
    // Gets past the limit; from here on a move made by hand has to stay.
    Frames(1, kFrame);
    PlayerTransform().SetPosition({0, 0, 0});
    Frames(1, kFrame);
    EXPECT_EQ(PlayerTransform().position(), Vector3(0, 0, 0)) << "released after 0.5 s";

    // The same marker is now approached from the origin. A frame closes 2/64 of the gap that is
    // left, so the first step along x is 3 / 32, about 0.094.
    action->Lerp = true;
    action->SetAction();
    Frames(1, kFrame);
    EXPECT_NEAR(PlayerTransform().position().x, 3 * 2 * kFrame, 1e-4f) << "factor 2 x frame time";
    // After 127 frames about 3 * (31/32)^127 = 0.05 of the way is left, so x is near 2.95. The
    // glide ends because its time is up, not because it has arrived.
    Frames(126, kFrame);  // 1.98 s in all
    EXPECT_LT(PlayerTransform().position().x, 3);
    // Makes 129 frames, just over 2 s; the five frames after it must change nothing.
    Frames(2, kFrame);
    const Vector3 stopped = PlayerTransform().position();
    Frames(5, kFrame);
    EXPECT_EQ(PlayerTransform().position(), stopped) << "no longer moved after 2 s";
}

TEST_F(HumanoidTest, TheHandSetUpDrivesEffectorsPosersAndTheBoneFollowerTogether) {
    BuildActingLevel();
    // The part carries both the hand set-up and the bone follower: the hand reaches for the part
    // while the part follows the hand, so the two have to settle together.
    Object& part = Marker("Fan", {0.5f, 0.9f, 0.5f});
    auto& ik = part.AddComponent<Orv::StateIK>();
    ik.IsPlayer = true;
    auto& follower = part.AddComponent<Orv::TransformPositionLerp>();
    follower.IsPlayer = true;
    follower.MakeChild = true;
    follower.PositionOffset = {0, -0.05f, 0};
    Object& grip = Marker("Grip", {0, 0, 0});
    auto& poser = hand->AddComponent<HandPoser>();
    // Starts disabled, so that finding it enabled after SetAction proves the action did it.
    poser.SetEnabled(false);
    ik.RightHand = &part.transform();
    ik.RightHandPoser = &poser;
    ik.RightHandPoseTransfrom = &grip.transform();
    action->Ik = &ik;

    action->SetAction();
    EXPECT_EQ(ik.Body.get(), body) << "found on the player";
    EXPECT_EQ(body->rightHand.target.get(), &part.transform());
    EXPECT_FLOAT_EQ(body->rightHand.positionWeight, 1);
    EXPECT_FLOAT_EQ(body->rightHand.rotationWeight, 0) << "EffectRotation is off";
    EXPECT_TRUE(poser.enabled());
    EXPECT_EQ(poser.poseRoot.get(), &grip.transform());
    EXPECT_TRUE(follower.following());
    EXPECT_EQ(part.transform().parent(), &PlayerTransform()) << "MakeChild hangs the part on the character";
    // A little over a second, for hand and part to settle. The part is then expected 0.05 below
    // the hand, which is the follower's offset.
    Frames(70, kFrame);
    const Vector3 handAt = hand->transform().position();
    EXPECT_LT(glm::length(part.transform().position() - (handAt + Vector3(0, -0.05f, 0))), 0.02f)
        << "the part sits on the hand";

    // Stopping has to undo what the action set: the weight, the poser and its root, the following
    // and the parent.
    action->StopAction();
    EXPECT_FLOAT_EQ(body->rightHand.positionWeight, 0);
    EXPECT_FALSE(poser.enabled());
    EXPECT_EQ(poser.poseRoot.get(), nullptr);
    EXPECT_FALSE(follower.following());
    EXPECT_EQ(part.transform().parent(), &gm->gameObject().transform()) << "given back";

    ik.Reset();
    EXPECT_LT(glm::length(part.transform().position() - Vector3(0.5f, 0.9f, 0.5f)), 1e-4f) << "back where it started";
}

TEST_F(HumanoidTest, AutomaticHandSetUpFollowsEnablingAndManualIgnoresIt) {
    BuildActingLevel();
    Object& target = Marker("Target", {0.4f, 1, 0.4f});
    for (bool manual : {true, false}) {
        Object& o = Marker("SetUp", {0, 0, 0});
        // Inactive before the component is added, so that enabling comes only after Manual and the
        // target are set.
        o.SetActive(false);
        auto& ik = o.AddComponent<Orv::StateIK>();
        ik.Manual = manual;
        ik.IsPlayer = true;
        ik.LeftHand = &target.transform();
        o.SetActive(true);
        // An automatic set-up takes the hand when enabled and lets go when disabled; a manual one
        // leaves the weight at 0 through both.
        EXPECT_FLOAT_EQ(body->leftHand.positionWeight, manual ? 0 : 1) << manual;
        o.SetActive(false);
        EXPECT_FLOAT_EQ(body->leftHand.positionWeight, 0) << manual;
    }
}

TEST_F(HumanoidTest, RunningFadesTheHeadAimingOutWithinHalfASecond) {
    BuildActingLevel();
    Object& player = gm->Player->gameObject();
    auto& look = player.AddComponent<LookAtIK>();
    auto& rigidbody = player.AddComponent<Rigidbody>();
    rigidbody.isKinematic = true;
    // Seen from the player at the origin, the marker is atan(3 / 0.5) = 80.5 degrees from straight
    // ahead, against a limit of 75.
    Object& view = Marker("Camera", {3, 1.6f, 0.5f});  // off to the side: outside half of 150 degrees
    auto& handler = player.AddComponent<Orv::LookAtIKHandler>();
    handler.camera = &view.transform();
    Frames(16, kFrame);
    // 16 frames are 0.25 s, which gives 0.5. The tolerance is a little more than one frame's step
    // of 2/64.
    EXPECT_NEAR(look.weight, 0.5f, 2.5f * kFrame) << "fading in at 2 per second";
    // 36 frames would add up to 1.125, so the weight is held at 1.
    Frames(20, kFrame);
    EXPECT_FLOAT_EQ(look.weight, 1);
    rigidbody.velocity = {0, 0, 3};
    Frames(32, kFrame);
    EXPECT_FLOAT_EQ(look.weight, 0) << "gone within half a second of running";
    rigidbody.velocity = {0, 0, 0};
    view.transform().SetPosition({0, 1.6f, 3});  // straight ahead: inside the view angle
    // Forty frames are enough to fade fully in again, and the body no longer runs, so a weight
    // still at 0 comes from the view angle.
    Frames(40, kFrame);
    EXPECT_FLOAT_EQ(look.weight, 0);
}

}  // namespace
}  // namespace level_testing
