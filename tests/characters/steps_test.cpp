// Footsteps: a foot's trigger touching the ground leaves a mark, a puff of
// dust and a random step sound; water gives a splash; the throttle and the
// on/off switch.

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "characters/character_ability.h"
#include "characters/step_trigger.h"
#include "characters/steps_manager.h"
#include "platform/effects/particle_system.h"

namespace character_testing {
namespace {

// Lowers a small trigger sphere onto box colliders and reads what the StepTrigger and the
// StepsManager above it made of the contact: particles, played clips and the throttle flag. The
// fixture builds a floor, a rug and a pond side by side, told apart by layer, and a customer with
// one foot hanging clear of them. A test moves the foot by setting its position and then runs
// frames, since contacts are found only while the engine steps. Those frames also run down the
// throttle, so the number of frames between two steps is part of each test.
constexpr int kGroundLayer = 9;
constexpr int kWaterLayer = 4;

class StepsTest : public CharacterTest {
protected:
    void SetUp() override {
        PhysicsWorld::Install(*engine_);
        BuildLevel();
        // The boxes are 1 high, so the floor and the pond have their tops at y = 0. The floor
        // spans x from -4 to 4 and the pond from 6 to 14. The rug stands on the floor from y = 0
        // to 1 and spans x from 1.5 to 2.5.
        Ground("Floor", {0, -0.5f, 0}, kGroundLayer);
        Ground("Rug", {2, 0.5f, 0}, kGroundLayer).transform().SetLocalScale({0.125f, 1, 0.125f});  // 1 x 1, on the floor
        Ground("Pond", {10, -0.5f, 0}, kWaterLayer);

        Object& character = Object::Create("Customer");
        steps = &character.AddComponent<StepsManager>();
        steps->GroundLayer = LayerMask::Of({kGroundLayer});
        steps->WaterMask = LayerMask::Of({kWaterLayer});
        steps->clips = {std::make_shared<AudioClip>(), std::make_shared<AudioClip>()};
        steps->WaterClips = {std::make_shared<AudioClip>()};
        steps->Tracks = &Effect("Tracks", character);
        steps->Dust = &Effect("Dust", character);
        steps->WaterSplash = &Effect("Splash", character);

        // Nothing here hands the manager to the trigger; the foot belongs to it by being a child
        // of the customer. It starts at y = 1, away from the floor, so the first frame makes no
        // step.
        Object& footObject = Object::Create("FootL", character.transform());
        footObject.transform().SetPosition({0, 1, 0});
        footObject.AddComponent<Rigidbody>().isKinematic = true;
        auto& sole = footObject.AddComponent<SphereCollider>();
        sole.radius = 0.06f;
        sole.isTrigger = true;
        foot = &footObject.AddComponent<StepTrigger>();
        Frames(1, kStep);
    }

    Object& Ground(const std::string& name, Vector3 center, int layer) {
        Object& o = Object::Create(name);
        o.SetLayer(layer);
        o.transform().SetPosition(center);
        o.AddComponent<BoxCollider>().size = Vector3(8, 1, 8);
        return o;
    }

    ParticleSystem& Effect(const std::string& name, Object& parent) {
        Object& o = Object::Create(name, parent.transform());
        auto& system = o.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        // With no speed and a lifetime of 10 seconds, particles neither drift nor expire during a
        // test, so particleCount gives the total emitted so far.
        system.startSpeed = 0;
        system.startLifetime = 10;  // marks stay a while
        o.SetActive(false);          // a template
        return system;
    }

    // Puts the foot down at (x, height, z) for one step, then lifts it.
    void StepAt(float x, float height = 0.03f, float z = 0) {
        // At height 0.03 the sole of radius 0.06 reaches down to -0.03 and cuts into a surface at
        // y = 0. Lifted to 1 it is clear of the floor and the pond, but not of the rug, whose top
        // is also at 1.
        foot->transform().SetPosition({x, height, z});
        Frames(1, kStep);
        foot->transform().SetPosition({x, 1, z});
        Frames(1, kStep);
    }
    std::size_t Sounds() const { return foot->StepAudio->played().size(); }

