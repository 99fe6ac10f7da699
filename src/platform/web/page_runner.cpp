#include "platform/web/page_runner.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>

#include "platform/storage/atomic_file.h"
#include "platform/window/window_services.h"

namespace engine {

namespace {

// A frame longer than this (a tab in the background) counts as this long.
constexpr double kLongestFrameSeconds = 0.25;

// The running game: it lives as long as the page.
struct PageGame {
    std::unique_ptr<Window> window;
    std::unique_ptr<HeadlessRunner> runner;
    gl::Renderer* renderer = nullptr;
    double lastMs = 0;
};

void Frame(void* user) {
    auto& game = *static_cast<PageGame*>(user);
    Engine& engine = *game.runner->engine();
    if (engine.quitRequested()) {
        emscripten_cancel_main_loop();
        game.runner->Finish();
        return;
    }
    game.window->PollEvents();
    game.window->FitToPage();
    game.renderer->SetFramebufferSize(game.window->framebufferWidth(), game.window->framebufferHeight());
    const double now = emscripten_get_now();
    const double seconds = game.lastMs == 0 ? 1.0 / kDefaultFrameRate : (now - game.lastMs) / 1000.0;
    game.lastMs = now;
    game.runner->Step(static_cast<float>(std::min(seconds, kLongestFrameSeconds)));
}

}  // namespace

int RunInPage(RunnerOptions options, const DesktopOptions& desktop) {
    auto game = std::make_unique<PageGame>();
    std::string error;
    game->window = Window::Open(desktop.window, error);
    if (!game->window) {
        std::cerr << "gearmonger: " << error << "\n";
        return kNoWindow;
    }
    game->window->FitToPage();
    SetFileWrittenListener([] { EM_ASM({ Module.gmPersist(); }); });
    std::string setupError;
    options.setup = [&](Engine& engine) { game->renderer = InstallWindowServices(engine, *game->window, desktop, setupError); };
    game->runner = std::make_unique<HeadlessRunner>(std::move(options));
    if (const int started = game->runner->Start(); started != 0) return started;
    if (!game->renderer) {
        std::cerr << "gearmonger: cannot draw: " << setupError << "\n";
        return 1;
    }
    EM_ASM({ Module.gmStarted(); });
    // The browser calls Frame at its display rate; main returns and the page keeps the game.
    emscripten_set_main_loop_arg(&Frame, game.release(), 0, false);
    return 0;
}

}  // namespace engine
