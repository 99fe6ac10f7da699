// The window in the page: the canvas, sized to its element, and real
// multi-touch from the page's touch events (a joystick and a button at once).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/input/input_state.h"
#include "platform/window/window.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// Canvas pixels per CSS pixel of the canvas element.
double CanvasScale() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return cssWidth > 0 ? width / cssWidth : 1.0;
}

enum class FingerPhase { Begin, Move, End, Cancel };

template <FingerPhase phase>
EM_BOOL OnTouch(int, const EmscriptenTouchEvent* event, void* user) {
    auto* input = static_cast<InputState*>(user);
    const double scale = CanvasScale();
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const Vector2 p{static_cast<float>(t.targetX * scale), static_cast<float>(height - t.targetY * scale)};
        const int finger = static_cast<int>(t.identifier);
        if constexpr (phase == FingerPhase::Begin) input->TouchBegin(finger, p);
        if constexpr (phase == FingerPhase::Move) input->TouchMove(finger, p);
        if constexpr (phase == FingerPhase::End) input->TouchEnd(finger, p);
        if constexpr (phase == FingerPhase::Cancel) input->TouchCancel(finger, p);
    }
    return EM_TRUE;  // handled: the browser makes no mouse events of it, nor scrolls
}

}  // namespace

void Window::AttachTouches() {
    // emscripten's GLFW turns touches into the mouse, without positions and one
    // finger only: its listeners go, and the fingers come from the ones below.
    EM_ASM({
        var canvas = Module['canvas'];
        canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
        canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
        canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
        canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
    });
    emscripten_set_touchstart_callback(kCanvas, input_, EM_FALSE, &OnTouch<FingerPhase::Begin>);
    emscripten_set_touchmove_callback(kCanvas, input_, EM_FALSE, &OnTouch<FingerPhase::Move>);
    emscripten_set_touchend_callback(kCanvas, input_, EM_FALSE, &OnTouch<FingerPhase::End>);
    emscripten_set_touchcancel_callback(kCanvas, input_, EM_FALSE, &OnTouch<FingerPhase::Cancel>);
}

void Window::FitToPage() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width == framebufferWidth_ && height == framebufferHeight_) return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    glfwSetWindowSize(window_, width, height);
    OnFramebufferSize(width, height);
}

}  // namespace engine
