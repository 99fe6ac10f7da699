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
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

inline constexpr std::size_t kMaxJsonDepth = 512;  // room for the scene builder's 128 object levels

// The parsed text, or nothing with `error` set to "line L, column C: ..." (without the file).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

// What a SAX reader of content text follows to report as ParseJsonText does:
// the key path, the depth limit and the place of an error. A reader calls the
// On... functions from its own SAX events; each returns false to stop.
class JsonTextTracker {
public:
    explicit JsonTextTracker(std::string_view text) : text_(text) {}

    bool OnValue(bool ok = true);
    bool OnOpen(bool array);
    bool OnClose(bool ok = true);
    void OnKey(const std::string& key) { frames_.back().key = key; }
    void OnParseError(std::size_t position, const std::string& token, const nlohmann::detail::exception& e);

    const std::string& error() const { return error_; }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };
    std::string Place(std::size_t position) const;
    std::string Path() const;

    std::string_view text_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace engine
