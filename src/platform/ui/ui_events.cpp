#include "platform/ui/ui_events.h"

#include <climits>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/ui/back_key.h"
#include "platform/ui/button_sound.h"
#include "platform/ui/canvas.h"
#include "platform/ui/panel_transition.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

bool TakesPressAt(const Object& o, Vector2 point) {
    const auto* rt = o.GetComponent<RectTransform>();
    return rt && rt->ScreenRect().Contains(point) && CanvasGroup::EffectiveBlocksRaycasts(o);
}

// What a press on `hit` is for: the nearest object, from `hit` up, with a live
// pointer handler or button (a label on a button presses the button); else `hit`.
Object* PressTarget(Object& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && (World::Is<PointerHandler>(*c) || World::Is<Button>(*c)))
                return &t->gameObject();
    return &hit;
}

}  // namespace

UiEvents& UiEvents::Install(Engine& engine) {
    if (UiEvents* existing = Of(engine)) return *existing;
    UiEvents& ui = engine.AddService(std::make_unique<UiEvents>());
    ui.engine_ = &engine;
    engine.AddPhaseHook(FramePhase::PressEvents, [&ui] { ui.Process(); });
    return ui;
}

UiEvents* UiEvents::Of(Engine& engine) { return engine.FindService<UiEvents>(); }

// Canvases with a higher sort order first; within one order, whatever is drawn
// later (later in depth-first order: children over parents, later siblings
// over earlier ones) is on top.
Object* UiEvents::HitTest(Vector2 screenPoint) const {
    if (!engine_) return nullptr;
    Object* best = nullptr;
    int bestOrder = INT_MIN;
    for (Graphic* g : engine_->world().LiveInHierarchyOrder<Graphic>()) {
        Object& o = g->gameObject();
        if (!g->raycastTarget || &o == best || !TakesPressAt(o, screenPoint)) continue;
        const Canvas* canvas = Canvas::RootOf(o);
        if (!canvas) continue;
        if (!best || canvas->sortingOrder >= bestOrder) {
            best = &o;
            bestOrder = canvas->sortingOrder;
        }
    }
    return best;
}

std::optional<Vector2> UiEvents::ScreenPositionOf(const Object& o) {
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt || !o.activeInHierarchy()) return std::nullopt;
    return rt->ScreenRect().center();
}

void UiEvents::Process() {
    if (!engine_) return;
    const InputState& in = engine_->input();
    if (releasedLast_) {
        releasedLast_ = false;
        taken_ = false;
    }
    const Vector2 position = in.mousePosition();
    if (pressing_) {
        press_.delta = position - press_.position;
        press_.position = position;
        if (press_.delta != Vector2(0, 0)) Deliver(&PointerHandler::OnDrag, "OnDrag");
        if (!in.GetMouseButton(0)) Release(position, in.GetMouseButtonUp(0));
    }
    if (in.GetMouseButtonDown(0)) Press(position);
    pressMotion_.Update(HeldButton(position), Time::unscaledDeltaTime());
    // The back key in the same phase: a hook added while this phase runs (the
    // first back key, enabled by a click) would change the list being run.
    if (BackKeys* back = engine_->FindService<BackKeys>()) back->Process();
}

void UiEvents::Press(Vector2 position) {
    Object* hit = HitTest(position);
    pressing_ = hit != nullptr;
    taken_ = pressing_;
    releasedLast_ = false;
    clickCancelled_ = false;
    press_ = PointerEventData{position, position, {0, 0}, hit ? PressTarget(*hit) : nullptr};
    if (hit) Deliver(&PointerHandler::OnPointerDown, "OnPointerDown");
}

void UiEvents::Release(Vector2 position, bool released) {
    pressing_ = false;
    releasedLast_ = true;  // the press stays taken to the end of this frame
    Deliver(&PointerHandler::OnPointerUp, "OnPointerUp");
    Object* pressed = press_.pressed.get();
    if (!released || !pressed || clickCancelled_) return;
    const Object* over = HitTest(position);
    if (!over || !over->transform().IsChildOf(pressed->transform())) return;
    Deliver(&PointerHandler::OnPointerClick, "OnPointerClick");
    if (Object* stillThere = press_.pressed.get()) ClickButton(*stillThere);
}

void UiEvents::Deliver(Delivery delivery, const char* callback) {
    const Object* target = press_.pressed.get();
    if (!target) return;
    // Handlers may add or remove components (or destroy the object): work on a snapshot.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    const PointerEventData data = press_;
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(c);
        engine_->world().Guarded(*c, callback, [&] { (handler->*delivery)(data); });
    }
}

Object* UiEvents::HeldButton(Vector2 pointer) const {
    Object* pressed = pressing_ && !clickCancelled_ ? press_.pressed.get() : nullptr;
    if (!pressed) return nullptr;
    const auto* rt = pressed->GetComponent<RectTransform>();
    const auto* button = pressed->GetComponent<Button>();
    if (!rt || !button || !button->isActiveAndEnabled() || !button->IsInteractable()) return nullptr;
    return rt->ScreenRect().Contains(pointer) ? pressed : nullptr;
}

// The nearest live button on the pressed object or its parents takes the click.
void UiEvents::ClickButton(Object& pressed) {
    for (const Transform* t = &pressed.transform(); t; t = t->parent())
        for (Button* b : t->gameObject().GetComponents<Button>())
            if (b->isActiveAndEnabled()) {
                // Before the click: what it does may end the scene the sound lives in.
                if (b->IsInteractable()) ButtonSound::PlayFor(t->gameObject());
                engine_->world().Guarded(*b, "OnClick", [b] { b->Click(); });
                return;
            }
}

void RegisterUiTypes() {
    Registry& r = Registry::Global();
    r.Add<RectTransform>("RectTransform");
    r.Add<Canvas>("Canvas");
    r.Add<CanvasGroup>("CanvasGroup");
    r.Add<Graphic>("Graphic");
    r.Add<Image>("Image");
    r.Add<Text>("Text");
    r.Add<Button>("Button");
    r.Add<Slider>("Slider");
    r.Add<InputField>("InputField");
    r.Add<ScrollRect>("ScrollRect");
    r.Add<BackKey>("BackKey");
    r.Add<AppQuit>("AppQuit");
    r.Add<ButtonSound>("ButtonSound");
    r.Add<PanelTransition>("PanelTransition");
}

}  // namespace engine
