/*
 * Loads a file that must hold one JSON object and words failures uniformly, returning them as text
 * instead of throwing.
 */
#include "platform/core/json_file.h"

#include <fstream>

namespace engine {

std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file, const std::string& what,
                                                 std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = what + " '" + file.string() + "' is missing or unreadable";
        return std::nullopt;
    }
    // The false turns parse exceptions off, so bad syntax comes back as a discarded value. Valid
    // JSON of another kind, such as [1, 2], is refused by the object test.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = what + " '" + file.string() + "' is not a JSON object";
        return std::nullopt;
    }
    return j;
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string out;
    for (const std::string& e : errors) out += (out.empty() ? "" : "; ") + e;
    return out;
}

bool NoFileErrors(const std::vector<std::string>& errors, const std::filesystem::path& file, const std::string& what,
                  std::string& error) {
    // With no errors, `error` keeps whatever it held.
    if (errors.empty()) return true;
    error = what + " '" + file.string() + "': " + JoinErrors(errors);
    return false;
}

}  // namespace engine
