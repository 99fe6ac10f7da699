/*
 * Keeps the table behind weak handles: a released index is reused before the table grows, and the
 * generation tells the old user of an index from the new one.
 */
#include "platform/core/handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

SlotId HandleTable::Acquire(void* target) {
    auto& slots = slots_;
    auto& free = free_;
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].target = target;
    return SlotId{index, slots[index].generation};
}

void HandleTable::Release(SlotId id) {
    auto& slots = slots_;
    if (id.index == 0 || id.index >= slots.size()) return;
    detail::HandleSlot& s = slots[id.index];
    if (s.generation != id.generation) return;
    s.target = nullptr;
    // Ids given out earlier stop matching here. A counter that wraps to 0 moves on to 1, since 0
    // is what a default SlotId carries.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
}

void ThrowEmptyHandle(const char* mangledType) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer is released with std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangledType, nullptr, nullptr, &status),
                                                std::free);
    throw NullReferenceError(std::string("NullReference: empty reference to ") +
                             (status == 0 ? name.get() : mangledType));
}

}  // namespace engine
