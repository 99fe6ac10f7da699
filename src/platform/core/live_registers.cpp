/*
 * Sorts live components into registers by the type classes they match. TypeClasses numbers the
 * tests and caches a bit mask per registered type; LiveRegisters uses the mask to choose lists and
 * keeps on each component its place in every list it is in. Those stored places let Remove find
 * entries without a search, so the lists and slots must change together.
 */
#include "platform/core/live_registers.h"

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"

namespace engine {

namespace {

struct TypeMask {
    std::uint64_t bits = 0;
    std::size_t known = 0;  // classes tested so far
};

// Type classes are static facts of the program, like the registry's types.
struct ClassTable {
    std::vector<TypeClasses::Test> tests;
    std::vector<TypeMask> masks;  // by registry type id
};

ClassTable& Table() {
    // Built on first use, so a class may be numbered during static initialisation elsewhere.
    static ClassTable table;
    return table;
}

}  // namespace

std::size_t TypeClasses::Add(Test test) {
    ClassTable& t = Table();
    // A mask has 64 bits, one per class, so a further class would have no bit.
    if (t.tests.size() == kMaxClasses) throw EngineError("too many component type classes");
    t.tests.push_back(test);
    return t.tests.size() - 1;
}

std::size_t TypeClasses::Count() { return Table().tests.size(); }

bool TypeClasses::Matches(std::size_t typeClass, const Component& c) { return (MaskOf(c) >> typeClass) & 1; }

std::uint64_t TypeClasses::MaskOf(const Component& c) {
    ClassTable& t = Table();
    const TypeInfo* type = c.type();
    if (!type) {  // a type never registered (test doubles): asked each time
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < t.tests.size(); ++i)
            if (t.tests[i](c)) bits |= std::uint64_t{1} << i;
        return bits;
    }
    if (t.masks.size() <= type->id()) t.masks.resize(type->id() + 1);
    TypeMask& m = t.masks[type->id()];
    // Classes can be added after a type was first seen, so only the untested ones are asked. If 3
    // were known and there are now 5, tests 3 and 4 run and the earlier bits stay.
    for (; m.known < t.tests.size(); ++m.known)
        if (t.tests[m.known](c)) m.bits |= std::uint64_t{1} << m.known;
    return m.bits;
}

LiveRegisters::Register& LiveRegisters::Create(std::size_t typeClass) {
    // Growing the vector may move the registers, so a Register reference taken earlier must not be
    // kept across this call.
    if (registers_.size() <= typeClass) registers_.resize(typeClass + 1);
    Register& r = registers_[typeClass];
    r.created = true;
    return r;
}

void LiveRegisters::Add(Component& c) {
    std::uint64_t mask = TypeClasses::MaskOf(c);
    // Bit i stands for class i; classes without a created register are skipped.
    for (std::size_t i = 0; mask; ++i, mask >>= 1)
        if ((mask & 1) && Has(i)) AddTo(i, c);
}

void LiveRegisters::AddTo(std::size_t typeClass, Component& c) {
    Register& r = registers_[typeClass];
    // The size before the push is the index the component is about to get.
    c.registerSlots_.push_back({static_cast<std::uint32_t>(typeClass), static_cast<std::uint32_t>(r.live.size())});
    r.live.push_back(&c);
    ++r.version;
    for (const auto& listener : r.listeners) listener(c, true);
}

void LiveRegisters::Remove(Component& c) {
    for (const RegisterSlot& slot : c.registerSlots_) {
        Register& r = registers_[slot.typeClass];
        // The last entry fills the gap, so removal does not shift the list. Removing A from [A, B,
        // C] leaves [C, B], and C's slot for this register changes from 2 to 0.
        Component* last = r.live.back();
        r.live[slot.index] = last;
        r.live.pop_back();
        ++r.version;
        if (last == &c) continue;
        for (RegisterSlot& moved : last->registerSlots_)
            if (moved.typeClass == slot.typeClass) moved.index = slot.index;
    }
    // Listeners run once every list is updated and the component has no slots left. The local copy
    // keeps this loop apart from changes a listener makes to the component's slots.
    const std::vector<RegisterSlot> left = std::move(c.registerSlots_);
    c.registerSlots_.clear();
    for (const RegisterSlot& slot : left)
        for (const auto& listener : registers_[slot.typeClass].listeners) listener(c, false);
}

}  // namespace engine
