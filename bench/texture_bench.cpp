// What a material picture's mipmap levels cost when the game averages them
// itself (a software rasteriser draws them instead, at about 2 ms for a 64²
// picture after 138 ms for its first). Figures: docs/benchmarks.md.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/render/mip_chain.h"

namespace {

using namespace engine;

void BM_MipChain(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto color = state.range(1) ? MipColor::Srgb : MipColor::Linear;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    for (auto _ : state) benchmark::DoNotOptimize(MakeMipChain(side, side, rgba.data(), color));
}
BENCHMARK(BM_MipChain)->ArgsProduct({{64, 256, 1024}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
