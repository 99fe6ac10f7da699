// The save file: the default record written and read in memory, the same
// through the file (temporary file, flush, rename), and the reader on the
// largest input its limits let through.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/storage/nrbf_reader.h"
#include "platform/storage/nrbf_writer.h"
#include "progress/game_data.h"
#include "progress/save_load_data.h"

namespace {

namespace fs = std::filesystem;

void BM_WriteDefaultRecord(benchmark::State& state) {
    const GameData data;
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::Write(ToGraph(data), SaveLoadData::kLibraryName));
}
BENCHMARK(BM_WriteDefaultRecord);

void BM_ReadDefaultRecord(benchmark::State& state) {
    const auto bytes = engine::nrbf::Write(ToGraph(GameData()), SaveLoadData::kLibraryName);
    for (auto _ : state) {
        const engine::nrbf::ReadResult read = engine::nrbf::Read(bytes);
        std::string problem;
        benchmark::DoNotOptimize(FromGraph(*read.graph, problem));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDefaultRecord);

// SaveData then LoadData of the default record in a scratch data folder.
void BM_SaveAndLoadFile(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("gm-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        engine::EngineConfig config;
        config.dataDir = folder;
        engine::Engine engine(std::move(config));
        const GameData data;
        for (auto _ : state) {
            SaveLoadData::SaveData(data);
            benchmark::DoNotOptimize(SaveLoadData::LoadData());
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMicrosecond);

// A hostile file: an array claiming the most elements the limits allow, all null, in 14 bytes.
void BM_ReadLargestNullArray(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    const auto i32 = [&](std::uint32_t v) {
        for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
    };
    const std::uint32_t n = static_cast<std::uint32_t>(engine::nrbf::ReadLimits{}.maxElements);
    bytes.push_back(16);  // ArraySingleObject
    i32(1);
    i32(n);
    bytes.push_back(14);  // ObjectNullMultiple
    i32(n);
    bytes.push_back(11);
    for (auto _ : state) benchmark::DoNotOptimize(engine::nrbf::Read(bytes));
}
BENCHMARK(BM_ReadLargestNullArray)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
