// The talking sandbox's pick-up, in process: the technician's right hand
// reaches the fan's grip point and its fingers close to the grip pose; then
// it lifts the fan, which follows the hand.

#include <gtest/gtest.h>

#include <memory>

#include "../support/game_engine.h"
#include "level_runtime/action_trigger.h"
#include "level_runtime/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace {

using namespace engine;

// Loads the talking sandbox, sets off the pick-up and checks it at two moments: first with the
// hand at the grip point and the fingers closed, then with the fan raised and still in the hand.
// Both halves share one engine and scene, so the second starts from the pose the first left. Time
// moves only through the fixed 1/60 s frames run here, so the frame counts decide which stage of
// the action is measured.
TEST(TalkSceneTest, ThePickUpPutsTheHandOnTheFanWithTheFingersClosedThenLiftsIt) {
    const auto game = game_testing::GameEngine();  // the technician's clips and controller
    Engine& engine = *game;
    engine.scenes().LoadSceneNow("TalkSandbox");
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);

    World& world = engine.world();
    world.Find("PickUp")->GetComponent<Orv::ActionTrigger>()->SetAction();
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);  // glided and reached; the lift is due at 2.5 s

    const Animator& technician = *Orv::GameManager::Instance()->Player;
    // A reference, not a copy: the check after the lift reads the hand where it is by then, while
    // `grip` keeps the position it had here.
    const Transform& hand = *technician.FindBone("RightHand");
    const Vector3 grip = world.Find("NewFan/Grip")->transform().position();
    const Vector3 shoulder = technician.FindBone("RightUpperArm")->position();
    EXPECT_LT(glm::length(hand.position() - grip), 0.02f)
        << "the hand is on the fan; shoulder to grip " << glm::length(grip - shoulder) << ", hand at "
        << hand.position().x << " " << hand.position().y << " " << hand.position().z << ", grip at " << grip.x << " "
        << grip.y << " " << grip.z;
    // Without a Fingers child the failure is recorded and the hand itself returned, so callers
    // still get a valid transform.
    const auto fingers = [&](const char* handBone) -> const Transform& {
        const Transform& h = *technician.FindBone(handBone);
        for (std::size_t i = 0; i < h.childCount(); ++i)
            if (h.GetChild(i).gameObject().name() == "Fingers") return h.GetChild(i);
        ADD_FAILURE() << "no fingers under " << handBone;
        return h;
    };
    const Quaternion closed = world.Find("GripPose/Fingers")->transform().localRotation();
    // q and -q are the same rotation, hence the absolute value. A dot of 0.9999 allows about 1.6
    // degrees between the poses; the left hand's 0.999 asks for more than about 5.
    EXPECT_GT(std::abs(glm::dot(fingers("RightHand").localRotation(), closed)), 0.9999f);
    EXPECT_LT(std::abs(glm::dot(fingers("LeftHand").localRotation(), closed)), 0.999f)
        << "the left hand keeps its animated fingers";

    const Vector3 onBench = world.Find("NewFan")->transform().position();
    // Another 1.5 s brings the action to 3.5 s, one second after the lift is due.
    for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60);
    const Vector3 fan = world.Find("NewFan")->transform().position();
    EXPECT_TRUE(technician.GetCurrentAnimatorStateInfo(0).IsName("Hold"));
    EXPECT_GT(fan.y, onBench.y + 0.1f) << "lifted off the bench";
    EXPECT_LT(glm::length(fan - hand.position()), 0.15f) << "held in the hand";
    EXPECT_GT(std::abs(glm::dot(fingers("RightHand").localRotation(), closed)), 0.9999f) << "still gripping";
    // The instance is static and outlasts this test's engine, so it is cleared for the next test.
    Orv::GameManager::_Instance() = nullptr;
}

}  // namespace
