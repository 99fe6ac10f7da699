#pragma once
// Reads a scene file as a stream: each entry of its "objects" array is handed
// over as a small JSON tree of its own the moment it is complete, so a large
// scene never exists as one JSON tree. What the file holds besides the entries
// is reported once the stream ends.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct SceneStream {
    // Set when the text is not JSON or breaks a content limit: "line L, column C: ... (at key path)",
    // as ParseJsonText says it.
    std::string syntaxError;
    // The text is a JSON object with an "objects" array (the last one, when the key repeats).
    bool shaped = false;
    // The keys of the top-level object, each once, in the file's order.
    std::vector<std::string> keys;
};

// Calls `entry(tree)` for each entry of "objects", in order. `restart()` is
// called when a second "objects" key replaces the entries handed over so far.
SceneStream ReadSceneStream(std::string_view text, const std::function<void(nlohmann::json&)>& entry,
                            const std::function<void()>& restart);

}  // namespace engine
