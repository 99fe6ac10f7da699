/*
 * Opens the game's window, starts the headless runner with the window's input, renderer and
 * developer panels hooked in through its setup callback, then drives it one frame at a time. A
 * frame polls events, passes on the framebuffer size, steps the game, draws the panels, writes the
 * screenshots that are due, swaps and, when capped, sleeps until the pacer's next start. The setup
 * callback fills local variables of RunDesktop, which reads them once Start has returned. Timings
 * gather in FrameStats along the way and are written as JSON after the loop if a stats file was
 * asked for.
 */
#include "platform/window/desktop_runner.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/app/frame_pacer.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/screenshot.h"
#include "platform/storage/key_value_store.h"
#include "platform/window/imgui_backend.h"
#include "platform/window/window_services.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Peak resident memory of this process in KiB (Linux), 0 when unknown.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line reads like "VmHWM:   51200 kB": dropping the 6 characters of the label leaves the
    // number, and stol skips the blanks before it and stops at the unit, giving 51200. Without
    // such a file the loop does not run and the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Gathers the cost of the frames as they end; Json turns them into figures. Add must be called
// once per frame, in order, since the second and the last start mark the span for the steady rate.
struct FrameStats {
    std::vector<double> seconds;  // work of each frame: game, drawing, swap
    Clock::time_point secondStart, lastStart;
    float lowestScale = 1, highestScale = 0;  // of the 3D scene

    void Add(Clock::time_point start, Clock::time_point end, float sceneScale) {
        // One entry so far means this is the second frame: the steady rate is measured from here,
        // leaving out the first.
        if (seconds.size() == 1) secondStart = start;
        lastStart = start;
        seconds.push_back(std::chrono::duration<double>(end - start).count());
        lowestScale = std::min(lowestScale, sceneScale);
        highestScale = std::max(highestScale, sceneScale);
    }

    nlohmann::json Json() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        // The sorted time at quantile q, with the index rounded down: with 5 frames, 0.95 * 4 =
        // 3.8 picks index 3, the second slowest, and 1.0 picks index 4, the slowest.
        const auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
        double total = 0;
        for (double s : seconds) total += s;
        const double mean = seconds.empty() ? 0 : total / static_cast<double>(seconds.size());
        // After the first frame (the scene's load): the periods between the later frames' starts.
        const double steadySeconds = std::chrono::duration<double>(lastStart - secondStart).count();
        // From the second frame's start to the last one's there are two periods fewer than frames:
        // 62 frames whose later starts span 1 s give 60 / 1 = 60 fps. Two frames or fewer have no
        // such period and report 0.
        const double steadyFps = seconds.size() > 2 && steadySeconds > 0
                                     ? static_cast<double>(seconds.size() - 2) / steadySeconds
                                     : 0;
        return {{"frames", seconds.size()},
                {"mean_frame_ms", mean * 1000},
                {"median_frame_ms", at(0.5) * 1000},
                {"p95_frame_ms", at(0.95) * 1000},
                {"p99_frame_ms", at(0.99) * 1000},
                {"max_frame_ms", at(1.0) * 1000},
                {"first_frame_ms", seconds.empty() ? 0.0 : seconds.front() * 1000},
                {"steady_fps", steadyFps},
                {"scene_scale_min", seconds.empty() ? 1.0f : lowestScale},
                {"scene_scale_max", seconds.empty() ? 1.0f : highestScale},
                {"peak_rss_kib", PeakResidentKiB()}};
    }
};

// The quality the store asks for, read before the engine opens the store, to
// know whether the window needs multisampling. Anything unreadable is "auto".
int StoredRenderQuality(const std::filesystem::path& dataDir) {
    return PeekStoredInt(dataDir / kKeyValueStoreFileName, kRenderQualityKey).value_or(kAutoRenderQuality);
}

// The window, multisampled when the run's quality asks for it. At "auto" a
// software rasteriser is found only once a context exists: the window is then
// opened again without samples, which such a renderer cannot afford.
std::unique_ptr<Window> OpenGameWindow(const DesktopOptions& desktop, const std::filesystem::path& dataDir,
                                       std::string& error) {
    WindowOptions options = desktop.window;
    const int stored = StoredRenderQuality(dataDir);
    // Only when neither the command line nor the store has chosen may the renderer's kind decide.
    const bool automatic = !desktop.quality && stored == kAutoRenderQuality;
    // No context exists yet to ask, so "auto" is first taken as a hardware renderer.
    const RenderQuality quality = desktop.quality ? *desktop.quality : RenderQualityFromStore(stored, false);
    if (!quality.multisampling) options.samples = 0;
    std::unique_ptr<Window> window = Window::Open(options, error);
    if (!window || !automatic) return window;
    // Window::Open left its context current, which glGetString needs.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !IsSoftwareRenderer(renderer)) return window;
    // The new one first: the window system stays up between the two.
    options.samples = 0;
    std::unique_ptr<Window> plain = Window::Open(options, error);
    // If the second window fails, the multisampled one is still usable and is kept. Otherwise the
    // first is closed on return, while the new window's context is the current one.
    return plain ? std::move(plain) : std::move(window);
}

}  // namespace

