/*
 * Copies the root list into borrowed pointers, in stored order.
 */
#include "platform/core/scene.h"

#include "platform/core/object.h"

namespace engine {

// Defaulted here because deleting the roots needs Object complete.
Scene::~Scene() = default;

std::vector<Object*> Scene::GetRootGameObjects() const {
    std::vector<Object*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) roots.push_back(r.get());
    return roots;
}

}  // namespace engine
