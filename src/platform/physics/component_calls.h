#pragma once
// The engine-called hooks of Component are protected so that game code does
// not call them; the physics module reaches them through this derived class.

#include "platform/core/component.h"

namespace engine::physics_detail {

struct ComponentCalls : Component {
    static void MouseDown(Component& c) { (c.*&ComponentCalls::OnMouseDown)(); }
    static void MouseDrag(Component& c) { (c.*&ComponentCalls::OnMouseDrag)(); }
    static void MouseUp(Component& c) { (c.*&ComponentCalls::OnMouseUp)(); }
    static void MouseEnter(Component& c) { (c.*&ComponentCalls::OnMouseEnter)(); }
    static void MouseExit(Component& c) { (c.*&ComponentCalls::OnMouseExit)(); }
    static void TriggerEnter(Component& c, Collider& other) { (c.*&ComponentCalls::OnTriggerEnter)(other); }
    static void TriggerExit(Component& c, Collider& other) { (c.*&ComponentCalls::OnTriggerExit)(other); }
};

}  // namespace engine::physics_detail
