#include "platform/core/handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

namespace {
std::vector<std::uint32_t>& FreeList() {
    static std::vector<std::uint32_t> free;
    return free;
}
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty so a default handle never resolves
    return slots;
}

SlotId HandleTable::Acquire(void* target) {
    auto& slots = Slots();
    auto& free = FreeList();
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
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (s.generation != id.generation) return;
    s.target = nullptr;
    if (++s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
}

void ThrowEmptyHandle(const char* mangledType) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangledType, nullptr, nullptr, &status),
                                                std::free);
    throw NullReferenceError(std::string("NullReference: empty reference to ") +
                             (status == 0 ? name.get() : mangledType));
}

}  // namespace engine
