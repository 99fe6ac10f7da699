// An input script: parsed, and what parsed played into the input state for
// up to ten simulated seconds, with some object paths found and some not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_support.h"
#include "platform/app/input_script.h"
#include "platform/input/input_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::InputScriptParse parsed = engine::ParseInputScript(fuzz::AsText(data, size), "fuzz.txt");
    engine::InputScriptPlayer player(std::move(parsed.script));
    engine::InputState input;
    auto resolve = [](std::string_view path) -> std::optional<engine::Vector2> {
        if (path.empty() || path.size() % 2 == 1) return std::nullopt;
        return engine::Vector2(static_cast<float>(path.size()), 100.0f);
    };
    auto ignore = [](const std::string&) {};
    auto type = [](std::string_view text) { return !text.empty(); };
    for (std::int64_t frame = 1; frame <= 600 && !player.Finished(); ++frame) {
        input.BeginFrame();
        player.BeforeFrame(frame, static_cast<double>(frame) / 60.0, input, resolve, ignore, type);
    }
    return 0;
}
