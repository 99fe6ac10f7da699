#include "platform/web/page_runner.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/render_quality.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/widgets.h"
#include "platform/web/page_quality.h"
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
    bool textBoxShown = false;
};

// The page's one game, for the functions the page and its checks call.
PageGame* g_game = nullptr;

// The object at `path` while it is active in the running game; null before the game runs.
const Object* ActiveObject(const char* path) {
    if (!g_game) return nullptr;
    const Object* object = g_game->runner->engine()->world().Find(path);
    return object && object->activeInHierarchy() ? object : nullptr;
}

InputField* FocusedField(Engine& engine) {
    for (InputField* f : engine.world().Live<InputField>())
        if (f->isActiveAndEnabled() && f->isFocused()) return f;
    return nullptr;
}

// A focused input field gets the page's text box, so a phone shows its keyboard.
void MirrorFocusedField(PageGame& game, Engine& engine) {
    InputField* field = FocusedField(engine);
    const bool focused = field != nullptr;
    if (focused == game.textBoxShown) return;
    game.textBoxShown = focused;
    if (focused) EM_ASM({ Module.gmShowTextBox(UTF8ToString($0), $1); }, field->text.c_str(), field->characterLimit);
    else EM_ASM({ Module.gmHideTextBox(); });
}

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
    MirrorFocusedField(game, engine);
    EM_ASM({ Module.gmFrameDone($0); }, emscripten_get_now() - now);
}

// The browser's WebGL draws on the CPU (SwiftShader, llvmpipe): asked on a
// throwaway canvas, since the game's context cannot drop multisampling later.
bool SoftwareWebGl() {
    char name[256] = {};
    EM_ASM({
        var gl = document.createElement('canvas').getContext('webgl2');
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        stringToUTF8(info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "", $0, $1);
    }, name, static_cast<int>(sizeof name));
    return IsSoftwareRenderer(name);
}

// The canvas is multisampled when the run's quality asks for it: as on the
// desktop, a software renderer at the automatic quality gets no multisampling.
WindowOptions PageWindowOptions(const DesktopOptions& desktop, const std::filesystem::path& dataDir) {
    WindowOptions options = desktop.window;
    if (!PageStartQuality(desktop.quality, dataDir, SoftwareWebGl).multisampling) options.samples = 0;
    return options;
}

}  // namespace

int RunInPage(RunnerOptions options, const DesktopOptions& desktop) {
    auto game = std::make_unique<PageGame>();
    std::string error;
    game->window = Window::Open(PageWindowOptions(desktop, options.dataDir), error);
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
    g_game = game.release();
    emscripten_set_main_loop_arg(&Frame, g_game, 0, false);
    return 0;
}

}  // namespace engine

// What page.js and the page's checks (tools/web/check.mjs) call through ccall:
// the text box's edits, and what the headless runner's dump and input scripts see.
extern "C" {

// The state as the headless dump writes it (JSON), or "" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* gm_dump() {
    static std::string text;
    text = engine::g_game ? engine::g_game->runner->Dump().dump() : "";
    return text.c_str();
}

// The page's text box changed: its text goes to the focused field; `done` ends the edit.
EMSCRIPTEN_KEEPALIVE void gm_text_box(const char* text, int done) {
    if (!engine::g_game) return;
    engine::InputField* field = engine::FocusedField(*engine::g_game->runner->engine());
    if (!field) return;
    field->SetText(text);
    if (done) field->DeactivateInputField();
}

// "X Y": the screen point (pixels from the bottom left) of the active object
// at `path`; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* gm_locate(const char* path) {
    static std::string text;
    const auto point = engine::ActiveObject(path) ? engine::g_game->runner->Locate(path) : std::nullopt;
    text = point ? std::to_string(point->x) + " " + std::to_string(point->y) : "";
    return text.c_str();
}

// "X Y Z": where in the world the active object at `path` stands; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* gm_position(const char* path) {
    static std::string text;
    const engine::Object* object = engine::ActiveObject(path);
    const engine::Vector3 p = object ? object->transform().position() : engine::Vector3{};
    text = object ? std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) : "";
    return text.c_str();
}

}
