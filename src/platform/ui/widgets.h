#pragma once
// The widgets of the screen-space UI: images, texts, buttons, sliders and
// input fields. Each sits on an object with a RectTransform under a Canvas.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "platform/math/types.h"
#include "platform/ui/ui_events.h"

namespace engine {

class RectTransform;

// A picture; its natural size is the picture's pixel size. A sliced image
// keeps the `border` (picture pixels from the left, bottom, right and top
// edge) unstretched; `outset` is how far the picture reaches past the widget's
// rectangle on each side (a soft shadow). Both count `pixelsPerUnit` picture
// pixels to a layout unit, so a picture drawn at twice the size stays sharp.
class Sprite : public Asset {
public:
    Vector2 size{100, 100};
    Vector4 border{0, 0, 0, 0};
    Vector4 outset{0, 0, 0, 0};
    float pixelsPerUnit = 1;
};

// Anything drawn: a colour and whether presses hit it.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    RectTransform* rectTransform() const;
    static void Bind(TypeBuilder<Graphic>& t);
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    static void Bind(TypeBuilder<Image>& t);

protected:
    void Awake() override;  // an authored fill amount outside 0..1 is clamped

private:
    float fillAmount_ = 1.0f;
};

class Text : public Graphic {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };
    std::string text;
    int fontSize = 24;
    Alignment alignment = Alignment::MiddleCenter;
    void SetText(const std::string& value) { text = value; }
    static void Bind(TypeBuilder<Text>& t);
};

// Clicked when a press that began on it is released on it, while interactable.
class Button : public Component {
public:
    bool interactable = true;
    EventList onClick;  // authored entries, then run-time listeners
    Handle<Graphic> targetGraphic;
    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    void Click();  // what a full press does: fires onClick when interactable
    static void Bind(TypeBuilder<Button>& t);
};

class Slider : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;    // stretched from the start to the value
    Handle<RectTransform> handleRect;  // placed at the value (may be empty)
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    bool interactable = true;
    EventList onValueChanged;  // run-time listeners only read value()

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    float value() const { return value_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);            // clamped to the range; fires onValueChanged when it changes
    float normalizedValue() const;     // 0..1 within the range
    // The image drawn by the fill rectangle, or nullptr.
    class Image* fillImage() const;
    static void Bind(TypeBuilder<Slider>& t);

protected:
    void OnEnable() override;  // brings authored values into range and places the fill

private:
    float Constrained(float v) const;
    void UpdateVisuals();
    float minValue_ = 0, maxValue_ = 1, value_ = 0;
};

// A one-line text the player types; pressing it gives it the keyboard, a
// press elsewhere or return ends the edit (and fires onEndEdit).
class InputField : public Component, public PointerHandler {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    Handle<Text> textComponent;   // shows `text`
    Handle<Text> placeholder;     // shown while `text` is empty
    EventList onEndEdit;
    EventList onValueChanged;  // the player typed or erased a character
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typing while focused (the window or a script feeds characters, UTF-8):
    // '\b' removes the last character, '\n' or '\r' ends the edit.
    void Type(std::string_view characters);
    void SetText(const std::string& value);  // kept within characterLimit
    bool IsInteractable() const;
    void OnPointerDown(const PointerEventData&) override;
    static void Bind(TypeBuilder<InputField>& t);

protected:
    void Update() override;  // backspace, return, presses elsewhere; mirrors the text

private:
    void Backspace();
    void ShowText();
    bool focused_ = false;
};

template <>
struct EnumValues<Image::Type> : EnumUpTo<Image::Type::Filled> {};
template <>
struct EnumValues<Image::FillMethod> : EnumUpTo<Image::FillMethod::Radial360> {};
template <>
struct EnumValues<Text::Alignment> : EnumUpTo<Text::Alignment::LowerRight> {};
template <>
struct EnumValues<Slider::Direction> : EnumUpTo<Slider::Direction::TopToBottom> {};

}  // namespace engine
