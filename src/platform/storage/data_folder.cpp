/*
 * Picks the game's data folder from the environment or the user account, and separately makes sure
 * a given folder exists and can be written to. DefaultDataFolder() only computes a path and
 * creates nothing; EnsureDataFolder() touches the disk and throws with the reason at the first
 * check that fails.
 */
#include "platform/storage/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/errors.h"

namespace engine {

namespace {

constexpr const char* kFolderName = "gearmonger";

// Relative values are ignored, as the XDG base directory rules ask.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path AccountHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    // pw_dir points into `buffer`, so the path is copied out before the buffer goes away.
    std::filesystem::path home(found->pw_dir);
    return home.is_absolute() ? home : std::filesystem::path();
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty()) {
        return dataHome / kFolderName;
    }
    auto home = AbsoluteFromEnvironment("HOME");
    // Reached when HOME is unset, empty or relative, since the three all come back as an empty
    // path.
    if (home.empty()) home = AccountHome();
    if (home.empty()) {
        throw EngineError("no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path, "
                          "and the account has no home folder; give a data folder explicitly");
    }
    return home / ".local" / "share" / kFolderName;
}

std::filesystem::path EnsureDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) throw EngineError("data folder: no path given");
    std::error_code error;
    // Made absolute first, so the returned path stays valid if the working directory changes
    // later.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        throw EngineError("data folder '" + folder.string() + "': " + error.message());
    }
    std::filesystem::create_directories(absolute, error);
    if (error) {
        throw EngineError("cannot create data folder '" + absolute.string() + "': " + error.message());
    }
    if (!std::filesystem::is_directory(absolute, error)) {
        throw EngineError("data folder '" + absolute.string() + "' exists but is not a folder");
    }
    // Creating files in a folder needs both write and search permission, so both are tested here
    // rather than at the first save.
    if (access(absolute.c_str(), W_OK | X_OK) != 0) {
        throw EngineError("data folder '" + absolute.string() + "' is not writable: " +
                          std::generic_category().message(errno));
    }
    return absolute;
}

}  // namespace engine
