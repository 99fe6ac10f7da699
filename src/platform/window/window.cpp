/*
 * Wraps a GLFW window with its OpenGL context and turns GLFW's events into the engine's input, on
 * the desktop and on a web page's canvas. Open creates the window and makes its context current;
 * Attach then installs the callbacks, which find their Window through GLFW's user pointer and run
 * inside PollEvents on the desktop. Positions pass through ToScreen, which converts them to
 * framebuffer pixels counted from the bottom left. A count of open windows decides when GLFW
 * itself is started and ended.
 */
#include "platform/window/window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

namespace {

// One GLFW library for the process: initialised with the first window, ended with the last.
int g_windows = 0;

// Encodes one code point in one to four bytes: the first byte's high bits tell the length, and the
// following ones carry six bits each. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80
// | 0x2C, so E2 82 AC.
std::string Utf8(unsigned int cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Why the last GLFW call failed; emscripten's GLFW 3.2 cannot say.
std::string WindowSystemError(const char* otherwise) {
#ifdef __EMSCRIPTEN__
    return otherwise;
#else
    // glfwGetError leaves the text null when no error is recorded; the caller's wording is used
    // then.
    const char* why = nullptr;
    glfwGetError(&why);
    return why ? why : otherwise;
#endif
}

}  // namespace

// Letters, digits, keypad digits and F1 to F12 are mapped by their distance from the start of the
// range, so KeyCode must list each of these runs without gaps and in GLFW's order: GLFW's C is 2
// past its A and becomes KeyCode::A + 2. The other keys are listed one by one.
KeyCode KeyFromGlfw(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + key - GLFW_KEY_A);
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + key - GLFW_KEY_0);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + key - GLFW_KEY_KP_0);
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + key - GLFW_KEY_F1);
    switch (key) {
        case GLFW_KEY_KP_ENTER: return KeyCode::KeypadEnter;
        case GLFW_KEY_KP_ADD: return KeyCode::KeypadPlus;
        case GLFW_KEY_KP_SUBTRACT: return KeyCode::KeypadMinus;
        case GLFW_KEY_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case GLFW_KEY_KP_DIVIDE: return KeyCode::KeypadDivide;
        case GLFW_KEY_KP_DECIMAL: return KeyCode::KeypadPeriod;
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_ENTER: return KeyCode::Return;
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        case GLFW_KEY_TAB: return KeyCode::Tab;
        case GLFW_KEY_DELETE: return KeyCode::Delete;
        case GLFW_KEY_INSERT: return KeyCode::Insert;
        case GLFW_KEY_HOME: return KeyCode::Home;
        case GLFW_KEY_END: return KeyCode::End;
        case GLFW_KEY_PAGE_UP: return KeyCode::PageUp;
        case GLFW_KEY_PAGE_DOWN: return KeyCode::PageDown;
        case GLFW_KEY_UP: return KeyCode::UpArrow;
        case GLFW_KEY_DOWN: return KeyCode::DownArrow;
        case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
        case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
        case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
        case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
        case GLFW_KEY_MINUS: return KeyCode::Minus;
        case GLFW_KEY_EQUAL: return KeyCode::Equals;
        case GLFW_KEY_COMMA: return KeyCode::Comma;
        case GLFW_KEY_PERIOD: return KeyCode::Period;
        case GLFW_KEY_SLASH: return KeyCode::Slash;
        case GLFW_KEY_BACKSLASH: return KeyCode::Backslash;
        case GLFW_KEY_SEMICOLON: return KeyCode::Semicolon;
        case GLFW_KEY_APOSTROPHE: return KeyCode::Quote;
        case GLFW_KEY_GRAVE_ACCENT: return KeyCode::BackQuote;
        case GLFW_KEY_LEFT_BRACKET: return KeyCode::LeftBracket;
        case GLFW_KEY_RIGHT_BRACKET: return KeyCode::RightBracket;
        // A key the engine has no code for; OnKey drops it.
        default: return KeyCode::None;
    }
}

// Returns null with the reason in `error` on failure. On success the new window's context is
// current, even if another window was open before.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (g_windows == 0 && !glfwInit()) {
        error = "cannot start the window system: " + WindowSystemError("no display");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);  // WebGL 2, the build allows no other
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    // An opaque canvas the page composites without blending, and no stencil
    // buffer, which nothing draws to.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
#else
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    // On a scaled display the window may come out larger than asked, so its real size is read back
    // below.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_SAMPLES, options.samples);
    GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int width = options.width, height = options.height;
    // Fullscreen takes the monitor's present size, whatever size the options ask for.
    if (const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr) {
        width = mode->width;
        height = mode->height;
    } else {
        monitor = nullptr;  // no monitor to fill: a window
    }
    GLFWwindow* handle = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
    if (!handle) {
        error = "cannot open an OpenGL 3.3 window: " + WindowSystemError("unknown reason");
        // Ends GLFW only when no other window is using it. The error text is built first, since it
        // comes from GLFW.
        if (g_windows == 0) glfwTerminate();
        return nullptr;
    }
    ++g_windows;
    std::unique_ptr<Window> w(new Window());
    w->window_ = handle;
    // Kept so that a window opened in fullscreen has a size to return to.
    w->windowedWidth_ = options.width;
    w->windowedHeight_ = options.height;
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(0);  // the frame cap paces the game, not the display
    // Read here because the size callback, installed later by Attach, reports only changes.
    glfwGetFramebufferSize(handle, &w->framebufferWidth_, &w->framebufferHeight_);
    // The callbacks get only the GLFW handle. The Window stays at the same heap address when its
    // unique_ptr is moved, so this pointer stays valid.
    glfwSetWindowUserPointer(handle, w.get());
    return w;
}

