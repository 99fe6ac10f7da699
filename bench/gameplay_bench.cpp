// The cost of one frame of the gameplay scene, headless: the level's managers,
// HUD fader, tweens and widget press routing, with the first level running.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_service.h"
#include "platform/ui/ui_events.h"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    app::RegisterGameTypes();
    engine::EngineConfig config;
    config.contentRoot = GM_CONTENT_DIR;
    config.seed = 1;
    engine::Engine engine(std::move(config));
    engine::UiEvents::Install(engine);
    engine.scenes().LoadSceneNow("Gameplay");
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);  // past the start wait and the fade-in
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

// The same engine with nothing loaded: what a frame costs before any game code.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine{engine::EngineConfig{}};
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