    StepsManager* steps = nullptr;
    StepTrigger* foot = nullptr;
};

TEST_F(StepsTest, AStepOnTheGroundLeavesAMarkDustAndASound) {
    EXPECT_FLOAT_EQ(foot->StepAudio->volume, 0.2f) << "the manager's step volume";
    EXPECT_EQ(foot->StepAudio->spatialBlend, 0);
    // Kept before the first step, because the manager then points Tracks at its own active copy
    // and the inactive template could no longer be told from it.
    ParticleSystem* tracksTemplate = steps->Tracks.get();
    StepAt(0);
    ASSERT_NE(steps->Tracks.get(), tracksTemplate) << "the template is copied on first use";
    EXPECT_TRUE(steps->Tracks->gameObject().activeInHierarchy());
    EXPECT_EQ(steps->Tracks->transform().parent(), &steps->transform());
    EXPECT_EQ(steps->Tracks->particleCount(), 1);
    EXPECT_EQ(steps->Dust->particleCount(), 30);
    EXPECT_NEAR(steps->Dust->transform().position().y, 0.0085f, 1e-4f) << "the floor's top, raised a little";
    EXPECT_EQ(steps->WaterSplash->particleCount(), 0);
    ASSERT_EQ(Sounds(), 1u);
    const auto& played = foot->StepAudio->played().back();
    EXPECT_TRUE(played == steps->clips[0] || played == steps->clips[1]);

    Frames(50, kStep);
    EXPECT_EQ(steps->Tracks->particleCount(), 1) << "the mark stays a while";
}

// One StepAt takes two frames, 0.04 s. The contacts fall on frames 1, 3 and 15, so the third comes
// 0.28 s after the first.
TEST_F(StepsTest, TheThrottleAndTheSwitch) {
    StepAt(0);
    StepAt(0.3f);  // 0.04 s later: thrown away
    EXPECT_EQ(Sounds(), 1u);
    Frames(10, kStep);
    StepAt(0.6f);
    EXPECT_EQ(Sounds(), 2u) << "past the throttle time";

    Frames(15, kStep);
    steps->EnableSteps(false);
    StepAt(0.9f);
    EXPECT_EQ(Sounds(), 2u) << "switched off: nothing";
    EXPECT_TRUE(steps->throttled()) << "but the throttle still starts";
    EXPECT_EQ(steps->Tracks->particleCount(), 2);
}

TEST_F(StepsTest, ASecondContactWhileTouchingMakesNoStepButRestartsTheThrottle) {
    StepAt(2, 0.5f);  // on the rug
    foot->transform().SetPosition({2, 0.51f, 0});
    Frames(15, kStep);
    ASSERT_TRUE(foot->HasTrack());
    ASSERT_FALSE(steps->throttled());
    ASSERT_EQ(Sounds(), 1u);
    // The rug's side is at x = 2.5, so the sole, from 2.44 to 2.56 and down to y = -0.04, overlaps
    // the rug and the floor at once. The floor is a new contact while the rug's has not ended.
    foot->transform().SetPosition({2.5f, 0.02f, 0});  // down the rug's side onto the floor, still touching the rug
    Frames(1, kStep);
    EXPECT_EQ(Sounds(), 1u) << "no second step while the foot is still down";
    EXPECT_EQ(steps->Tracks->particleCount(), 1);
    EXPECT_TRUE(steps->throttled()) << "but the throttle restarts";
}

TEST_F(StepsTest, WaterSplashesAndNothingBelowIsSilent) {
    StepAt(10);
    EXPECT_EQ(steps->WaterSplash->particleCount(), 30);
    ASSERT_EQ(Sounds(), 1u);
    EXPECT_EQ(foot->StepAudio->played().back(), steps->WaterClips[0]);
    EXPECT_EQ(steps->Dust->particleCount(), 0);

    Frames(15, kStep);
    // The crate's layer 0 is in neither mask and there is no floor or pond at x = 30, so the
    // contact finds no surface to sound like, yet it still starts the throttle.
    Object& box = Ground("Crate", {30, 3, 0}, 0);  // touched far above any ground
    box.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
    StepAt(30, 3);
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_TRUE(steps->throttled());
}

TEST_F(StepsTest, AFootWithoutAManagerOnlyGetsItsAudioSource) {
    Object& loose = Object::Create("LooseFoot");
    loose.AddComponent<Rigidbody>().isKinematic = true;
    loose.AddComponent<SphereCollider>().isTrigger = true;
    auto& trigger = loose.AddComponent<StepTrigger>();
    // Checked before any frame has run: the audio source must exist as soon as the component is
    // added.
    ASSERT_TRUE(trigger.StepAudio);
    EXPECT_EQ(trigger.stepsManager(), nullptr);
    loose.transform().SetPosition({0, 0, 0});
    Frames(2, kStep);
    EXPECT_FALSE(trigger.HasTrack());
    EXPECT_TRUE(trigger.StepAudio->played().empty());
}

TEST_F(StepsTest, SwimingLogsItsMove) {
    Swiming swim;
    swim.Init(&steps->transform(), nullptr, nullptr);
    swim.Move();
    EXPECT_TRUE(Logged("Swiming"));
}

}  // namespace
}  // namespace character_testing
