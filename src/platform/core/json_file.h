#pragma once
// Content files that hold one JSON object (clips, controllers, materials,
// settings): reading them and reporting their errors the same way.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The file's object; nothing, and `error` ("<what> '<file>' is missing or
// unreadable" / "... is not a JSON object"), otherwise.
std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file, const std::string& what,
                                                 std::string& error);

// "first; second; ..."
std::string JoinErrors(const std::vector<std::string>& errors);
// "<what> '<file>': first; second; ..." into `error`; false when there are errors.
bool NoFileErrors(const std::vector<std::string>& errors, const std::filesystem::path& file, const std::string& what,
                  std::string& error);

}  // namespace engine
