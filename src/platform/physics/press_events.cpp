/*
 * Turns mouse button 0 and the pointer position into mouse callbacks on objects with colliders.
 * Process runs once per press phase: it continues or ends a held press, then may start a new one,
 * and tracks hovering only while nothing is held. A press stays with the object it began on,
 * wherever the pointer goes. Begin and Hover both give way when UiEvents says the pointer is
 * taken, so widgets must have handled the frame's input first.
 */
#include "platform/physics/press_events.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/physics/camera_rays.h"
#include "platform/physics/component_calls.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_events.h"

namespace engine {

using physics_detail::ComponentCalls;

ColliderPresses& ColliderPresses::Install(Engine& engine) {
    if (ColliderPresses* existing = Of(engine)) return *existing;
    ColliderPresses& presses = engine.AddService(std::make_unique<ColliderPresses>());
    presses.engine_ = &engine;
    engine.AddPhaseHook(FramePhase::PressEvents, [&presses] { presses.Process(); });
    return presses;
}

ColliderPresses* ColliderPresses::Of(Engine& engine) { return engine.FindService<ColliderPresses>(); }

void ColliderPresses::Process() {
    if (!engine_) return;
    const InputState& in = engine_->input();
    if (holding_) {
        if (in.GetMouseButton(0)) {
            Deliver(&ComponentCalls::MouseDrag, "OnMouseDrag");
        } else {
            holding_ = false;
            Deliver(&ComponentCalls::MouseUp, "OnMouseUp");
            target_ = nullptr;
        }
    }
    // Tested after the release above, so a new press can begin in the same frame that ended the
    // last one.
    if (!holding_ && in.GetMouseButtonDown(0)) Begin();
    if (!holding_) Hover();
}

void ColliderPresses::Hover() {
    // Stays null when there is no camera, a widget has the pointer or the ray misses; the object
    // hovered before then gets its exit.
    Object* under = nullptr;
    const UiEvents* ui = UiEvents::Of(*engine_);
    const Camera* camera = Camera::main();
    if (camera && !(ui && ui->PointerTaken())) {
        const InputState& in = engine_->input();
        const Ray ray = ScreenPointToRay(*camera, in.mousePosition(), in.screenSize());
        // The far clip plane bounds the ray, so objects too far away to be drawn do not react.
        if (const auto hit = Physics::Raycast(ray, camera->farClipPlane); hit && hit->collider)
            under = &hit->collider->gameObject();
    }
    if (under == hovered_.get()) return;
    Deliver(hovered_.get(), &ComponentCalls::MouseExit, "OnMouseExit");
    hovered_ = under;
    Deliver(under, &ComponentCalls::MouseEnter, "OnMouseEnter");
}

void ColliderPresses::Begin() {
    const UiEvents* ui = UiEvents::Of(*engine_);
    if (ui && ui->PointerTaken()) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    const InputState& in = engine_->input();
    const Ray ray = ScreenPointToRay(*camera, in.mousePosition(), in.screenSize());
    const auto hit = Physics::Raycast(ray, camera->farClipPlane);
    if (!hit || !hit->collider) return;
    target_ = &hit->collider->gameObject();
    // Begin runs after the drag check in Process, so the first OnMouseDrag comes on a later frame
    // than OnMouseDown.
    holding_ = true;
    Deliver(&ComponentCalls::MouseDown, "OnMouseDown");
}

void ColliderPresses::Deliver(Object* target, Hook hook, const char* callback) {
    if (!target) return;
    // Handlers may add, remove or destroy components: work on a snapshot.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components()) handlers.emplace_back(c.get());
    // Each handler is checked at its turn, as an earlier one may have destroyed or disabled it;
    // components added meanwhile are not called.
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (c && c->isActiveAndEnabled()) engine_->world().Guarded(*c, callback, [&] { hook(*c); });
    }
}

}  // namespace engine
