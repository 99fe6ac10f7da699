#pragma once
// An ordered list of no-argument callbacks, each bound to one component and one
// of its operations. Adding appends; removing takes out the last entry with the
// same component and operation. Firing calls every entry once, in order, on the
// list as it stood when firing began; entries are not guarded, so an error in
// one ends the firing.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace engine {

class CallbackList {
public:
    using Thunk = void (*)(Component&);

    // Binds `T::Method`; the same T and Method always give the same thunk, so removal finds it.
    template <class T, void (T::*Method)()>
    static Thunk Bind() {
        return &Call<T, Method>;
    }

    void Add(Component& target, Thunk thunk);
    void Remove(const Component& target, Thunk thunk);
    void Fire() const;
    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }
    void Clear() { entries_.reset(); }

private:
    template <class T, void (T::*Method)()>
    static void Call(Component& c) {
        (static_cast<T&>(c).*Method)();
    }
    struct Entry {
        Handle<Component> target;
        Thunk thunk;
    };
    // Copied on change only while a firing holds it; absent while empty.
    std::vector<Entry>& Writable();
    std::shared_ptr<std::vector<Entry>> entries_;
};

template <class T, void (T::*Method)()>
void AddCallback(CallbackList& list, T& target) {
    list.Add(target, CallbackList::Bind<T, Method>());
}

}  // namespace engine
