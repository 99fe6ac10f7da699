// The save-file reader on arbitrary bytes: it must read or refuse, never crash,
// read out of bounds or allocate beyond its limits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/storage/nrbf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::nrbf::ReadResult read = engine::nrbf::Read(std::span(data, size));
    // A refusal always says why.
    if (!read.graph && read.problem.empty()) __builtin_trap();
    return 0;
}
