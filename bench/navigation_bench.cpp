// Fifty characters walking one shop: the cost of a physics step for all of
// them, and of the navigation crowd alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.h"
#include "characters/ai_controller.h"
#include "platform/app/asset_loaders.h"
#include "platform/core/engine.h"
#include "platform/core/instantiate.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene_service.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kWalkers = 50;

// Free floor of the customer walk scene, away from the furniture.
Vector3 RandomSpot(RandomSource& random) {
    for (;;) {
        const Vector3 p(random.Range(-7.0f, 7.0f), 0, random.Range(-7.0f, 6.0f));
        NavMeshHit hit;
        if (NavMesh::Of(Engine::Current()).Sample(p, hit, 0.1f, NavMesh::AllAreas)) return hit.position;
    }
}

struct Shop {
    std::unique_ptr<Engine> engine;
    std::vector<Orv::AIController*> walkers;
    std::vector<Transform*> targets;
    RandomSource random{7};

    Shop() {
        app::RegisterGameTypes();
        EngineConfig config;
        config.contentRoot = GM_CONTENT_DIR;
        config.seed = 1;
        engine = std::make_unique<Engine>(std::move(config));
        PhysicsWorld::Install(*engine);
        InstallAssetLoaders(engine->scenes().assets());
        engine->scenes().LoadScene("CustomerWalk");
        engine->Frame(kStep);
        Orv::AIController* first = engine->world().FindObjectOfType<Orv::AIController>();
        walkers.push_back(first);
        for (int i = 1; i < kWalkers; ++i) {
            Object& copy = Instantiate(first->gameObject(), RandomSpot(random), Quaternion(1, 0, 0, 0));
            walkers.push_back(copy.GetComponent<Orv::AIController>());
        }
        for (Orv::AIController* w : walkers) {
            Object& target = Object::Create("Target");
            target.transform().SetPosition(RandomSpot(random));
            w->SetTarget(&target.transform());
            targets.push_back(&target.transform());
        }
        engine->Frame(kStep);
    }

    // Arrived walkers get a new spot, so all fifty keep walking.
    void Retarget() {
        for (std::size_t i = 0; i < walkers.size(); ++i)
            if (walkers[i]->ReachDestination()) targets[i]->SetPosition(RandomSpot(random));
    }
};

// One frame of one physics step: the walkers' controllers, their bodies, the
// crowd, their animators and footsteps.
void BM_FiftyCustomersPhysicsStep(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) {
        shop.engine->Frame(kStep);
        shop.Retarget();  // 50 arrival tests and now and then a new spot: noise next to the step
    }
    state.counters["per_walker"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWalkers,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FiftyCustomersPhysicsStep)->Unit(benchmark::kMicrosecond);

// The navigation crowd alone: planning, steering, avoidance and moves of fifty agents.
void BM_FiftyAgentsCrowdStep(benchmark::State& state) {
    Shop shop;
    NavCrowd& crowd = NavCrowd::Of(*shop.engine);
    for (auto _ : state) {
        crowd.Step(kStep);
        for (std::size_t i = 0; i < shop.walkers.size(); ++i) {
            NavMeshAgent& agent = *shop.walkers[i]->agent();
            if (agent.remainingDistance() <= agent.stoppingDistance) agent.SetDestination(RandomSpot(shop.random));
        }
    }
}
BENCHMARK(BM_FiftyAgentsCrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
