// Clips, the controller's states and transitions, cross-fades, root motion
// and clip events.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/animation/animator.h"
#include "platform/core/asset.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/math/mathf.h"

namespace engine::testing {
namespace {

// A clip that moves one bone from `from` to `to` along x over one second,
// yawing it from 0 to 90 degrees.
std::shared_ptr<AnimationClip> Sweep(const std::string& bone, float from, float to, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    clip->loop = loop;
    // The clip lasts one second, so a time in seconds is also the share of the clip played. With
    // `from` equal to `to` the bone keeps its x but still turns.
    clip->tracks.push_back({bone,
                            {{0, Vector3(from, 1, 0)}, {1, Vector3(to, 1, 0)}},
                            {{0, Euler(0, 0, 0)}, {1, Euler(0, 90, 0)}}});
    return clip;
}

class Footsteps : public Component {
public:
    int steps = 0;
    // The clip event in the events test finds the method by this name, so the two strings must
    // match.
    static void Bind(TypeBuilder<Footsteps>& t) { t.op("Step", &Footsteps::Step); }
    void Step() { ++steps; }
};

class RootMotionTaker : public Component, public AnimatorMoveHandler {
public:
    Vector3 received{0, 0, 0};
    // Sums the travel of each step and moves nothing, so a test can compare the total with what
    // the clip should give.
    void OnAnimatorMove() override { received += gameObject().GetComponent<Animator>()->deltaPosition(); }
};

// A character with one bone and a controller whose states put that bone at telling places: Left
// holds x = 0, Right holds x = 2 and Once goes from 0 to 1. ArmX therefore shows which state plays
// and how far a blend has got. Tests change `controller_` before they call Animate, which gives it
// to the animator.
class AnimationTest : public EngineTest {
public:
    AnimationTest() {
        Registry::Global().Add<Footsteps>("Test::Footsteps");
        character_ = &Make("Character");
        bone_ = &Make("Arm");
        bone_->transform().SetParent(&character_->transform());
        controller_ = std::make_shared<AnimatorController>();
        controller_->parameters = {{"Speed", AnimatorParameterType::Float, 0},
                                   {"Wave", AnimatorParameterType::Trigger, 0},
                                   {"Ready", AnimatorParameterType::Bool, 0}};
        controller_->states = {{"Left", Sweep("Arm", 0, 0), 1, true, {}},
                               {"Right", Sweep("Arm", 2, 2), 1, true, {{"Ready", true}}},
                               {"Once", Sweep("Arm", 0, 1, false), 1, false, {}}};
        controller_->defaultState = "Left";
    }
    Animator& Animate() {
        Animator& a = character_->AddComponent<Animator>();
        a.runtimeAnimatorController = controller_;
        return a;
    }
    float ArmX() const { return bone_->transform().localPosition().x; }

