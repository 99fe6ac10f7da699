// A template file: instantiated into a running scene, which then runs three frames.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/app/headless_runner.h"
#include "platform/core/instantiate.h"
#include "platform/core/scene_builder.h"

namespace {
fuzz::ScratchContent* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Initialise();
    static fuzz::ScratchContent content;
    content.Write("scenes/Fuzz.json", R"({"objects": [{"name": "Host"}]})");
    scratch = &content;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratch->Write("templates/FuzzTemplate.json", fuzz::AsText(data, size));
    engine::HeadlessRunner runner(scratch->Run());  // a fresh engine: no template cached from the last input
    if (runner.Start() != 0) __builtin_trap();
    try {
        engine::InstantiateTemplate("FuzzTemplate");
    } catch (const engine::SceneLoadError&) {
        return 0;  // refused, with its messages
    }
    for (int i = 0; i < 3; ++i) runner.Step(1.0f / 60.0f);
    return 0;
}
