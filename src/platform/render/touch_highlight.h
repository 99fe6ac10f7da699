#pragma once
// The glow that shows a part can be touched. Interaction components and the
// tutorial pointer switch it on the part's object for a reason of their own;
// the part glows while any reason holds: fully while a hint points at it,
// about half as much while the pointer rests on it.

#include <cstdint>

namespace engine {

class Object;

enum class HighlightReason : std::uint8_t { Hint = 1, Hover = 2 };

// Marks or clears the mesh renderers of `part` and of everything below it.
void SetTouchHighlight(Object& part, HighlightReason reason, bool on);

// The strength the 3D pass draws for a renderer's reasons (0 none .. 1 full).
float TouchHighlightStrength(std::uint8_t reasons);

}  // namespace engine
