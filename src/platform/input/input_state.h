#pragma once
// The input of one frame: pointer, touches, keys and the touch-controls rig.
//
// A backend (the window, or the headless script) queues events at any time;
// BeginFrame() applies them at the start of a frame, so everything game code
// reads stays the same for the whole frame.
//
// One change per control per frame: BeginFrame() applies queued events in
// order until one would change again a button, key or finger that already
// changed this frame; that event and every later one wait for the next frame.
// So a press and release queued for one frame read as Down in that frame and
// Up in the next, and no event is lost or reordered.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, BackQuote,
    LeftBracket, RightBracket,
    Count  // not a key: the number of codes
};

// "A", "Alpha1", "Space", "F11", ... (KeyCode::Count reads as "None").
std::string_view KeyCodeName(KeyCode key);
// Case-insensitive; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // screen pixels from the bottom-left corner
    Vector2 deltaPosition{0, 0};  // movement since the previous frame (0 while Began)
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr int kMouseButtonCount = 8;  // 0 left, 1 right, 2 middle

    // --- Read by game code (stable for the whole frame) ---

    // The mouse, or the first touch while it lasts.
    Vector2 mousePosition() const { return pointerPosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // The mouse wheel's movement this frame, in notches (y up, away from the
    // player; x right on wheels that tilt). Zero in frames without wheel input.
    Vector2 mouseScrollDelta() const { return scrollDelta_; }

    // Touches in the order they began; an ended touch is listed for one frame.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws EngineError for an index outside 0..touchCount()-1.
    Touch GetTouch(int index) const;

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // The touch-controls rig. Absent names read 0 / false, and so does
    // everything while the rig is switched off.
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool touchControlsEnabled() const { return touchControlsEnabled_; }
    // Takes effect at once. Switching off lets go of everything on the rig
    // (axes back to 0, buttons released, rig events still queued dropped), so
    // nothing held when the controls vanished comes back when they return.
    // Values set while off are kept and read once the rig is back on.
    void SetTouchControlsEnabled(bool enabled);

    Vector2 screenSize() const { return screenSize_; }
    // Takes effect at once. A size that is not positive (a minimised window)
    // keeps the last real one.
    void SetScreenSize(Vector2 size);

    // --- Fed by a backend (queued until the next BeginFrame) ---

    void PointerDown(Vector2 position, int button = 0);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position, int button = 0);
    // The first finger down while the left mouse button is up becomes the
    // pointer (left button and position) until it lifts. A begin for a finger
    // already down counts as a move; events for unknown fingers are ignored.
    // Wheel notches; several in one frame add up.
    void Scroll(Vector2 notches);
    void TouchBegin(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId, Vector2 position);
    void TouchCancel(int fingerId, Vector2 position);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void SetAxis(std::string name, float value);
    void SetButton(std::string name, bool down);

    // The engine's "input is sampled" step.
    void BeginFrame();

private:
    enum class EventKind {
        PointerDown, PointerUp, PointerMove, Scroll,
        TouchBegin, TouchMove, TouchEnd, TouchCancel,
        KeyDown, KeyUp, Axis, ButtonDown, ButtonUp
    };
    struct Event {
        EventKind kind;
        Vector2 position{0, 0};
        int id = 0;  // mouse button, finger or key code
        std::string name;
        float value = 0;
    };
    struct Flags {
        bool held = false;
        bool down = false;  // pressed this frame
        bool up = false;    // released this frame
        bool changed() const { return down || up; }
    };

    void Queue(Event event) { queue_.push_back(std::move(event)); }
    void StartFrame();
    bool Conflicts(const Event& event) const;
    void Apply(const Event& event);
    void ApplyMouseButton(const Event& event, bool down);
    void ApplyTouchBegin(const Event& event);
    void ApplyTouchMove(const Event& event);
    void ApplyTouchLift(const Event& event, TouchPhase phase);
    Touch* FindTouch(int fingerId);
    const Touch* FindTouch(int fingerId) const;
    bool WouldTakePointer() const;
    const Flags* RigButton(std::string_view name) const;
    static bool ValidKey(int key) { return key > 0 && key < static_cast<int>(KeyCode::Count); }

    std::vector<Event> queue_;
    Vector2 pointerPosition_{0, 0};
    Vector2 scrollDelta_{0, 0};
    std::array<Flags, kMouseButtonCount> mouseButtons_{};
    std::optional<int> pointerFinger_;  // the touch that drives the pointer
    std::vector<Touch> touches_;
    std::array<Flags, static_cast<std::size_t>(KeyCode::Count)> keys_{};
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, Flags, std::less<>> buttons_;
    bool touchControlsEnabled_ = true;
    Vector2 screenSize_{1280, 720};
};

// Game code's view of the running engine's input.
struct Input {
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static Vector2 screenSize();
};

// The touch-controls rig as game code names it. Setters queue like any
// backend event: reads change at the start of the next frame.
struct CrossPlatformInputManager {
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);  // the rig does no smoothing
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetAxis(std::string name, float value);
    static void SetButtonDown(std::string name);
    static void SetButtonUp(std::string name);
    static bool touchControlsEnabled();
    static void SetTouchControlsEnabled(bool enabled);
};

}  // namespace engine
