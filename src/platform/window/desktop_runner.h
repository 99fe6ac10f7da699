#pragma once
// Runs the game in a window: the headless runner's start-up (data folder,
// first scene, store presets, input script) with the window's input, the
// renderer and sound, on the real clock capped at the frame-rate target.
// Screenshots are taken after the frame they are due in is drawn.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/headless_runner.h"
#include "platform/render/render_quality.h"
#include "platform/window/window.h"

namespace engine {

struct ScreenshotRequest {
    std::filesystem::path file;
    double at = 0;  // unscaled game seconds: the first frame at or after it is captured
};

struct DesktopOptions {
    WindowOptions window;
    std::vector<ScreenshotRequest> screenshots;
    // Each frame advances RunnerOptions::frameTime instead of the real clock
    // (screenshots of the same moment every run).
    bool fixedStep = false;
    bool frameCap = true;  // false: as fast as it draws (benchmarks)
    std::optional<std::filesystem::path> stats;  // frame-time and memory figures, JSON
    std::filesystem::path font;
    // Set: this quality for the run; unset: the store's choice (render_quality.h).
    std::optional<RenderQuality> quality;
};

// The frame cap used when the game sets no target (Application.targetFrameRate).
constexpr int kDefaultFrameRate = 60;

// RunDesktop's result when no window could open (the message says why).
constexpr int kNoWindow = 3;

// 0 after a run that ended (window closed, length reached, last screenshot
// taken); 1 content error or a screenshot that could not be written; 2 bad
// script; kNoWindow when no window could open.
int RunDesktop(RunnerOptions options, const DesktopOptions& desktop);

}  // namespace engine
