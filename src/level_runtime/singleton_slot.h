#pragma once
// The managers' static singleton slots: claimed by the first instance created,
// read as empty once that instance is destroyed.

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/world.h"

namespace Orv {

template <class T>
void ClaimSlot(engine::Handle<T>& slot, T& self) {
    if (!slot) slot = &self;
}

// The slot, or (when it is empty) the first instance among the loaded scenes, kept in the slot.
template <class T>
engine::Handle<T> SlotOrLookUp(engine::Handle<T>& slot) {
    if (!slot) slot = engine::Engine::Current().world().FindObjectOfType<T>();
    return slot;
}

}  // namespace Orv
