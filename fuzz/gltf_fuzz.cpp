// glTF models (.glb or .gltf bytes): any input gives a model or an error that
// says why, never a crash. Files a .gltf names beside itself are never found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/render/gltf_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::Initialise(), true);
    (void)ready;
    const std::vector<std::uint8_t> bytes(data, data + size);
    const engine::GltfFileReader nothingBeside = [](const std::string&) -> std::optional<std::vector<std::uint8_t>> {
        return std::nullopt;
    };
    std::string error;
    const auto model = engine::ParseGltfModel(bytes, "models/fuzz.glb", nothingBeside, error);
    if (!model && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
