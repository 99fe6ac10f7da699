// The customer visit as shipped, in the phone counter room: the customer
// walks in from the door round the furniture to the counter within a time
// bound, on the navigation mesh all the way, footsteps heard and seen, and
// explains the fault in the dialogue box; sent off, they walk out at the door
// and are gone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "../support/game_engine.h"
#include "characters/ai_controller.h"
#include "characters/step_trigger.h"
#include "characters/steps_manager.h"
#include "level_runtime/dialogue_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/ui/widgets.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

class CustomerVisitTest : public ::testing::Test {
protected:
    CustomerVisitTest() {
        EngineConfig config;
        config.seed = 1;
        config.logSinks = {log_};
        engine_ = game_testing::GameEngine(std::move(config));
        PhysicsWorld::Install(*engine_);
    }

    // Frames until `done` holds or `seconds` pass, the customer checked on the mesh every frame;
    // the seconds it took, or infinity.
    float WalkUntil(const std::function<bool()>& done, float seconds) {
        NavMesh& mesh = NavMesh::Of(*engine_);
        for (int frame = 1; frame <= static_cast<int>(seconds / kFrame); ++frame) {
            engine_->Frame(kFrame);
            if (done()) return static_cast<float>(frame) * kFrame;
            const Vector3 p = ai->transform().position();
            NavMeshHit hit;
            if (!mesh.Sample(p, hit, 0.3f, NavMesh::AllAreas)) {
                ADD_FAILURE() << "left the mesh at " << FormatVector3(p);
                return kInfinity;
            }
        }
        return kInfinity;
    }
    float Flat(Vector3 a, Vector3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_ = std::make_shared<CaptureSink>();
    Orv::AIController* ai = nullptr;
};

TEST_F(CustomerVisitTest, WalksInTalksAndWalksOut) {
    engine_->scenes().LoadScene("VisitSandbox");
    engine_->Frame(kFrame);
    ASSERT_TRUE(log_->Texts(LogLevel::Error).empty()) << log_->Texts(LogLevel::Error).front();
    ai = engine_->world().FindObjectOfType<Orv::AIController>();
    ASSERT_TRUE(ai);
    Object& customer = ai->gameObject();
    Transform& visit = *customer.transform().parent();
    Transform* counter = visit.Find("Counter");
    Transform* door = visit.Find("Door");
    auto* dialogue = engine_->world().FindObjectOfType<Orv::DialogueManager>();
    Object* hud = engine_->world().Find("HUD");
    ASSERT_TRUE(counter && door && dialogue && hud && hud->transform().Find("Leave"));
    // The sandbox's button, hidden until the customer is served.
    Object& leave = hud->transform().Find("Leave")->gameObject();
    EXPECT_FALSE(leave.activeSelf());
    const Vector3 start = customer.transform().position();
    EXPECT_LT(Flat(start, door->position()), 0.1f);

    const float arrived = WalkUntil([&] { return ai->target.get() == counter && ai->ReachDestination(); }, 30);
    ASSERT_LT(arrived, 20.0f) << "still walking at " << FormatVector3(customer.transform().position());
    EXPECT_LT(Flat(customer.transform().position(), counter->position()), ai->StoppingDistance + 0.3f);
    EXPECT_TRUE(dialogue->dialoging()) << "the customer explains the fault at the counter";

    std::size_t sounds = 0;
    for (StepTrigger* foot : customer.GetComponentsInChildren<StepTrigger>()) sounds += foot->StepAudio->played().size();
    EXPECT_GT(sounds, 8u) << "footsteps are heard";
    ASSERT_TRUE(customer.GetComponent<StepsManager>()->Tracks);
    EXPECT_GT(customer.GetComponent<StepsManager>()->Tracks->particleCount(), 8) << "and seen";

    while (dialogue->dialoging()) {
        WalkUntil([] { return false; }, 1.0f);
        dialogue->DisplayNextSentence();
    }
    engine_->Frame(kFrame);
    ASSERT_TRUE(leave.activeSelf()) << "served: the sandbox offers to send the customer off";
    leave.GetComponent<Button>()->Click();

    const float left = WalkUntil([&] { return !customer.activeSelf(); }, 30);
    ASSERT_LT(left, 20.0f) << "still walking at " << FormatVector3(customer.transform().position());
    EXPECT_EQ(ai->target.get(), door);
    EXPECT_LT(Flat(customer.transform().position(), door->position()), 0.6f) << "gone at the door";
    EXPECT_TRUE(log_->Texts(LogLevel::Error).empty()) << log_->Texts(LogLevel::Error).front();
}

}  // namespace
