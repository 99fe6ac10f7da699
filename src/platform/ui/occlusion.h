#pragma once
// What the UI need not draw: everything under an opaque image that covers the
// whole screen (a loading panel, a fade at full black, a screen's background).

#include "platform/math/types.h"

namespace engine {

class Graphic;

// `graphic` is a plain image without a sprite whose colour, times `alpha` (its
// canvas groups' and tint's), is opaque, and its screen rectangle holds the screen.
bool HidesWhatIsUnder(const Graphic& graphic, float alpha, Vector2 screenSize);

}  // namespace engine
