#pragma once
// What a field reader needs while a scene or template file is read: where it
// is (for messages), where errors go, the assets, and the reference fix-ups
// that run once every object of the file exists.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetStore;
class Component;
class Object;

// Ids of the objects made from one file: "id" for an object, "inst/inner" for
// an object inside a template instance.
class IdTable {
public:
    void Add(std::string id, Object& object) { objects_[std::move(id)] = &object; }
    Object* Find(std::string_view id) const {
        auto it = objects_.find(std::string(id));
        return it == objects_.end() ? nullptr : it->second;
    }
    bool Contains(std::string_view id) const { return Find(id) != nullptr; }

private:
    std::unordered_map<std::string, Object*> objects_;
};

struct ReadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string idPrefix;  // inside a template instance: "inst/"
    std::vector<std::string>* errors = nullptr;
    AssetStore* assets = nullptr;
    std::vector<std::function<void(const IdTable&)>>* fixups = nullptr;

    // "file: Object/Path: Type.field: message"
    std::string Where() const;
    void Error(std::string_view message) const;
    ReadContext At(std::string_view suffix) const {
        ReadContext sub = *this;
        sub.field += suffix;
        return sub;
    }
    void Defer(std::function<void(const IdTable&)> fixup) const { fixups->push_back(std::move(fixup)); }
};

// Maps the objects and components of a template to their clones.
struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

}  // namespace engine
