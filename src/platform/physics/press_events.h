#pragma once
// Press events on colliders. In the engine's press-event phase, after the
// widgets had theirs: a press (mouse button 0 or the first touch) that begins
// on a collider, seen through the main camera, and that no widget took, sends
// OnMouseDown to every live component of the collider's object; while the
// press lasts OnMouseDrag goes there every frame (from the frame after the
// press on, moved or not), and its release sends OnMouseUp there, wherever the
// pointer is then. The nearest collider wins; triggers count as the engine's
// queriesHitTriggers says, the "Ignore Raycast" layer never does. Without a
// press, the collider under the pointer gets OnMouseEnter when the pointer
// comes onto it and OnMouseExit when it leaves or a press on a widget begins.

#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace engine {

class Object;

class ColliderPresses : public EngineService {
public:
    // Installed by PhysicsWorld::Install.
    static ColliderPresses& Install(Engine& engine);
    static ColliderPresses* Of(Engine& engine);

    // The object the held press began on, or nullptr.
    Object* pressed() const { return target_.get(); }

    void Process();  // the press-event phase

private:
    using Hook = void (*)(Component&);
    void Begin();
    void Hover();
    // Every live component of `target`, each guarded.
    void Deliver(Object* target, Hook hook, const char* callback);
    void Deliver(Hook hook, const char* callback) { Deliver(target_.get(), hook, callback); }

    Engine* engine_ = nullptr;
    bool holding_ = false;
    Handle<Object> target_;
    Handle<Object> hovered_;
};

}  // namespace engine