Window::~Window() {
    glfwDestroyWindow(window_);
    // glfwTerminate would destroy any windows still open, so only the last one calls it.
    if (--g_windows == 0) glfwTerminate();
}

Window& Window::From(GLFWwindow* window) { return *static_cast<Window*>(glfwGetWindowUserPointer(window)); }

// Connects the window to the engine. The input is kept as a plain pointer, so it must outlive any
// event delivered here; the text callback may be empty.
void Window::Attach(InputState& input, std::function<void(std::string_view)> onText) {
    input_ = &input;
    onText_ = std::move(onText);
    // The input learns the present size at once, without waiting for a resize.
    input.SetScreenSize({static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)});
    // GLFW takes plain function pointers, so the lambdas capture nothing and reach the object
    // through From.
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int width, int height) { From(w).OnFramebufferSize(width, height); });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) { From(w).OnKey(key, action); });
    // Typed text comes apart from the keys: GLFW has already applied the keyboard layout and
    // Shift, and a held key repeats here although OnKey ignores repeats.
    glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int cp) {
        if (From(w).onText_) From(w).onText_(Utf8(cp));
    });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) { From(w).OnMouseButton(button, action); });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { From(w).OnCursor(x, y); });
    glfwSetScrollCallback(window_, [](GLFWwindow* w, double x, double y) { From(w).OnScroll(x, y); });
#ifdef __EMSCRIPTEN__
    AttachTouches();
#endif
}

void Window::PollEvents() { glfwPollEvents(); }
bool Window::ShouldClose() const { return glfwWindowShouldClose(window_); }
void Window::SwapBuffers() { glfwSwapBuffers(window_); }

// GLFW reports the cursor in window units from the top left. In an 800x600 window with a 1600x1200
// framebuffer, (100, 50) scales by 2 to (200, 100) and flips to (200, 1100).
Vector2 Window::ToScreen(double x, double y) const {
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    // A minimised window can have size 0; a scale of 1 avoids dividing by it.
    const double sx = w > 0 ? static_cast<double>(framebufferWidth_) / w : 1.0;
    const double sy = h > 0 ? static_cast<double>(framebufferHeight_) / h : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight_ - y * sy)};
}

void Window::OnFramebufferSize(int width, int height) {
    framebufferWidth_ = width;
    framebufferHeight_ = height;
    if (input_) input_->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void Window::OnKey(int key, int action) {
    // The input wants one press and one release per key, not the repeats of a held one.
    if (action == GLFW_REPEAT) return;
    // Handled before the input check, so it works without an attached input. The game still
    // receives F11 as a key afterwards.
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) ToggleFullscreen();
    const KeyCode code = KeyFromGlfw(key);
    if (!input_ || code == KeyCode::None) return;
    if (action == GLFW_PRESS) input_->KeyDown(code);
    else input_->KeyUp(code);
}

// The left button is finger 0 (which also drives the pointer), as a phone
// reports a touch; the other buttons are plain mouse buttons.
void Window::OnMouseButton(int button, int action) {
    // GLFW knows more buttons than the engine keeps track of; the extra ones are ignored.
    if (!input_ || button < 0 || button >= InputState::kMouseButtonCount) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    const Vector2 p = ToScreen(x, y);
    if (button == GLFW_MOUSE_BUTTON_LEFT) {
        // leftHeld_ keeps begin and end in pairs: a release without a press seen here starts or
        // ends no touch.
        if (action == GLFW_PRESS && !leftHeld_) input_->TouchBegin(0, p);
        if (action == GLFW_RELEASE && leftHeld_) input_->TouchEnd(0, p);
        leftHeld_ = action == GLFW_PRESS;
        return;
    }
    if (action == GLFW_PRESS) input_->PointerDown(p, button);
    else input_->PointerUp(p, button);
}

void Window::OnCursor(double x, double y) {
    if (!input_) return;
    const Vector2 p = ToScreen(x, y);
    // While the left button is down the movement belongs to finger 0; otherwise the pointer just
    // hovers.
    if (leftHeld_) input_->TouchMove(0, p);
    else input_->PointerMove(p);
}

void Window::OnScroll(double x, double y) {
    if (input_) input_->Scroll({static_cast<float>(x), static_cast<float>(y)});
}

void Window::ToggleFullscreen() {
#ifdef __EMSCRIPTEN__
    // The page asks the browser (only while handling a key or a tap).
    EmscriptenFullscreenChangeEvent state{};
    // Asked of the browser each time, since the player can also leave fullscreen without this
    // method.
    emscripten_get_fullscreen_status(&state);
    if (state.isFullscreen) {
        emscripten_exit_fullscreen();
    } else {
        EmscriptenFullscreenStrategy strategy{};
        strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
        // The canvas gets the screen's real pixels, so a high-density display is not drawn at a
        // lower resolution and scaled up.
        strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
        strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        // `true` lets emscripten hold the request until the next user event if the browser would
        // not allow it now.
        emscripten_request_fullscreen_strategy("#canvas", true, &strategy);
    }
#else
    // GLFW names a monitor only for a fullscreen window, so this branch goes back to the saved
    // place and size.
    if (glfwGetWindowMonitor(window_)) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_, windowedHeight_, GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Without a monitor or its mode there is nothing to fill, and the window stays as it is.
    if (!mode) return;
    // Saved before the switch, because afterwards GLFW would report the fullscreen place and size.
    glfwGetWindowPos(window_, &windowedX_, &windowedY_);
    glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    // Using the monitor's own mode avoids a change of resolution. The new framebuffer size arrives
    // through OnFramebufferSize.
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
#endif
}

}  // namespace engine
