#pragma once
// Scales the 3D scene with the measured frame time, so a slow or busy machine
// keeps its frame rate at the cost of a softer picture (the widgets are drawn
// at the window's resolution whatever the scale). Frames that run over the
// budget for a few frames step the scale down; frames that would still fit
// with room to spare at the next step up, for a second or more, step it back
// up. The gap between the two conditions keeps it from see-sawing, and a
// single slow frame (a scene load) moves nothing.
//
// A few numbers a frame: the smoothed frame time and two counters.

namespace engine {

class DynamicResolution {
public:
    struct Tuning {
        float floor = 0.5f;          // the lowest scale
        float step = 0.05f;          // of the window's width and height, per change
        double overBudget = 0.95;    // a smoothed frame above this share of the budget steps down
        double headroom = 0.85;      // ... below it, grown by the step's extra pixels, steps up
        int settleFrames = 20;       // after a start or a change, while the smoothing catches up
        int roomyFrames = 90;        // frames in a row with room before a step up
        double smoothing = 0.1;      // weight of the newest frame in the smoothed time
    };

    DynamicResolution() : DynamicResolution(Tuning{}) {}
    explicit DynamicResolution(Tuning tuning);

    // The highest scale (the quality's own); the scale starts there and is kept under it.
    void SetCeiling(float ceiling);
    float ceiling() const { return ceiling_; }
    // One frame's work (game, drawing, swap) against the time a frame may take; the scale
    // for the next frame.
    float Update(double frameSeconds, double budgetSeconds);
    float scale() const { return scale_; }

private:
    void Change(float to);

    Tuning tuning_;
    float ceiling_ = 1;
    float scale_ = 1;
    double smoothed_ = 0;
    bool seeded_ = false;
    int settle_ = 0;
    int roomy_ = 0;
};

}  // namespace engine
