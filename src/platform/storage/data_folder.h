#pragma once
// Where the game keeps what outlives a run: the key-value store, saves, caches.

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/gearmonger, else $HOME/.local/share/gearmonger (the account's home
// when HOME is unset). Throws EngineError when no home folder can be found.
std::filesystem::path DefaultDataFolder();

// Creates `folder` and its parents if needed; returns it as an absolute path.
// Throws EngineError naming the folder and the reason when it cannot be used.
std::filesystem::path EnsureDataFolder(const std::filesystem::path& folder);

}  // namespace engine
