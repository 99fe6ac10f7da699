#pragma once
// The game's window: a GLFW window with an OpenGL 3.3 core context. It feeds
// the mouse (as the pointer and as finger 0, the way a phone reports a touch),
// the keys and typed text into the engine's input, and keeps the screen size
// at the framebuffer's pixels. F11 toggles fullscreen.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/input_state.h"
#include "platform/math/types.h"

struct GLFWwindow;

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    int samples = 4;  // multisampling asked of the context (0: none); it may offer fewer
    std::string title = "Gearmonger";
};

class Window {
public:
    // Nothing (and `error` saying why: no display, no OpenGL 3.3) when it cannot open.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Where events go from now on; `onText` gets typed characters as UTF-8.
    void Attach(InputState& input, std::function<void(std::string_view)> onText);
    void PollEvents();
    bool ShouldClose() const;
    void SwapBuffers();
    // Drawable pixels (larger than the window's size on a high-DPI screen).
    int framebufferWidth() const { return framebufferWidth_; }
    int framebufferHeight() const { return framebufferHeight_; }
    void ToggleFullscreen();
#ifdef __EMSCRIPTEN__
    // In the page: the canvas keeps its element's size at the screen's pixel
    // ratio (call once a frame), and fingers come from the page's touch events.
    void FitToPage();
#endif

private:
#ifdef __EMSCRIPTEN__
    void AttachTouches();
#endif
    Window() = default;
    // Window coordinates (top-left origin) to framebuffer pixels from the bottom-left.
    Vector2 ToScreen(double x, double y) const;
    void OnFramebufferSize(int width, int height);
    void OnKey(int key, int action);
    void OnMouseButton(int button, int action);
    void OnCursor(double x, double y);
    void OnScroll(double x, double y);
    static Window& From(GLFWwindow* window);

    GLFWwindow* window_ = nullptr;  // owned: destroyed with this
    InputState* input_ = nullptr;
    std::function<void(std::string_view)> onText_;
    int framebufferWidth_ = 0, framebufferHeight_ = 0;
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
    bool leftHeld_ = false;
};

// GLFW's key to the engine's, KeyCode::None for keys the engine has no name for.
KeyCode KeyFromGlfw(int glfwKey);

}  // namespace engine
