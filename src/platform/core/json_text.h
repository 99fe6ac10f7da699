#pragma once
// Reads JSON text from content files. Besides nlohmann's syntax errors it
// refuses what would harm the readers after it: a number too large for a
// double and nesting deeper than any content needs (copies and destruction
// of a json value recurse). Errors give the line, the column and the key
// path ("objects[0].components[1].fields.speed").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr std::size_t kMaxJsonDepth = 512;  // room for the scene builder's 128 object levels

// The parsed text, or nothing with `error` set to "line L, column C: ..." (without the file).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

}  // namespace engine
