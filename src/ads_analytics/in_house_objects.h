#pragma once
// The in-house ad objects made by the main menu ("Ban(Clone)", "Big(Clone)",
// the slot holder "2"): each step that uses one does nothing when it is absent.

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace engine {
class Object;
}

// The object reached from the active object `name` by taking the first child
// `depth` times; nullptr when the object or a child is missing.
engine::Object* FirstChildOf(std::string_view name, int depth = 1);
void SetFirstChildActive(std::string_view name, bool active);
// Children 0..count-1 of the active object `name` that are listed in `which`.
void SetChildrenActive(std::string_view name, std::initializer_list<std::size_t> which, bool active);
