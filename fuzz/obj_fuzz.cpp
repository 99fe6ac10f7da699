// Wavefront OBJ meshes: any text gives a mesh or an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/render/mesh_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto mesh = engine::ParseObj(fuzz::AsText(data, size), "fuzz.obj", error);
    if (!mesh && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
