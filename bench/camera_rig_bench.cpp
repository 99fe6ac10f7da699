// One brain step (choose the camera, move it, blend) in worlds of N objects of
// which a tenth carry switched-off virtual cameras: the cost stays with the
// live cameras, not the size of the world.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_rig.h"
#include "platform/camera_rig/orbit_camera.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/core/builtin_types.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace {

using namespace engine;

void BM_BrainStepWhileBlending(benchmark::State& state) {
    RegisterEngineTypes();
    Engine engine{EngineConfig{}};
    World& world = engine.world();
    Scene& scene = world.CreateScene("Cameras");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto o = std::make_unique<Object>("O" + std::to_string(i));
        if (i % 10 == 0) o->AddComponent<VirtualCamera>();
        o->SetActive(i % 10 != 0);  // the cameras are switched off
        world.AddRoot(scene, std::move(o));
    }
    auto target = std::make_unique<Object>("Target");
    Transform& targetTransform = target->transform();
    world.AddRoot(scene, std::move(target));
    auto brainObject = std::make_unique<Object>("Main Camera");
    brainObject->AddComponent<Camera>();
    auto& brain = brainObject->AddComponent<CameraBrain>();
    brain.updateMethod = UpdateMethod::ManualUpdate;
    brain.defaultBlend = {BlendStyle::EaseInOut, 1e9f};  // blends for the whole run
    world.AddRoot(scene, std::move(brainObject));
    auto orbitObject = std::make_unique<Object>("Orbit");
    auto& orbit = orbitObject->AddComponent<OrbitCamera>();
    orbit.follow = &targetTransform;
    orbit.xAxis.inputAxisName.clear();
    orbit.xAxis.inputValue = 0.3f;
    world.AddRoot(scene, std::move(orbitObject));
    brain.ManualUpdate(1.0f / 60);
    auto closeObject = std::make_unique<Object>("Close");
    auto& close = closeObject->AddComponent<VirtualCamera>();
    close.priority = 20;
    close.lookAt = &targetTransform;
    world.AddRoot(scene, std::move(closeObject));
    for (auto _ : state) {
        brain.ManualUpdate(1.0f / 60);
        benchmark::DoNotOptimize(brain.output());
    }
    if (!brain.IsBlending()) state.SkipWithError("not blending");
}
BENCHMARK(BM_BrainStepWhileBlending)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
