/*
 * Holds the behaviour of the widgets: image fill and size, button clicks, slider values and typed
 * text. Slider setters go through SetValue, which limits the value, places the fill and handle,
 * then fires onValueChanged on a change. An InputField takes typing only while focused: a press
 * delivered by UiEvents focuses it, Type and Update edit its text, and DeactivateInputField ends
 * the edit. Bind exposes some fields directly, past their setters, so Image::Awake and
 * Slider::OnEnable bring authored values into range.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/input/input_state.h"
#include "platform/math/mathf.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so the other bytes mark
// where characters start.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CountCharacters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++n;
    return n;
}

// The length in bytes of the first `count` characters of `s`.
std::size_t PrefixBytes(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    // Stops at the start of character number `count`, counted from 0: in "aéb" with count 2 that
    // is byte 3, because é takes two bytes. A shorter string is kept whole.
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if (!IsContinuationByte(s[i]) && seen++ == count) break;
    }
    return i;
}

}  // namespace

// --- Graphic, Image, Text ---

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Graphic::Bind(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::SetFillAmount(float amount) {
    if (!std::isnan(amount)) fillAmount_ = Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    // A 200 by 100 sprite at 2 pixels per unit gives 100 by 50. The floor keeps a zero
    // pixelsPerUnit from dividing by zero.
    if (sprite && rt) rt->SetSize(sprite->size / std::max(sprite->pixelsPerUnit, 1e-3f));
}

void Image::Awake() { SetFillAmount(fillAmount_); }

void Image::Bind(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .op<float>("SetFillAmount", &Image::SetFillAmount)
        .op("SetNativeSize", &Image::SetNativeSize);
}

void Text::Bind(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .op<const std::string&>("SetText", &Text::SetText)
        .text([](const Text& self) { return self.text; });
}

// --- Button ---

bool Button::IsInteractable() const { return interactable && CanvasGroup::EffectiveInteractable(gameObject()); }

// The test belongs here because UiEvents calls Click on a button that isn't interactable too; such
// a button uses up the press without firing.
void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Bind(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .op("Click", &Button::Click)
        .op<bool>("SetInteractable", &Button::SetInteractable);
}

// --- Slider ---

float Slider::Constrained(float v) const {
    // Rounding comes before the limits, so it can't carry the value out of the range.
    if (wholeNumbers) v = std::round(v);
    if (v < minValue_) return minValue_;
    if (v > maxValue_) return maxValue_;
    return v;
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    minValue_ = v;
    // Pulls the old value into the new range: on a 0 to 10 slider at 2, a minimum of 5 makes it 5
    // and fires onValueChanged.
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    maxValue_ = v;
    SetValue(value_);
}

void Slider::SetValue(float v) {
    if (std::isnan(v)) return;
    const float next = Constrained(v);
    // Compared after the limits, so asking for 12 on a slider already at its maximum of 10 fires
    // nothing.
    const bool changed = next != value_;
    value_ = next;
    // Done even for an unchanged value, since a new range moves its place, and before the event,
    // so listeners find the fill up to date.
    UpdateVisuals();
    if (changed) onValueChanged.Invoke();
}

float Slider::normalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }

Image* Slider::fillImage() const { return fillRect ? fillRect->gameObject().GetComponent<Image>() : nullptr; }

void Slider::OnEnable() {
    if (std::isnan(value_)) value_ = minValue_;
    // Limited without SetValue, so enabling the slider doesn't fire onValueChanged.
    value_ = Constrained(value_);
    UpdateVisuals();
}

// The fill stretches from the start edge to the value along the slider's axis
// and across the whole of the other; the handle sits at the value.
void Slider::UpdateVisuals() {
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At n = 0.25 a left-to-right fill spans anchors 0 to 0.25, a right-to-left one 0.75 to 1.
        if (reversed) lo[axis] = 1 - n;
        else hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::Bind(TypeBuilder<Slider>& t) {
    t.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .op<float>("SetValue", &Slider::SetValue)
        .op<float>("SetMinValue", &Slider::SetMinValue)
        .op<float>("SetMaxValue", &Slider::SetMaxValue);
}

// --- InputField ---

bool InputField::IsInteractable() const {
    return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls this again returns at once and onEndEdit
    // fires once per edit.
    focused_ = false;
    onEndEdit.Invoke();
}

void InputField::SetText(const std::string& value) {
    // The limit counts characters, not bytes, so the cut doesn't split a multi-byte one.
    // onValueChanged isn't fired here.
    text = characterLimit > 0 ? value.substr(0, PrefixBytes(value, static_cast<std::size_t>(characterLimit))) : value;
    ShowText();
}

void InputField::Type(std::string_view characters) {
    const std::string before = text;
    for (std::size_t i = 0; i < characters.size() && focused_ && IsInteractable();) {
        const char c = characters[i];
        if (c == '\n' || c == '\r') {
            // Shown first, so onEndEdit listeners find the text component current.
            ShowText();
            DeactivateInputField();
            return;
        }
        std::size_t end = i + 1;
        while (end < characters.size() && IsContinuationByte(characters[end])) ++end;
        // Other control characters below 0x20, such as tab, are skipped. The unsigned cast lets
        // bytes from 0x80 up pass where char is signed.
        if (c == '\b' || c == '\x7f') Backspace();
        else if (static_cast<unsigned char>(c) >= 0x20 &&
                 (characterLimit <= 0 || CountCharacters(text) < static_cast<std::size_t>(characterLimit)))
            text.append(characters.substr(i, end - i));
        i = end;
    }
    ShowText();
    // Compared with the text before the call, so a character typed and erased within it fires
    // nothing.
    if (text != before) onValueChanged.Invoke();
}

// Removes bytes back to and including the character's first, so é loses both of its bytes.
void InputField::Backspace() {
    while (!text.empty() && IsContinuationByte(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

void InputField::ShowText() {
    if (Text* shown = textComponent.get(); shown && shown->text != text) shown->text = text;
    // A hint on the field's own object is left alone, as switching it off would switch off the
    // field too.
    if (Text* hint = placeholder.get(); hint && &hint->gameObject() != &gameObject() &&
                                        hint->gameObject().activeSelf() != text.empty())
        hint->gameObject().SetActive(text.empty());
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    // `text` is public and can be set directly, so it is mirrored even without focus.
    ShowText();
    if (!focused_) return;
    const InputState& in = Engine::Current().input();
    if (in.GetKeyDown(KeyCode::Backspace) && !text.empty()) {
        Backspace();
        ShowText();
        onValueChanged.Invoke();
    }
    if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter)) {
        DeactivateInputField();
        return;
    }
    if (in.GetMouseButtonDown(0)) {
        const UiEvents* ui = UiEvents::Of(Engine::Current());
        const Object* hit = ui ? ui->HitTest(in.mousePosition()) : nullptr;
        // The top-most widget decides: a press on nothing, or on a widget outside this field even
        // if it covers it, ends the edit.
        if (!hit || !hit->transform().IsChildOf(transform())) DeactivateInputField();
    }
}

void InputField::Bind(TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("interactable", &InputField::interactable)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("onValueChanged", &InputField::onValueChanged)
        .op("ActivateInputField", &InputField::ActivateInputField)
        .op("DeactivateInputField", &InputField::DeactivateInputField)
        .op<const std::string&>("SetText", &InputField::SetText);
}

}  // namespace engine