    Object* character_ = nullptr;
    Object* bone_ = nullptr;
    std::shared_ptr<AnimatorController> controller_;
};

TEST_F(AnimationTest, SamplingIsLinearBetweenKeysAndWrapsWhenLooping) {
    const auto clip = Sweep("Arm", 0, 2);
    const AnimationClip::Track& track = clip->tracks.front();
    const BonePose quarter = AnimationClip::Sample(track, 0.25f, BonePose{});
    // A quarter of the way from 0 to 2 is 0.5, and a quarter of 90 degrees is 22.5.
    EXPECT_NEAR(quarter.position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(EulerAngles(quarter.rotation).y, 22.5f, 1e-3f);
    // Sample does not wrap, even for a looping clip: time 5 gives the last key. Wrapping is left
    // to the animator, as the frames below show.
    EXPECT_NEAR(AnimationClip::Sample(track, 5, BonePose{}).position.x, 2, 1e-5f);  // held past the last key

    controller_->states[0].clip = clip;
    Animate();
    // 1.5 s wraps to 0.5 s, halfway from 0 to 2.
    Frames(75, 0.02f);  // 1.5 s of a one-second looping clip
    EXPECT_NEAR(ArmX(), 1.0f, 1e-3f);
}

TEST_F(AnimationTest, CrossFadeBlendsByElapsedShareAndEndsInTheNewState) {
    Animator& a = Animate();
    Frames(1, 0.1f);
    a.CrossFade("Right", 0.4f);
    Frames(1, 0.1f);
    EXPECT_NEAR(a.transitionWeight(), 0.25f, 1e-4f);
    EXPECT_NEAR(ArmX(), 0.5f, 1e-4f);  // a quarter of the way from 0 to 2
    EXPECT_TRUE(a.GetBool("Ready")) << "entering a state sets its bools";
    // Starting the fade over would drop the weight to 0, so an unchanged 0.25 shows the second
    // request was ignored.
    a.CrossFade("Right", 0.4f);  // asked again on the way: the fade goes on
    EXPECT_NEAR(a.transitionWeight(), 0.25f, 1e-4f);
    // With the first 0.1 s these frames complete the 0.4 s fade.
    Frames(3, 0.1f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Right"));
    EXPECT_NEAR(ArmX(), 2.0f, 1e-4f);

    // An unknown state name leaves the current state playing and logs one warning.
    a.CrossFade("Nowhere", 0.1f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Right"));
    EXPECT_EQ(log_->Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(AnimationTest, TransitionsFollowConditionsTriggersAndExitTime) {
    // The first two transitions wait on their conditions alone, with -1 for no exit time. The last
    // has no condition and leaves once 0.9 of the clip has played. All have a duration of 0, so
    // they switch without a blend.
    controller_->transitions = {
        {"Left", "Right", 0, -1, {{"Speed", ConditionMode::Greater, 0.5f}}},
        {"Right", "Once", 0, -1, {{"Wave", ConditionMode::If, 0}}},
        {"Once", "Left", 0, 0.9f, {}},
    };
    Animator& a = Animate();
    a.SetFloat("Speed", 0.5f);  // strictly greater is needed
    Frames(2, 0.05f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Left"));
    a.SetFloat("Speed", 0.6f);
    Frames(1, 0.05f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Right"));
    // Back to 0 before the round trip ends; at 0.6 the character would leave Left again as soon as
    // it got there.
    a.SetFloat("Speed", 0);
    a.SetTrigger("Wave");
    Frames(1, 0.05f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Once"));
    EXPECT_FALSE(a.IsTriggerSet("Wave")) << "the transition uses its trigger up";
    Frames(17, 0.05f);  // 0.85 of the clip
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Once"));
    // From 0.85 these frames reach 0.95. One frame would land on 0.9 itself, where rounding could
    // decide the result.
    Frames(2, 0.05f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Left"));
}

TEST_F(AnimationTest, DampedFloatsEaseTowardsTheirTarget) {
    Animator& a = Animate();
    // The damped form takes its own time step, so each call eases the value on and no frames are
    // needed. The 60 calls below make 1.2 s, twelve times the damping time of 0.1 s, enough to
    // settle within 0.001 of the target.
    a.SetFloat("Speed", 1, 0.1f, 0.02f);
    const float first = a.GetFloat("Speed");
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 0.5f);
    for (int i = 0; i < 60; ++i) a.SetFloat("Speed", 1, 0.1f, 0.02f);
    EXPECT_NEAR(a.GetFloat("Speed"), 1, 1e-3f);
}

TEST_F(AnimationTest, RootMotionIsHandedToTheTakerAndTheRootBoneStaysPut) {
    // The bone and the new clip's track must share the name, or the clip would not move this bone.
    bone_->SetName("Hips");
    controller_->states[0].clip = Sweep("Hips", 0, 1.5f);  // 1.5 units a cycle
    character_->transform().SetRotation(Euler(0, 90, 0));    // facing +X: local x travel is world -Z
    Animator& a = Animate();
    RootMotionTaker& taker = character_->AddComponent<RootMotionTaker>();
    Frames(60, 0.025f);  // 1.5 s
    // 1.5 laps of 1.5 units are 2.25. The jump back at the loop must not count as travel: it would
    // take 1.5 off and leave 0.75.
    EXPECT_NEAR(taker.received.z, -2.25f, 1e-3f);
    EXPECT_NEAR(taker.received.x, 0, 1e-4f);
    EXPECT_NEAR(ArmX(), 0, 1e-5f);
    EXPECT_NEAR(character_->transform().position().z, 0, 1e-5f) << "the taker, not the animator, moves it";

    // With the taker disabled and applyRootMotion on, the animator moves the character itself: 0.5
    // s at 1.5 units a second is 0.75.
    taker.SetEnabled(false);
    a.applyRootMotion = true;
    Frames(20, 0.025f);
    EXPECT_NEAR(character_->transform().position().z, -0.75f, 1e-3f);
}

TEST_F(AnimationTest, EventsFireOncePerPassIncludingLaps) {
    controller_->states[0].clip->events = {{0.5f, "Step", std::nullopt}};
    Footsteps& steps = character_->AddComponent<Footsteps>();
    Animate();
    // The event at 0.5 falls where the second frame ends and the third begins, yet it counts once.
    // The one at 2.5 falls on the end of the last frame and still counts.
    Frames(10, 0.25f);  // 2.5 s: passes 0.5, 1.5 and 2.5
    EXPECT_EQ(steps.steps, 3);
}

TEST(AnimationFiles, ReadErrorsNameTheFileAndEntry) {
    const auto dir = std::filesystem::temp_directory_path() / "gm_animation_files";
    std::filesystem::create_directories(dir);
    // This key has three numbers where a time and three angles are needed. The controller below is
    // well-formed JSON, but its transition leads to a state that is not in the list.
    std::ofstream(dir / "bad.clip.json") << R"({"length": 1, "tracks": {"Head": {"rotation": [[0, 1, 2]]}}})";
    std::ofstream(dir / "bad.controller.json")
        << R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Run"}]})";
    AssetStore assets(dir);
    std::string error;
    // A bad file gives null, and the error text holds the path to the faulty entry, down to its
    // index.
    EXPECT_EQ(ReadAnimationClip(dir / "bad.clip.json", error), nullptr);
    EXPECT_NE(error.find("tracks.Head.rotation[0]: expected a key [time, x, y, z]"), std::string::npos) << error;
    EXPECT_EQ(ReadAnimatorController(dir / "bad.controller.json", assets, error), nullptr);
    EXPECT_NE(error.find("transitions[0].to: no state named Run"), std::string::npos) << error;
    // EXPECT lets the test go on after a failure, so the folder is removed even when a check above
    // fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
