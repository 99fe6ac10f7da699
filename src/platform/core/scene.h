/*
 * Owns its root objects and lends them out as raw pointers; the root list changes only through the
 * friends World and Transform.
 */
#pragma once
// A loaded scene: a named set of root objects.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    // A snapshot: roots added or removed later do not change it.
    std::vector<Object*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class World;
    friend class Transform;

    std::string name_;
    // True from construction; only a friend can clear it.
    bool loaded_ = true;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
