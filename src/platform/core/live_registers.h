#pragma once
// Lists of the live components of each type a per-frame service looks up
// (colliders, bodies, cameras, widgets...), kept by enable and disable so a
// service costs in proportion to what it serves, not to the world.
//
// A type class is a C++ type that code asks about (World::Live<T>, World::Is<T>).
// Classes are numbered once per process; which classes a concrete component
// type belongs to is worked out once per registered type and cached by the
// registry's type id, so type tests on hot paths are a mask test.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;

// A live component's place in one register.
struct RegisterSlot {
    std::uint32_t typeClass;
    std::uint32_t index;
};

class TypeClasses {
public:
    using Test = bool (*)(const Component&);
    static constexpr std::size_t kMaxClasses = 64;

    template <class T>
    static std::size_t Of() {
        static const std::size_t index = Add([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return index;
    }
    static std::size_t Count();
    static bool Matches(std::size_t typeClass, const Component& c);
    // The classes `c` belongs to, one bit each (cached by its registered type).
    static std::uint64_t MaskOf(const Component& c);

private:
    static std::size_t Add(Test test);
};

class LiveRegisters {
public:
    struct Register {
        std::vector<Component*> live;  // no order
        std::uint64_t version = 0;     // bumped on every add and remove
        bool created = false;
        // Told of every add (true) and remove (false), after the list changed.
        std::vector<std::function<void(Component&, bool)>> listeners;
        // Hierarchy-ordered copy, rebuilt when the version or the hierarchy changed.
        std::vector<Component*> ordered;
        std::uint64_t orderedVersion = 0;
        std::uint64_t orderedHierarchy = 0;
    };

    bool Has(std::size_t typeClass) const { return typeClass < registers_.size() && registers_[typeClass].created; }
    // Creates an empty register; the world fills it with what is already live.
    Register& Create(std::size_t typeClass);
    Register& Get(std::size_t typeClass) { return registers_[typeClass]; }

    void Add(Component& c);     // it became live
    void Remove(Component& c);  // it stops being live
    void AddTo(std::size_t typeClass, Component& c);

private:
    std::vector<Register> registers_;  // by type class
};

}  // namespace engine
