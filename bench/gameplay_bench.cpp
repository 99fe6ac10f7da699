// The cost of one frame of the gameplay scene, headless, as the runner plays
// it: everything the runner installs (widget presses, physics, press events on
// colliders), the first level running. The frame must not grow with objects
// that do nothing: the scaling case adds inert props beside the level.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "app/register_types.h"
#include "platform/app/headless_runner.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// `count` props in groups of 100 under their own roots, each with a mesh (drawn, never updated).
void AddInertProps(int count) {
    for (int group = 0; group * 100 < count; ++group) {
        Transform& root = Object::Create("Props" + std::to_string(group)).transform();
        for (int i = group * 100; i < count && i < (group + 1) * 100; ++i) {
            Object& prop = Object::Create("Prop" + std::to_string(i), root);
            prop.AddComponent<MeshRenderer>();
            prop.transform().SetLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(group)});
        }
    }
}

struct GameplayRun {
    fs::path data = fs::temp_directory_path() / ("gm-gameplay-bench-" + std::to_string(::getpid()));
    std::unique_ptr<HeadlessRunner> runner;

    explicit GameplayRun(int props) {
        app::RegisterGameTypes();
        RunnerOptions options;
        options.contentRoot = GM_CONTENT_DIR;
        options.dataDir = data;
        options.scene = "Gameplay";
        runner = std::make_unique<HeadlessRunner>(std::move(options));
        if (runner->Start() != 0) throw std::runtime_error("the gameplay scene did not load");
        AddInertProps(props);
        for (int i = 0; i < 120; ++i) runner->Step(1.0f / 60.0f);  // past the start wait and the fade-in
    }
    ~GameplayRun() {
        runner.reset();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
};

// Arg: inert props added beside the level (0: the scene as authored, the baseline).
void BM_GameplayFrame(benchmark::State& state) {
    GameplayRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) run.runner->Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same engine with nothing loaded: what a frame costs before any game code.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine{engine::EngineConfig{}};
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
