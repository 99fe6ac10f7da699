#pragma once
// The glow of a part that takes presses while the pointer rests on it
// (touch_highlight.h). The components that take presses call this from their
// pointer callbacks, with whether they take presses now.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/touch_highlight.h"

inline void ShowTouchable(engine::Component& c, bool on) {
    engine::SetTouchHighlight(c.gameObject(), engine::HighlightReason::Hover, on);
}
