#pragma once
// Markers on a screen-space overlay (a pointing hand, an arrow) placed by a
// screen point: a widget's pivot goes to the point, a plain object's position.

#include "platform/math/types.h"

namespace engine {
class Object;
}

// Where the marker sits now, in screen pixels from the bottom-left corner.
engine::Vector3 MarkerScreenPoint(const engine::Object& marker);
void PlaceMarkerAt(engine::Object& marker, const engine::Vector3& screenPoint);
