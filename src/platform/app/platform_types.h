#pragma once

namespace engine {

// Registers every engine type: objects, transforms, UI widgets, tweens, audio, animation.
void RegisterPlatformTypes();

}  // namespace engine
