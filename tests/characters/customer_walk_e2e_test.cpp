// The customer walk scene as shipped: the customer walks in at the door and
// round the furniture to the counter within a time bound, on the navigation
// mesh all the way, leaving footprints and making step sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../support/game_engine.h"
#include "characters/ai_controller.h"
#include "characters/step_trigger.h"
#include "characters/steps_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_mesh.h"

namespace {

using namespace engine;

// Loads the CustomerWalk scene into a seeded engine with a physics world and steps it at 60 frames
// a second until AIController::ReachDestination turns true. The controller and its goal are picked
// out of the world first, then the StepsManager and both feet from the customer's object. Every
// frame the customer's position is sampled against the mesh, so a single stray frame ends the
// test. Sounds and particles are read only after arrival, when the feet and the manager have
// gathered them over the whole walk.
TEST(CustomerWalkTest, TheCustomerWalksFromTheDoorToTheCounterOnTheMesh) {
    auto log = std::make_shared<CaptureSink>();
    EngineConfig config;
    config.seed = 1;
    config.logSinks = {log};
    const auto game = game_testing::GameEngine(std::move(config));
    Engine& engine = *game;
    PhysicsWorld::Install(engine);
    engine.scenes().LoadScene("CustomerWalk");
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(log->Texts(LogLevel::Error).empty()) << log->Texts(LogLevel::Error).front();

    Orv::AIController* ai = nullptr;
    Transform* spot = nullptr;
    // Each match overwrites the pointer, so with several candidates the last one visited would be
    // used. The target check below then ties the two finds together.
    engine.world().ForEachObject(
        [&](Object& o) {
            if (auto* c = o.GetComponent<Orv::AIController>()) ai = c;
            if (o.name() == "CounterSpot") spot = &o.transform();
        },
        true);
    ASSERT_TRUE(ai && spot);
    ASSERT_EQ(ai->target.get(), spot);
    auto* steps = ai->gameObject().GetComponent<StepsManager>();
    auto feet = ai->gameObject().GetComponentsInChildren<StepTrigger>();
    ASSERT_TRUE(steps);
    ASSERT_EQ(feet.size(), 2u);

    NavMesh& mesh = NavMesh::Of(engine);
    const Vector3 start = ai->transform().position();
    float arrivedAt = -1;
    // The value -1 means not arrived and also keeps the loop going. The loop gives up after 2400
    // frames, 40 seconds of game time, which leaves room to tell a slow walk (over 25 s) from one
    // that never ends.
    for (int frame = 0; frame < 60 * 40 && arrivedAt < 0; ++frame) {
        engine.Frame(1.0f / 60);
        const Vector3 p = ai->transform().position();
        NavMeshHit hit;
        ASSERT_TRUE(mesh.Sample(p, hit, 0.3f, NavMesh::AllAreas)) << "left the mesh at frame " << frame;
        if (ai->ReachDestination()) arrivedAt = static_cast<float>(frame) / 60;
    }
    ASSERT_GT(arrivedAt, 0) << "still walking at " << FormatVector3(ai->transform().position());
    EXPECT_LT(arrivedAt, 25.0f);
    const Vector3 end = ai->transform().position();
    // Only x and z count, so a height difference between the customer's origin and the spot does
    // not matter. The 0.3 is slack on top of the distance at which the customer stops.
    EXPECT_LT(std::hypot(end.x - spot->position().x, end.z - spot->position().z), ai->StoppingDistance + 0.3f);
    EXPECT_GT(Distance(start, end), 10.0f);

    std::size_t sounds = 0;
    for (StepTrigger* foot : feet) sounds += foot->StepAudio->played().size();
    EXPECT_GT(sounds, 10u) << "footsteps are heard";
    ASSERT_TRUE(steps->Tracks);
    EXPECT_GT(steps->Tracks->particleCount(), 10) << "and seen";
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

}  // namespace
