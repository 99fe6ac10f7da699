#pragma once
// Presses on widgets. Each frame (the engine's press-event phase) the pointer
// is hit-tested against the widgets of every canvas, top-most first: canvases
// by sort order, then later siblings over earlier ones. A widget that takes a
// press keeps it from the 3D scene beneath.

#include <optional>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/math/types.h"
#include "platform/ui/press_motion.h"

namespace engine {

class Object;

struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};
    Handle<Object> pressed;  // the object the press began on
};

// Components that want raw presses on their widget implement this.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
};

class UiEvents : public EngineService {
public:
    // Installs the press-event phase on `engine` and keeps the state there.
    static UiEvents& Install(Engine& engine);
    static UiEvents* Of(Engine& engine);

    // True while the current press began on a widget (the 3D scene ignores it).
    bool PointerTaken() const { return taken_; }
    // The object a held press on a widget is for (its button, say), or nullptr.
    Object* PressedObject() const { return pressing_ ? press_.pressed.get() : nullptr; }
    // The held press on a widget turned into a drag (a scroll view took it):
    // its release clicks nothing.
    void CancelClick() { clickCancelled_ = pressing_; }
    // The top-most widget object under a screen point, or nullptr.
    Object* HitTest(Vector2 screenPoint) const;
    // How far each button has sunk under the finger (drawing moves them).
    const PressMotion& pressMotion() const { return pressMotion_; }
    // Centre of an active widget's rectangle (for input scripts that act "@Path").
    static std::optional<Vector2> ScreenPositionOf(const Object& o);

    void Process();  // the press-event phase

private:
    using Delivery = void (PointerHandler::*)(const PointerEventData&);
    void Press(Vector2 position);
    void Release(Vector2 position, bool released);
    // Calls `delivery` on every live PointerHandler component of the pressed object.
    void Deliver(Delivery delivery, const char* callback);
    void ClickButton(Object& pressed);
    // The interactable button a held press is on while the pointer is over it, or nullptr.
    Object* HeldButton(Vector2 pointer) const;

    Engine* engine_ = nullptr;
    bool taken_ = false;
    bool pressing_ = false;     // a press that began on a widget is held
    bool releasedLast_ = false; // that press ended in the previous frame
    bool clickCancelled_ = false;
    PointerEventData press_;
    PressMotion pressMotion_;
};

// Registers the UI widget types with the registry.
void RegisterUiTypes();

}  // namespace engine
