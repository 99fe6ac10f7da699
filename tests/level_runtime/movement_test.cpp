// The player's movement: the input component, the character controller's
// formulas and the Grounder, on a character standing on a floor.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "level_fixture.h"
#include "level_runtime/character_controller.h"
#include "level_runtime/grounder.h"
#include "platform/core/read_context.h"
#include "platform/core/transform.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/core/scene_service.h"

namespace level_testing {
namespace {

constexpr float kFrame = 0.02f;  // one physics step a frame
// The ground and forward masks below are 1, which is the bit of layer 0, so on layer 8 the
// player's own capsule is not in them.
constexpr int kPlayerLayer = 8;

class MovementTest : public LevelTest {
protected:
    // `settings` adds to or replaces the controller's fields and `grounder` is the whole content
    // of the Grounder asset. The default has four rays, 0.1 to each side of the player.
    void BuildWalkingLevel(const nlohmann::json& settings = nlohmann::json::object(),
                           const nlohmann::json& grounder = {{"GroundCheckOffset", {{0.1, 0, 0.1}, {-0.1, 0, 0.1},
                                                                                    {0.1, 0, -0.1}, {-0.1, 0, -0.1}}}}) {
        // The asset file has to be there before Author reads m_Grounder, which names it by path.
        std::filesystem::create_directories(content_ / "settings");
        std::ofstream(content_ / "settings" / "Grounder.json") << grounder.dump();
        // Physics is installed before any collider or body is added.
        PhysicsWorld::Install(*engine_);
        BuildLevel();
        // One unit thick and centred at -0.5, so the top of the floor is at height 0.
        Solid("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));

        player = &gm->Player->gameObject();
        player->SetLayer(kPlayerLayer);
        body = &player->AddComponent<Rigidbody>();
        auto& capsule = player->AddComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.5f;
        // The capsule reaches from 1 - 0.75 = 0.25 up to 1.75. It ends above the floor, so the
        // player's standing height comes from the Grounder and not from the capsule resting on the
        // ground.
        capsule.center = Vector3(0, 1, 0);
        Object& model = Object::Create("Model", player->transform());
        modelAnimator = &model.AddComponent<Animator>();
        auto controllerAsset = std::make_shared<AnimatorController>();
        for (const char* s : {"Idle", "Jump", "Land", "RunLand"}) controllerAsset->states.push_back({s, nullptr, 1, true, {}});
        // The indices follow the list above: 1 is Jump, 2 is Land and 3 is RunLand. Entering a
        // state sets "Jumping", so the Bool tells whether the jump or a landing was played last.
        controllerAsset->states[1].setOnEnter = {{"Jumping", true}};
        controllerAsset->states[2].setOnEnter = {{"Jumping", false}};
        controllerAsset->states[3].setOnEnter = {{"Jumping", false}};
        controllerAsset->defaultState = "Idle";
        gm->Player->runtimeAnimatorController = controllerAsset;

        character = &player->AddComponent<Orv::CharacterController>();
        nlohmann::json fields = {{"m_Grounder", {{"asset", "settings/Grounder.json"}}},
                                 {"GroundMask", 1},
                                 {"ForwardMask", 1},
                                 {"ForwarCastHeight", 0.5},
                                 {"ForwarCastDistance", 0.6},
                                 {"UseRootMotion", false}};
        // The caller's values win where a key is in both; a null m_Grounder, for example, takes
        // the asset away.
        fields.update(settings);
        Author(*character, fields);
        // Set directly, since it points at an object of the level and not at a value a settings
        // field could hold.
        character->m_Character = modelAnimator;
    }

    Object& Solid(const std::string& name, Vector3 center, Vector3 size) {
        Object& o = Object::Create(name);
        o.transform().SetPosition(center);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }


    // The axes are shared static state and keep their values over the frames that follow, until
    // the next call.
    void Stick(float h, float v) {
        CrossPlatformInputManager::SetAxis("Horizontal", h);
        CrossPlatformInputManager::SetAxis("Vertical", v);
    }
    // The button goes down before the frame and up after it, so exactly one frame sees it held.
    void Press(const std::string& button, float frame = kFrame) {
        CrossPlatformInputManager::SetButtonDown(button);
        Frames(1, frame);
        CrossPlatformInputManager::SetButtonUp(button);
    }
    // In degrees. Where the turn may be to the left, compare it through DeltaAngle, which gives a
    // signed difference instead of a value near 360.
    float Yaw() const { return EulerAngles(player->transform().rotation()).y; }
    Animator& anim() const { return *gm->Player; }

    Object* player = nullptr;
    Rigidbody* body = nullptr;
    Animator* modelAnimator = nullptr;
    Orv::CharacterController* character = nullptr;
};

TEST_F(MovementTest, StandsOnTheFloorAndTheStickMovesItRelativeToTheWorldWithoutACamera) {
    BuildWalkingLevel();
    Frames(30, kFrame);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 0, 1e-3f);
    EXPECT_TRUE(Logged("Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", "
                       "for camera-relative controls."));

