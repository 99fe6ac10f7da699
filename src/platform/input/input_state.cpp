/*
 * Turns a queue of raw input events into per-frame state that can be polled. The feeding calls
 * only append events; BeginFrame clears last frame's edges, then applies events from the front of
 * the queue until Conflicts finds one that must wait. Conflicts and Apply have to agree on which
 * events count, because one predicts what the other will do. Touches and the mouse share one
 * pointer: pointerFinger_ names the finger that currently stands in for the left button. The
 * static facades at the end forward to the state of the current engine.
 */
#include "platform/input/input_state.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/errors.h"

namespace engine {

namespace {

struct KeyName {
    KeyCode key;
    std::string_view name;
};

// In enum order; the static_assert below keeps the two in step.
constexpr KeyName kKeyNames[] = {
    {KeyCode::None, "None"},
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"},
    {KeyCode::E, "E"}, {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"},
    {KeyCode::I, "I"}, {KeyCode::J, "J"}, {KeyCode::K, "K"}, {KeyCode::L, "L"},
    {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"}, {KeyCode::P, "P"},
    {KeyCode::Q, "Q"}, {KeyCode::R, "R"}, {KeyCode::S, "S"}, {KeyCode::T, "T"},
    {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"},
    {KeyCode::Y, "Y"}, {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Keypad0, "Keypad0"}, {KeyCode::Keypad1, "Keypad1"}, {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"}, {KeyCode::Keypad4, "Keypad4"}, {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"}, {KeyCode::Keypad7, "Keypad7"}, {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadEnter, "KeypadEnter"}, {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadMinus, "KeypadMinus"}, {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadDivide, "KeypadDivide"}, {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"}, {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::Delete, "Delete"},
    {KeyCode::Insert, "Insert"}, {KeyCode::Home, "Home"}, {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"},
    {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"}, {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"}, {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
    {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"}, {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::Minus, "Minus"}, {KeyCode::Equals, "Equals"}, {KeyCode::Comma, "Comma"},
    {KeyCode::Period, "Period"}, {KeyCode::Slash, "Slash"}, {KeyCode::Backslash, "Backslash"},
    {KeyCode::Semicolon, "Semicolon"}, {KeyCode::Quote, "Quote"}, {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::LeftBracket, "LeftBracket"}, {KeyCode::RightBracket, "RightBracket"},
};

// KeyCodeName indexes the table by enum value, so a missing or swapped entry would give wrong
// names. Checking the size first also keeps the loop inside the table.
constexpr bool KeyNamesInEnumOrder() {
    constexpr auto count = static_cast<std::size_t>(KeyCode::Count);
    if (std::size(kKeyNames) != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(kKeyNames[i].key) != i) return false;
    }
    return true;
}
static_assert(KeyNamesInEnumOrder(), "kKeyNames must list every KeyCode in enum order");

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts matter since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A lifted touch stays in touches_ until the next StartFrame, so code that finds a touch by finger
// must still ask whether it is down.
bool IsLifted(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Takes auto because Flags is a private type of InputState and cannot be named here. Callers check
// held first, so a repeated press does not raise down again.
void Press(auto& flags) {
    flags.held = true;
    flags.down = true;
}

void Release(auto& flags) {
    flags.held = false;
    flags.up = true;
}

// A press that would undo this frame's release (or the reverse) waits a frame.
bool ChangesAgain(const auto& flags, bool down) { return flags.held != down && flags.changed(); }

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value becomes a huge index in the cast, so it falls back to "None" as well.
    return index < std::size(kKeyNames) ? kKeyNames[index].name : kKeyNames[0].name;
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // The table's first entry takes part too: "none" yields KeyCode::None, not an empty result.
    for (const KeyName& entry : kKeyNames) {
        if (EqualsIgnoringCase(entry.name, name)) return entry.key;
    }
    return std::nullopt;
}

// --- Reads ---

bool InputState::GetMouseButton(int button) const {
    // The range checks come first so that a bad index reads as not pressed and never reaches the
    // array.
    return button >= 0 && button < kMouseButtonCount && mouseButtons_[button].held;
}

bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouseButtons_[button].down;
}

bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && mouseButtons_[button].up;
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        throw EngineError("GetTouch: index " + std::to_string(index) + " is out of range (" +
                          std::to_string(touchCount()) + " touches)");
    }
    // Returns a copy, so a touch the caller keeps does not follow later frames.
    return touches_[static_cast<std::size_t>(index)];
}

bool InputState::GetKey(KeyCode key) const {
    // ValidKey starts above zero, so KeyCode::None reads false although it has a slot in keys_.
    return ValidKey(static_cast<int>(key)) && keys_[static_cast<std::size_t>(key)].held;
}

bool InputState::GetKeyDown(KeyCode key) const {
    return ValidKey(static_cast<int>(key)) && keys_[static_cast<std::size_t>(key)].down;
}

bool InputState::GetKeyUp(KeyCode key) const {
    return ValidKey(static_cast<int>(key)) && keys_[static_cast<std::size_t>(key)].up;
}

float InputState::GetAxis(std::string_view name) const {
    if (!touchControlsEnabled_) return 0;
    // Uses find rather than the index operator, so asking for an unknown axis does not add it to
    // the map.
    const auto found = axes_.find(name);
    return found == axes_.end() ? 0.0f : found->second;
}

// The pointer leads into buttons_ and holds only until that entry is erased, by StartFrame or by
// switching the rig off. The callers use it at once.
const InputState::Flags* InputState::RigButton(std::string_view name) const {
    if (!touchControlsEnabled_) return nullptr;
    const auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : &found->second;
}

bool InputState::GetButton(std::string_view name) const {
    const Flags* flags = RigButton(name);
    return flags && flags->held;
}

bool InputState::GetButtonDown(std::string_view name) const {
    const Flags* flags = RigButton(name);
    return flags && flags->down;
}

bool InputState::GetButtonUp(std::string_view name) const {
    const Flags* flags = RigButton(name);
    return flags && flags->up;
}

void InputState::SetTouchControlsEnabled(bool enabled) {
    touchControlsEnabled_ = enabled;
    if (enabled) return;
    // Clearing drops the flags without raising up, so a button held at this moment never reports
    // GetButtonUp.
    axes_.clear();
    buttons_.clear();
    // Mouse, touch and key events stay queued in their order.
    std::erase_if(queue_, [](const Event& e) {
        return e.kind == EventKind::Axis || e.kind == EventKind::ButtonDown ||
               e.kind == EventKind::ButtonUp;
    });
}

void InputState::SetScreenSize(Vector2 size) {
    if (size.x > 0 && size.y > 0) screenSize_ = size;
}

// --- Feeding ---

void InputState::PointerDown(Vector2 position, int button) {
    Queue({EventKind::PointerDown, position, button, {}, 0});
}
void InputState::PointerMove(Vector2 position) { Queue({EventKind::PointerMove, position, 0, {}, 0}); }
void InputState::PointerUp(Vector2 position, int button) {
    Queue({EventKind::PointerUp, position, button, {}, 0});
}
void InputState::TouchBegin(int fingerId, Vector2 position) {
    Queue({EventKind::TouchBegin, position, fingerId, {}, 0});
}
void InputState::TouchMove(int fingerId, Vector2 position) {
    Queue({EventKind::TouchMove, position, fingerId, {}, 0});
}
void InputState::TouchEnd(int fingerId, Vector2 position) {
    Queue({EventKind::TouchEnd, position, fingerId, {}, 0});
}
void InputState::TouchCancel(int fingerId, Vector2 position) {
    Queue({EventKind::TouchCancel, position, fingerId, {}, 0});
}
void InputState::KeyDown(KeyCode key) { Queue({EventKind::KeyDown, {0, 0}, static_cast<int>(key), {}, 0}); }
void InputState::KeyUp(KeyCode key) { Queue({EventKind::KeyUp, {0, 0}, static_cast<int>(key), {}, 0}); }
void InputState::SetAxis(std::string name, float value) {
    Queue({EventKind::Axis, {0, 0}, 0, std::move(name), value});
}
// The notches travel in the event's position field, and Apply adds them to scrollDelta_.
void InputState::Scroll(Vector2 notches) { Queue({EventKind::Scroll, notches, 0, {}, 0}); }

void InputState::SetButton(std::string name, bool down) {
    Queue({down ? EventKind::ButtonDown : EventKind::ButtonUp, {0, 0}, 0, std::move(name), 0});
}

// --- Sampling ---

void InputState::BeginFrame() {
    // Must come before the loop: Conflicts judges by the down and up flags, and last frame's
    // leftovers would hold back events that are now due. A press, release and press of one key
    // queued together thus read as down, up and down over three frames.
    StartFrame();
    std::size_t applied = 0;
    // Each event is tested only after the ones before it have been applied, since they may have
    // changed the flags it is tested against.
    while (applied < queue_.size() && !Conflicts(queue_[applied])) {
        Apply(queue_[applied]);
        ++applied;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

void InputState::StartFrame() {
    // Touches that ended last frame have now been readable for a whole frame. They go first, so
    // the loop below does not turn them back into stationary ones.
    std::erase_if(touches_, [](const Touch& t) { return IsLifted(t.phase); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
    for (Flags& flags : mouseButtons_) flags.down = flags.up = false;
    scrollDelta_ = {0, 0};
    for (Flags& flags : keys_) flags.down = flags.up = false;
    // Released buttons have shown their up flag for a frame and can go, as an absent name reads
    // false anyway. Axes are not reset here: each keeps its last value until it is set again or
    // the rig is switched off.
    std::erase_if(buttons_, [](const auto& entry) { return !entry.second.held; });
    for (auto& entry : buttons_) entry.second.down = entry.second.up = false;
}

// Conflicts and ApplyTouchBegin both ask this, so the prediction and the action cannot drift
// apart.
bool InputState::WouldTakePointer() const { return !pointerFinger_ && !mouseButtons_[0].held; }

// Tells whether an event must wait for the next frame, changing nothing itself. Events that Apply
// would ignore have to give false here, or they would hold up the queue for no effect.
bool InputState::Conflicts(const Event& event) const {
    switch (event.kind) {
        case EventKind::PointerDown:
        case EventKind::PointerUp: {
            const int button = event.id;
            // While a finger drives the pointer, ApplyMouseButton ignores the left button, so
            // there is nothing to wait for.
            if (button < 0 || button >= kMouseButtonCount || (button == 0 && pointerFinger_)) return false;
            return ChangesAgain(mouseButtons_[button], event.kind == EventKind::PointerDown);
        }
        case EventKind::TouchBegin: {
            // The same finger landing again after lifting this frame waits, so that the ended
            // touch is seen first. If it is still down, the begin is only a move and can go ahead.
            if (const Touch* touch = FindTouch(event.id)) return IsLifted(touch->phase);
            // A finger that takes the pointer also presses the left button. If finger 1 lifted
            // this frame and released that button, finger 2 has to wait until the next frame to
            // press it.
            return WouldTakePointer() && mouseButtons_[0].changed();
        }
        case EventKind::TouchEnd:
        case EventKind::TouchCancel: {
            const Touch* touch = FindTouch(event.id);
            // A tap that begins and ends within one frame keeps its Began phase for that frame and
            // ends in the next.
            return touch && touch->phase == TouchPhase::Began;
        }
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            return ValidKey(event.id) &&
                   ChangesAgain(keys_[static_cast<std::size_t>(event.id)], event.kind == EventKind::KeyDown);
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            // A name not in the map has no flags set this frame, so its first event can apply at
            // once.
            const auto found = buttons_.find(event.name);
            return found != buttons_.end() &&
                   ChangesAgain(found->second, event.kind == EventKind::ButtonDown);
        }
        case EventKind::PointerMove:
        case EventKind::Scroll:
        case EventKind::TouchMove:
        case EventKind::Axis:
            // These have no down or up edge to lose: positions and axes take the latest value,
            // while scrolling and touch movement add up.
            return false;
    }
    return false;
}

void InputState::Apply(const Event& event) {
    switch (event.kind) {
        case EventKind::PointerDown: ApplyMouseButton(event, true); break;
        case EventKind::PointerUp: ApplyMouseButton(event, false); break;
        case EventKind::PointerMove:
            // Mouse movement is ignored while a finger drives the pointer, so the two do not pull
            // it back and forth.
            if (!pointerFinger_) pointerPosition_ = event.position;
            break;
        case EventKind::Scroll: scrollDelta_ += event.position; break;
        case EventKind::TouchBegin: ApplyTouchBegin(event); break;
        case EventKind::TouchMove: ApplyTouchMove(event); break;
        case EventKind::TouchEnd: ApplyTouchLift(event, TouchPhase::Ended); break;
        case EventKind::TouchCancel: ApplyTouchLift(event, TouchPhase::Canceled); break;
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            if (!ValidKey(event.id)) break;
            Flags& flags = keys_[static_cast<std::size_t>(event.id)];
            const bool down = event.kind == EventKind::KeyDown;
            // Repeated downs for a held key stop here, so down is raised only on the first.
            if (flags.held == down) break;
            down ? Press(flags) : Release(flags);
            break;
        }
        case EventKind::Axis: axes_[event.name] = event.value; break;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp: {
            // The index operator creates the entry if needed. A release for an unknown name leaves
            // one with no flags set, which the next StartFrame removes.
            Flags& flags = buttons_[event.name];
            const bool down = event.kind == EventKind::ButtonDown;
            if (flags.held == down) break;
            down ? Press(flags) : Release(flags);
            break;
        }
    }
}

void InputState::ApplyMouseButton(const Event& event, bool down) {
    const int button = event.id;
    if (button < 0 || button >= kMouseButtonCount) return;
    // Other buttons still work while a finger drives the pointer, but they do not move it.
    if (pointerFinger_) {
        if (button == 0) return;  // the touch owns the left button and the position
    } else {
        pointerPosition_ = event.position;
    }
    Flags& flags = mouseButtons_[button];
    // The position above is taken even when the button state does not change.
    if (flags.held == down) return;
    down ? Press(flags) : Release(flags);
}

void InputState::ApplyTouchBegin(const Event& event) {
    // A touch found here is still down, because Conflicts holds back a begin for a finger that
    // lifted this frame.
    if (FindTouch(event.id)) {  // already down: take it as a move
        ApplyTouchMove(event);
        return;
    }
    touches_.push_back({event.id, event.position, {0, 0}, TouchPhase::Began});
    // The pointer is handed out only when a finger lands. A second finger already down does not
    // inherit it when the first one lifts.
    if (WouldTakePointer()) {
        pointerFinger_ = event.id;
        pointerPosition_ = event.position;
        Press(mouseButtons_[0]);
    }
}

void InputState::ApplyTouchMove(const Event& event) {
    Touch* touch = FindTouch(event.id);
    if (!touch || IsLifted(touch->phase) || touch->position == event.position) return;
    // A touch that moves in its first frame stays Began with a zero delta, though its position
    // follows. Begun at x 10 and moved to 14, it reads Began at 14.
    if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
        // Has to run before the position is overwritten. Several moves in one frame add up: from
        // 10 to 14 to 20 gives a delta of 10.
        touch->deltaPosition += event.position - touch->position;
    }
    touch->position = event.position;
    if (pointerFinger_ == event.id) pointerPosition_ = event.position;
}

void InputState::ApplyTouchLift(const Event& event, TouchPhase phase) {
    Touch* touch = FindTouch(event.id);
    if (!touch || IsLifted(touch->phase)) return;
    // The last stretch up to the lifting point counts as movement too, so no part of the path is
    // missing from the deltas.
    touch->deltaPosition += event.position - touch->position;
    touch->position = event.position;
    touch->phase = phase;
    // Gives the pointer back to the mouse. The release raises up on the left button, and that
    // makes the next finger wait a frame in Conflicts.
    if (pointerFinger_ == event.id) {
        pointerFinger_.reset();
        pointerPosition_ = event.position;
        Release(mouseButtons_[0]);
    }
}

// Finds lifted touches as well. The pointer leads into the vector, so adding or erasing touches
// can invalidate it.
Touch* InputState::FindTouch(int fingerId) {
    const auto found = std::find_if(touches_.begin(), touches_.end(),
                                    [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return found == touches_.end() ? nullptr : &*found;
}

const Touch* InputState::FindTouch(int fingerId) const {
    // Shares the one search; the non-const overload modifies nothing, so casting const away has no
    // effect on the state.
    return const_cast<InputState*>(this)->FindTouch(fingerId);
}

// --- Facades ---

namespace {
// Looked up on each call and not stored, so the facades follow whichever engine is current.
InputState& Current() { return Engine::Current().input(); }
}  // namespace

Vector2 Input::mousePosition() { return Current().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return Current().mouseScrollDelta(); }
bool Input::GetMouseButton(int button) { return Current().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
int Input::touchCount() { return Current().touchCount(); }
Touch Input::GetTouch(int index) { return Current().GetTouch(index); }
bool Input::GetKey(KeyCode key) { return Current().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
float Input::GetAxis(std::string_view name) { return Current().GetAxis(name); }
bool Input::GetButton(std::string_view name) { return Current().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return Current().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return Current().GetButtonUp(name); }
Vector2 Input::screenSize() { return Current().screenSize(); }

float CrossPlatformInputManager::GetAxis(std::string_view name) { return Current().GetAxis(name); }
float CrossPlatformInputManager::GetAxisRaw(std::string_view name) { return Current().GetAxis(name); }
bool CrossPlatformInputManager::GetButton(std::string_view name) { return Current().GetButton(name); }
bool CrossPlatformInputManager::GetButtonDown(std::string_view name) { return Current().GetButtonDown(name); }
bool CrossPlatformInputManager::GetButtonUp(std::string_view name) { return Current().GetButtonUp(name); }
void CrossPlatformInputManager::SetAxis(std::string name, float value) {
    // Goes through the queue, so a GetAxis later in the same frame still returns the old value.
    Current().SetAxis(std::move(name), value);
}
void CrossPlatformInputManager::SetButtonDown(std::string name) {
    Current().SetButton(std::move(name), true);
}
void CrossPlatformInputManager::SetButtonUp(std::string name) {
    Current().SetButton(std::move(name), false);
}
bool CrossPlatformInputManager::touchControlsEnabled() { return Current().touchControlsEnabled(); }
void CrossPlatformInputManager::SetTouchControlsEnabled(bool enabled) {
    // Unlike the setters above, this acts at once: switching off also drops axis and button
    // changes queued earlier in the same frame.
    Current().SetTouchControlsEnabled(enabled);
}

}  // namespace engine
