#pragma once
// Authored event lists: ordered entries, each calling one registered operation
// on a target object (or a component of a given type on it) with no argument or
// one fixed argument, plus listeners added at run time.
//
// Firing works on the list as it stood when firing began. An error raised by
// an entry ends the firing; the engine reports it at the callback boundary.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/argument.h"
#include "platform/core/handle.h"

namespace engine {

class Object;
class TypeInfo;
template <class T, class>
struct FieldCodec;
struct OperationInfo;

class EventList {
public:
    struct Entry {
        Handle<Object> target;
        const TypeInfo* component = nullptr;  // nullptr: the operation is the object's own
        const OperationInfo* operation = nullptr;
        Argument argument;
    };

    void Invoke() const;

    void AddEntry(Entry entry);
    const std::vector<Entry>& entries() const;
    std::size_t size() const;  // authored entries and listeners
    bool empty() const { return size() == 0; }

    // Run-time listeners run after the authored entries.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

private:
    template <class, class>
    friend struct FieldCodec;

    struct Lists {
        std::vector<Entry> entries;
        std::vector<std::function<void()>> listeners;
    };
    Lists& Mutable();

    std::shared_ptr<const Lists> lists_;  // shared with firings in progress; copied on change
};

}  // namespace engine