    Stick(0, 1);
    // One second at a speed of 1 covers at most about 1 unit; the bound of 0.8 below leaves room
    // for getting up to speed.
    Frames(50, kFrame);
    EXPECT_NEAR(character->forwardAmount(), 0.5f, 1e-4f) << "walking uses half the stick";
    EXPECT_EQ(anim().GetFloat("Walk"), 1);
    EXPECT_NEAR(anim().GetFloat("Run"), 3, 0.05f);
    EXPECT_NEAR(body->velocity.z, 1, 1e-3f) << "the walking speed without root motion, times the forward amount";
    EXPECT_GT(player->transform().position().z, 0.8f);
    EXPECT_NEAR(player->transform().position().y, 0, 1e-3f);

    // Run is a toggle: the button is up again after one frame, yet the hundred frames that follow
    // are run at full speed.
    Press("Run");
    Frames(100, kFrame);
    EXPECT_TRUE(controller->runToggled());
    EXPECT_NEAR(character->forwardAmount(), 1, 1e-4f);
    EXPECT_NEAR(anim().GetFloat("Run"), 100, 0.5f);
    EXPECT_NEAR(body->velocity.z, 5, 1e-3f) << "full run: the top of the run range";
}

TEST_F(MovementTest, WithoutControlTheCharacterStopsAndKeepsFacing) {
    BuildWalkingLevel();
    Stick(1, 1);
    Frames(20, kFrame);
    const float yaw = Yaw();
    // The stick stays pushed to (1, 1), so the stop can come only from the loss of control.
    controller->CanControl = false;
    Frames(60, kFrame);
    EXPECT_EQ(character->forwardAmount(), 0);
    EXPECT_EQ(character->turnAmount(), 0);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);
    EXPECT_NEAR(glm::length(Vector3(body->velocity.x, 0, body->velocity.z)), 0, 1e-4f);
    EXPECT_EQ(anim().GetFloat("Walk"), 0);
    EXPECT_NEAR(anim().GetFloat("Turn"), 0, 1e-3f);
}

// Turns: the angle of the local move, at a rate between the standing and the moving turn speed.
TEST_F(MovementTest, TurnAmountsAndRates) {
    // The expected turn is angle * rate * frame time. Standing, a move to the right gives 1.571 *
    // 180 * 0.02 = 5.65 degrees. The diagonal case has a forward amount of 0.5, so its rate is
    // halfway, 270, and it gives 0.785 * 270 * 0.02 = 4.24 degrees.
    struct Case {
        Vector3 move;
        float turnAmount;  // radians
        float forward;
        float degreesPerFrame;
    } cases[] = {
        {{1, 0, 0}, kPi / 2, 0, kPi / 2 * 180 * kFrame},  // standing: 180 degrees a second per radian
        {{-0.5f, 0, 0}, -kPi / 2, 0, -kPi / 2 * 180 * kFrame},
        {{0, 0, 3}, 0, 1, 0},  // length 3 is normalised to 1
        {{0, 0, 0.5f}, 0, 0.5f, 0},
        {{0.5f, 0, 0.5f}, kPi / 4, 0.5f, kPi / 4 * Lerp(180.0f, 360.0f, 0.5f) * kFrame},
    };
    BuildWalkingLevel();
    // The input component is switched off so that it makes no moves of its own between the calls
    // below.
    controller->SetEnabled(false);
    Frames(5, kFrame);
    for (const Case& c : cases) {
        // Back to no rotation before each case, so that the local move equals the world move and
        // the yaw afterwards is this call's turn alone.
        player->transform().SetRotation(Quaternion(1, 0, 0, 0));
        character->Move(c.move, false);
        EXPECT_NEAR(character->turnAmount(), c.turnAmount, 1e-4f) << FormatVector3(c.move);
        EXPECT_NEAR(character->forwardAmount(), c.forward, 1e-4f) << FormatVector3(c.move);
        EXPECT_NEAR(DeltaAngle(0, Yaw()), c.degreesPerFrame, 1e-3f) << FormatVector3(c.move);
    }
    player->transform().SetRotation(Quaternion(1, 0, 0, 0));
    character->Move(Vector3(-1, 0, -0.001f), false);
    // Turned 5.66 degrees left this frame; the move is 90.06 degrees left of the old facing.
    EXPECT_NEAR(character->angleDiff(), -90.06f + 5.66f, 0.01f) << "signed, from the facing to the move";
}

TEST_F(MovementTest, LeanFollowsTheStickUpToItsLimit) {
    BuildWalkingLevel({{"m_LeanAngle", 10}});
    controller->SetEnabled(false);
    Frames(5, kFrame);
    // No frame runs inside the loop, so the lean has to be brought on by Move itself, a little
    // with each call, until it settles at the limit.
    for (int i = 0; i < 200; ++i) {
        player->transform().SetRotation(Quaternion(1, 0, 0, 0));  // keep the request sideways
        character->Move(Vector3(1, 0, 0), false);
    }
    const Vector3 lean = modelAnimator->transform().localEulerAngles();
    // Leaning to the right is a negative roll. DeltaAngle turns an angle such as 350 into -10.
    EXPECT_NEAR(DeltaAngle(0, lean.z), -10, 0.05f);
    EXPECT_NEAR(DeltaAngle(0, lean.x), 0, 0.05f);
}

TEST_F(MovementTest, JumpsOnlyFromTheGroundAndTheGroundCheckChangesWhileAirborne) {
    BuildWalkingLevel({{"m_JumpPower", 6}});
    Frames(10, kFrame);
    ASSERT_TRUE(character->isGrounded());

    Press("Jump");
    EXPECT_FALSE(character->isGrounded());
    // Both checks are 0 straight after the jump, so the rays have no length and cannot find the
    // floor the character has yet to leave.
    EXPECT_EQ(character->groundCheckDistance(), 0);
    EXPECT_EQ(character->groundCheckDistanceOffset(), 0);
    EXPECT_TRUE(anim().GetBool("Jumping"));
    Frames(3, kFrame);
    EXPECT_GT(body->velocity.y, 0);
    EXPECT_FLOAT_EQ(character->groundCheckDistance(), 0.01f) << "rising: the floor it left cannot catch it";
    EXPECT_FLOAT_EQ(character->groundCheckDistanceOffset(), 0.01f);

    const float rising = body->velocity.y;
    // The frame that handles this press still applies gravity, so without a second jump the upward
    // speed must have dropped.
    Press("Jump");  // in the air: no second jump
    EXPECT_LT(body->velocity.y, rising);

    float apex = 0;
    // Rising takes about 6 / (2 * 9.81) = 0.31 s, some fifteen frames. The highest point is
    // sampled after each one.
    while (body->velocity.y > 0) {
        Frames(1, kFrame);
        apex = std::max(apex, player->transform().position().y);
    }
    // 6 up against twice the gravity: 36 / (4 * 9.81) high, less a step's worth.
    EXPECT_NEAR(apex, 36 / (4 * 9.81f), 0.15f);
    // One more frame, so that the controller has updated at least once with the body no longer
    // rising.
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(character->groundCheckDistance(), 0.2f) << "falling: the original check is back";
    EXPECT_FLOAT_EQ(character->groundCheckDistanceOffset(), 0.1f);
    Frames(60, kFrame);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_FALSE(anim().GetBool("Jumping")) << "landing cross-faded to Land";
    EXPECT_NEAR(player->transform().position().y, 0, 1e-3f);
}

// At 60 frames a second some frames have no physics step: a jump asked for
// in one of them must still leave the floor.
TEST_F(MovementTest, EveryJumpLeavesTheGroundWhateverTheFrameAndStepPhase) {
    BuildWalkingLevel({{"m_JumpPower", 6}});
    // Frames here are shorter than the 0.02 s physics step: six frames take as long as five steps,
    // so one frame in six has none.
    Frames(10, 1.0f / 60);
    for (int jump = 0; jump < 6; ++jump) {
        Press("Jump", 1.0f / 60);
        float apex = 0;
        // 1.5 s, more than twice the 0.61 s or so that a jump lasts, so the character must be back
        // on the ground at the end.
        for (int i = 0; i < 90; ++i) {
            Frames(1, 1.0f / 60);
            apex = std::max(apex, player->transform().position().y);
        }
        // Well under the 0.92 that the full jump reaches, but far more than a character that never
        // left the floor would show.
        EXPECT_GT(apex, 0.6f) << "jump " << jump;
        EXPECT_TRUE(character->isGrounded()) << "jump " << jump;
        Frames(jump + 1, 1.0f / 60);  // a different phase for the next one
    }
}

TEST_F(MovementTest, AWallInFrontBlocksForwardButNotTurning) {
    BuildWalkingLevel();
    // The forward ray starts at height 0.5 and is 0.6 long; the wall stands from 0 to 2, so the
    // ray meets it at half its length.
    Solid("Wall", Vector3(0, 1, 0.4f), Vector3(4, 2, 0.2f));  // its face 0.3 ahead of the player
    Stick(0, 1);
    Frames(10, kFrame);
    EXPECT_FALSE(character->canMoveForward());
    EXPECT_FALSE(anim().GetBool("CanMove"));
    EXPECT_EQ(character->forwardAmount(), 0);
    EXPECT_NEAR(player->transform().position().z, 0, 1e-3f);
    // A sideways stick asks for a turn, which the blocked way ahead must not hold back.
    Stick(1, 0);
    Frames(10, kFrame);
    EXPECT_GT(DeltaAngle(0, Yaw()), 10) << "turning still works";
}

TEST_F(MovementTest, RaysThatAllMissLeaveItFallingUnderDoubleGravity) {
    // A single ray from the centre is enough here, since nothing is within its reach at height 50.
    BuildWalkingLevel(nlohmann::json::object(), {{"GroundCheckOffset", {{0, 0, 0}}}});
    player->transform().SetPosition(Vector3(0, 50, 0));
    Frames(25, kFrame);  // half a second
    EXPECT_FALSE(character->isGrounded());
    // The tolerance is a little more than the 0.39 that doubled gravity adds in one step.
    EXPECT_NEAR(body->velocity.y, -2 * 9.81f * 0.5f, 0.5f);
}

// Four rays: four hit heights and the character's own, over five.
TEST_F(MovementTest, GrounderAveragesTheHitsWithTheOwnHeight) {
    // PositionSpeed is so high that a single call is expected to bring the height to the average
    // itself and not just nearer to it.
    BuildWalkingLevel(nlohmann::json::object(), {{"PositionSpeed", 1e6}, {"GroundCheckOffset", {{0.1, 0, 0.1}, {-0.1, 0, 0.1}, {0.1, 0, -0.1}, {-0.1, 0, -0.1}}}});
    controller->SetEnabled(false);
    // With the player at x = 5 the step covers 5.0 to 5.2, so the rays at 5.1 meet its top and
    // those at 4.9 meet the floor.
    Solid("Step", Vector3(5.1f, 0.05f, 0), Vector3(0.2f, 0.1f, 1));  // under the +x rays only: top at 0.1
    player->transform().SetPosition(Vector3(5, 0, 0));
    Frames(1, kFrame);
    std::string error;
    const auto grounder = engine_->scenes().assets().Load<Orv::Grounder>("settings/Grounder.json", error);
    ASSERT_TRUE(grounder);
    player->transform().SetPosition(Vector3(5, 0.05f, 0));
    ASSERT_TRUE(grounder->Grounded(player->transform(), 0.2f, 0.1f, LayerMask::Everything(), nullptr));
    EXPECT_NEAR(player->transform().position().y, (2 * 0.1f + 2 * 0 + 0.05f) / 5, 1e-4f);
    // Three units up, the short rays reach neither the step nor the floor.
    player->transform().SetPosition(Vector3(5, 3, 0));
    EXPECT_FALSE(grounder->Grounded(player->transform(), 0.2f, 0.1f, LayerMask::Everything(), nullptr));
    EXPECT_EQ(player->transform().position().y, 3) << "no hit changes nothing";
    // Just after a jump the checks are 0 and, before a physics step, the character still stands on the floor.
    player->transform().SetPosition(Vector3(-5, 0, 0));
    EXPECT_FALSE(grounder->Grounded(player->transform(), 0, 0, LayerMask::Everything(), nullptr))
        << "a ray of no length finds no ground";

    // Two mistakes in one file: the load has to fail, and the message has to name both fields as
    // well as the file.
    std::ofstream(content_ / "settings" / "Bad.json") << R"({"PositionSpeed": "fast", "Speed": 1})";
    EXPECT_FALSE(engine_->scenes().assets().Load<Orv::Grounder>("settings/Bad.json", error));
    EXPECT_NE(error.find(".PositionSpeed: expected a number"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown field 'Speed' of Orv::Grounder"), std::string::npos) << error;
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
}

TEST_F(MovementTest, WithoutAGrounderItReportsAndStaysPut) {
    // The null replaces the asset path that BuildWalkingLevel would use. The stick is pushed
    // forward below, so a forward amount of 0 shows that the move was not carried out.
    BuildWalkingLevel({{"m_Grounder", nullptr}});
    Stick(0, 1);
    Frames(10, kFrame);
    EXPECT_TRUE(Logged("There is No Grounder Assign To this Object"));
    EXPECT_EQ(character->forwardAmount(), 0);
}

}  // namespace
}  // namespace level_testing
