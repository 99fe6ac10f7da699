#pragma once
// Reading the selection screens' authored lists: an index outside a list, an
// empty entry or a missing child is a content fault named in the error.

#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace front_end {

// list[index]; `field` names the list ("LevelSelection_.Levels").
template <class T>
T& Element(const std::vector<engine::Handle<T>>& list, int index, const std::string& field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw engine::EngineError(field + " has no element " + std::to_string(index));
    T* item = list[static_cast<std::size_t>(index)].get();
    if (!item) throw engine::EngineError(field + "[" + std::to_string(index) + "] is empty");
    return *item;
}

// Child number `child` of `o`.
engine::Object& Child(const engine::Object& o, std::size_t child, const std::string& where);

// Makes the first Button on `o` or below it usable or not; a content fault when there is none.
void SetButtonUsable(const engine::Object& o, bool usable, const std::string& where);

}  // namespace front_end
