#pragma once

namespace Orv {

// Registers the level runtime's component and record types.
void RegisterLevelRuntimeTypes();

}  // namespace Orv
