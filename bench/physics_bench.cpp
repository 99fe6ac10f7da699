// Ray casts and the physics step (bodies and trigger contacts) against scenes
// of N colliders, each beside its baseline.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/builtin_types.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace engine;

// As the game: the collider and body types registered, so type tests take the fast path.
void RegisterTypes() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
}

// N colliders on a 20-wide grid, a third of each shape; every tenth a trigger,
// every other one with a kinematic body.
Scene& BuildGrid(Engine& engine, int n) {
    World& world = engine.world();
    Scene& scene = world.CreateScene("Grid");
    for (int i = 0; i < n; ++i) {
        auto o = std::make_unique<Object>("C" + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i % 20) * 1.5f, static_cast<float>(i / 20) * 1.5f, 10});
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: c = &o->AddComponent<BoxCollider>(); break;
            case 1: c = &o->AddComponent<SphereCollider>(); break;
            default: c = &o->AddComponent<CapsuleCollider>(); break;
        }
        c->isTrigger = i % 10 == 0;
        if (i % 2 == 0) o->AddComponent<Rigidbody>().isKinematic = true;
        world.AddRoot(scene, std::move(o));
    }
    return scene;
}

void BM_RaycastAmongColliders(benchmark::State& state) {
    RegisterTypes();
    Engine engine{EngineConfig{}};
    BuildGrid(engine, static_cast<int>(state.range(0)));
    const Ray ray{{14, 7, 0}, {0, 0, 1}};
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray));
    state.counters["per_collider"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N static colliders (no bodies) on a 100-wide grid in one plane; the ray crosses
// the plane once. The cost must follow what is near the ray, not N.
void BM_RaycastAmongStaticColliders(benchmark::State& state) {
    RegisterTypes();
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    Scene& scene = world.CreateScene("Static");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto o = std::make_unique<Object>("S" + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i % 100) * 1.5f, static_cast<float>(i / 100) * 1.5f, 10});
        o->AddComponent<BoxCollider>();
        world.AddRoot(scene, std::move(o));
    }
    const Ray ray{{1.5f, 0, 0}, {0, 0, 1}};  // hits the second collider
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray));
}
BENCHMARK(BM_RaycastAmongStaticColliders)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One 0.02 s frame, which holds exactly one physics step.
void BM_FrameWithPhysicsStep(benchmark::State& state) {
    RegisterTypes();
    Engine engine{EngineConfig{}};
    PhysicsWorld::Install(engine);
    BuildGrid(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) engine.Frame(0.02f);
}
BENCHMARK(BM_FrameWithPhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline: the same scene and frame without physics installed.
void BM_FrameWithoutPhysics(benchmark::State& state) {
    RegisterTypes();
    Engine engine{EngineConfig{}};
    BuildGrid(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) engine.Frame(0.02f);
}
BENCHMARK(BM_FrameWithoutPhysics)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