int RunDesktop(RunnerOptions options, const DesktopOptions& desktop) {
    std::string error;
    std::unique_ptr<Window> window = OpenGameWindow(desktop, options.dataDir, error);
    if (!window) {
        std::cerr << "gearmonger: " << error << "\n";
        return kNoWindow;
    }
    gl::Renderer* renderer = nullptr;
    ImGuiBackend* imgui = nullptr;
    std::string setupError;
    // The callback holds references to these locals, so they are declared before the runner and
    // outlive it. The window does too: the runner is destroyed first, while the GL context still
    // exists.
    options.setup = [&](Engine& engine) {
        renderer = InstallWindowServices(engine, *window, desktop, setupError);
        if (!renderer) return;
        try {
            imgui = &ImGuiBackend::Install(engine, window->framebufferWidth(), window->framebufferHeight());
        } catch (const std::exception& e) {
            setupError = e.what();  // drawn on without the developer panels
        }
    };
    // Copied out now, because the options are moved into the runner below.
    const std::optional<std::int64_t> frames = options.frames;
    const std::optional<double> seconds = options.seconds;
    const double frameTime = options.frameTime;
    HeadlessRunner runner(std::move(options));
    if (const int started = runner.Start(); started != 0) return started;
    if (!renderer) {
        std::cerr << "gearmonger: cannot draw: " << setupError << "\n";
        return 1;
    }
    Engine& engine = *runner.engine();
    // Pictures taken at a moment, fixed steps and uncapped benchmarks keep the quality's own scale.
    renderer->SetDynamicResolution(desktop.frameCap && !desktop.fixedStep && desktop.screenshots.empty());
    FramePacer pacer(kDefaultFrameRate);

    std::vector<ScreenshotRequest> pending = desktop.screenshots;
    // In order of time, so the loop needs to look only at the front one.
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    // With no length given, the run ends with its last screenshot; a given length still decides
    // otherwise.
    const bool endsAfterScreenshots = !pending.empty() && !frames && !seconds;
    FrameStats stats;
    int result = 0;
    auto last = Clock::now();
    for (std::int64_t frame = 0;; ++frame) {
        if (window->ShouldClose() || engine.quitRequested() || (frames && frame >= *frames)) break;
        // The small tolerance absorbs rounding in the summed steps, so a run of 1 s does not take
        // one frame more because the clock reads 0.9999999999.
        if (seconds && engine.time().unscaledTime >= *seconds - 1e-9) break;
        const auto frameStart = Clock::now();
        window->PollEvents();
        renderer->SetFramebufferSize(window->framebufferWidth(), window->framebufferHeight());
        const double real = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        // The first frame has no earlier one to measure from, so it advances one nominal period,
        // 1/60 s.
        const double step = desktop.fixedStep ? frameTime : frame == 0 ? 1.0 / kDefaultFrameRate : real;
        if (imgui) imgui->SetFramebufferSize(window->framebufferWidth(), window->framebufferHeight());
        runner.Step(static_cast<float>(step));
        if (imgui) imgui->Draw();  // the developer panels over the frame

        // Two pictures due in the same frame are both taken from it. This comes before the swap,
        // after which the back buffer's contents are undefined.
        while (!pending.empty() && engine.time().unscaledTime >= pending.front().at - 1e-9) {
            if (!gl::WriteScreenshot(pending.front().file, window->framebufferWidth(), window->framebufferHeight(), error)) {
                engine.log().Error(error);
                // A failed picture does not stop the run; it is dropped like a written one and
                // shows in the exit code.
                result = 1;
            }
            pending.erase(pending.begin());
        }
        window->SwapBuffers();
        // Taken after the swap and before the sleep, so the waiting of the frame cap does not
        // count as work.
        const auto frameEnd = Clock::now();
        stats.Add(frameStart, frameEnd, renderer->sceneScale());
        if (endsAfterScreenshots && pending.empty()) break;

        if (desktop.frameCap) {
            // Read every frame, since the game may change its target while running; zero or less
            // means the default.
            pacer.SetRate(engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : kDefaultFrameRate);
            // The renderer gets the work time beside the time allowed, for example 0.020 s against
            // 0.0167 s at 60 fps.
            renderer->FrameTook(stats.seconds.back(), std::chrono::duration<double>(pacer.period()).count());
            std::this_thread::sleep_until(pacer.NextStart(frameEnd));
        }
    }
    if (desktop.stats) {
        std::ofstream out(*desktop.stats);
        out << stats.Json().dump(2) << "\n";
    }
    const int finished = runner.Finish();
    // A screenshot that could not be written outranks the code Finish returns.
    return result ? result : finished;
}

}  // namespace engine
