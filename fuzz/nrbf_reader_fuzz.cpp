// The save file: read as MS-NRBF and mapped onto the game-data record, or
// refused with a reason; a record that maps must write and read back the same.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/storage/nrbf_reader.h"
#include "platform/storage/nrbf_writer.h"
#include "progress/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::nrbf::ReadResult read = engine::nrbf::Read(std::span(data, size));
    if (!read.graph) {
        if (read.problem.empty()) __builtin_trap();
        return 0;
    }
    std::string problem;
    const std::optional<GameData> record = FromGraph(*read.graph, problem);
    if (!record) {
        if (problem.empty()) __builtin_trap();
        return 0;
    }
    const auto bytes = engine::nrbf::Write(ToGraph(*record), "Fuzz");
    const engine::nrbf::ReadResult again = engine::nrbf::Read(bytes);
    std::string againProblem;
    const std::optional<GameData> back = again.graph ? FromGraph(*again.graph, againProblem) : std::nullopt;
    if (!back || !(*back == *record)) __builtin_trap();
    return 0;
}
