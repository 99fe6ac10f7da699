// Reading the committed glTF models (content/models/*.glb): parse, checks,
// meshes, materials and pictures, as the first scene that uses one pays it.
// The triangles of each model are reported as a counter. Figures: docs/benchmarks.md.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/register_types.h"
#include "platform/render/gltf_model.h"

namespace {

// Each case reads one model from disk again on every timed iteration and drops it at the end, so
// opening the file, decoding it and freeing the result are all in the figure. A failed read ends
// the case with the reader's own message instead of a time.
void ReadModel(benchmark::State& state, const std::string& name) {
    // A static local, so the types are registered once per process however many cases and repeat
    // calls run through here.
    static const bool registered = (app::RegisterGameTypes(), true);
    (void)registered;
    const std::filesystem::path file = std::filesystem::path(GM_CONTENT_DIR) / "models" / (name + ".glb");
    std::size_t triangles = 0;
    for (auto _ : state) {
        std::string error;
        auto model = engine::ReadGltfModel(file, "models/" + name + ".glb", error);
        if (!model) {
            // Marking the run as failed does not leave the loop by itself, so the return must
            // follow. It also skips the file size below, which would throw for a missing file.
            state.SkipWithError(error.c_str());
            return;
        }
        triangles = model->triangleCount;
        benchmark::DoNotOptimize(model);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

}  // namespace

// The second argument only labels the case; the string picks the file, here models/pc.glb.
BENCHMARK_CAPTURE(ReadModel, pc, std::string("pc"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, laptop, std::string("laptop"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, phone, std::string("phone"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, screwdriver, std::string("screwdriver"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, air_blower, std::string("air_blower"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, syringe, std::string("syringe"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, pick, std::string("pick"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, multimeter, std::string("multimeter"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, technician, std::string("technician"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadModel, customer, std::string("customer"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
