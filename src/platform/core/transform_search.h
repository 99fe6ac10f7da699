#pragma once
// Looking objects up by name below a transform, at any depth: bones, which
// content names but does not give a path to.

#include <string_view>

namespace engine {

class Transform;

// The first descendant of `root` with that name (depth first), or nullptr.
Transform* FindDescendant(const Transform& root, std::string_view name);

}  // namespace engine
