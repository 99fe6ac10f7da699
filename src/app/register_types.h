#pragma once
// Registers every component and record type of the game with the registry.

namespace app {

void RegisterGameTypes();

}  // namespace app
