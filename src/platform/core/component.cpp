/*
 * Implements the base component mostly by forwarding to the current engine: routines go to its
 * scheduler, delayed calls to its delayed-call list and enable changes to its world. The
 * forwarding calls therefore need a running engine. The component itself keeps its handle slot,
 * its cached type and the bits for the per-frame hooks it wants.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/delayed_calls.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace engine {

Component::Component() : slot_(HandleTable::Acquire(static_cast<Component*>(this))) {}

Component::~Component() {
    // Current throws without an engine, which would end the program from a destructor, hence the
    // HasCurrent test.
    if (!routines_.empty() && Engine::HasCurrent()) Engine::Current().scheduler().StopAll(*this);
    HandleTable::Release(slot_);
}

Transform& Component::transform() const { return object_->transform(); }

const TypeInfo* Component::type() const {
    // Cached once found: a type may be registered after its first components exist.
    if (!type_) type_ = Registry::Global().Find(typeid(*this));
    return type_;
}

std::string Component::TypeName() const {
    if (const TypeInfo* t = type()) return t->name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it must be released with std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? demangled.get() : typeid(*this).name();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not notify the world twice.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Outside a world only the flag changes.
    if (object_ && object_->inWorld_) Engine::Current().world().OnEnabledChanged(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) { Engine::Current().scheduler().Stop(routine.id()); }

void Component::StopAllCoroutines() { Engine::Current().scheduler().StopAll(*this); }

void Component::Invoke(std::string_view operation, float delaySeconds) {
    Engine::Current().delayedCalls().Schedule(*this, operation, delaySeconds);
}

void Component::CancelInvoke(std::string_view operation) { Engine::Current().delayedCalls().Cancel(*this, operation); }

void Component::CancelInvoke() { Engine::Current().delayedCalls().Cancel(*this); }

bool Component::IsInvoking(std::string_view operation) const {
    return Engine::Current().delayedCalls().IsPending(*this, operation);
}

// Running the base version clears its bit, here 0b111 to 0b110. An override that calls the base
// version clears it too.
void Component::Update() { wants_ &= static_cast<unsigned char>(~0b001); }
void Component::FixedUpdate() { wants_ &= static_cast<unsigned char>(~0b010); }
void Component::LateUpdate() { wants_ &= static_cast<unsigned char>(~0b100); }

}  // namespace engine
