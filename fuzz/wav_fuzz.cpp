// WAV clips: any bytes give a clip or an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto clip = engine::ParseWav(std::span<const std::uint8_t>(data, size), "fuzz.wav", error);
    if (!clip && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
