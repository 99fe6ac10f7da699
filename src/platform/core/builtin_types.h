#pragma once
// Registers the engine's own types with the registry (the object type and the
// engine components). Safe to call more than once.

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
