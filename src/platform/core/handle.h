#pragma once
// Weak, generation-checked references to objects and components.
//
// Every object and component takes a slot in one process-wide table when it is
// made and frees it when it dies; freeing bumps the slot's generation, so every
// handle to the dead thing reads as empty from then on. The table is
// process-wide because static singleton slots outlive engines and scenes.

#include <cstdint>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "platform/core/errors.h"

namespace engine {

class Object;
class Component;

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot
    friend bool operator==(SlotId, SlotId) = default;
};

namespace detail {
struct HandleSlot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};
}  // namespace detail

class HandleTable {
public:
    static SlotId Acquire(void* target);
    static void Release(SlotId id);
    // On every dereference of every handle: kept to a bounds check, a load and a compare.
    static void* Resolve(SlotId id) {
        if (id.index >= slots_.size()) return nullptr;
        const detail::HandleSlot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }

private:
    // Slot 0 stays empty so a default handle never resolves. A plain static, not a
    // function-local one, so resolving pays no initialisation guard.
    static inline std::vector<detail::HandleSlot> slots_ = std::vector<detail::HandleSlot>(1);
    static inline std::vector<std::uint32_t> free_;
};

[[noreturn]] void ThrowEmptyHandle(const char* what);

// Base pointers are stored in the table: Object* for objects, Component* for components.
template <class T>
using HandleBase = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? target->slotId() : SlotId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const {
        void* p = HandleTable::Resolve(id_);
        return p ? static_cast<T*>(static_cast<HandleBase<T>*>(p)) : nullptr;
    }
    // Dereferencing an empty handle ends the current callback with a NullReferenceError.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& Checked() const {
        T* p = get();
        if (!p) ThrowEmptyHandle(typeid(T).name());
        return *p;
    }
    SlotId id_;
};

}  // namespace engine
