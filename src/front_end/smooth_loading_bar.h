#pragma once
// Makes a loading bar move: a loading screen that sits at "0%" for seconds
// reads as a hang. Each frame, after the loading routine has set the bar, it
// shows a value that glides towards the real progress (what the routine set,
// or the background load in flight) and, while that still reads 0, creeps
// towards a small share, so the bar never stands still. The routine's waits
// are untouched: only what the bar and its text show changes.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class SmoothLoadingBar : public engine::Component {
public:
    engine::Handle<engine::Slider> bar;     // empty: the Slider on this object
    engine::Handle<engine::Text> percent;   // shows the bar's value as a percentage; may be empty
    float creepTo = 0.2f;                   // share the bar creeps to while nothing has loaded
    float creepSeconds = 1.0f;              // about how long that creep takes
    float followRate = 6.0f;                // per second: how fast the bar closes on the progress

    // The share shown now (0 to 1).
    float shown() const { return shown_; }
    static void Bind(engine::TypeBuilder<SmoothLoadingBar>& t);

protected:
    void OnEnable() override;
    void LateUpdate() override;  // after the routines have set the bar this frame

private:
    float RealProgress(const engine::Slider& slider) const;
    float shown_ = 0;
    float elapsed_ = 0;
};
