// A scene file: loaded as the game's start scene and run for three frames.
// Refused content exits 1 with its messages; nothing may crash or hang.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/app/headless_runner.h"

namespace {
fuzz::ScratchContent* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialise();
    static fuzz::ScratchContent content;
    scratch = &content;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratch->Write("scenes/Fuzz.json", fuzz::AsText(data, size));
    engine::RunnerOptions options = scratch->Run();
    options.frames = 3;
    engine::HeadlessRunner runner(std::move(options));
    const int result = runner.Run();
    if (result != 0 && result != 1) __builtin_trap();  // a scene file is never a usage error
    return 0;
}
