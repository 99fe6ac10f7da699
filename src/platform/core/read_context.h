#pragma once
// What a field reader needs while a scene or template file is read: where it
// is (for messages), where errors go, the assets, and the reference fix-ups
// that run once every object of the file exists.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class AssetStore;
class Component;
class Object;

// Ids of the objects made from one file: "id" for an object, "inst/inner" for
// an object inside a template instance. An id is claimed when it is planned
// and gets its object when that is made; entries never move.
class IdTable {
public:
    using Entry = std::pair<const std::string, Object*>;

    // The entry for a new id, or nullptr when the file already has it.
    Entry* Claim(std::string id) {
        auto [it, inserted] = objects_.try_emplace(std::move(id), nullptr);
        return inserted ? &*it : nullptr;
    }
    void Add(std::string id, Object& object) { objects_[std::move(id)] = &object; }
    Object* Find(std::string_view id) const {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : it->second;
    }
    bool Contains(std::string_view id) const { return Find(id) != nullptr; }
    void Reserve(std::size_t ids) { objects_.reserve(ids); }
    // Keeps the ids, forgets their objects (a template built again).
    void ForgetObjects() {
        for (auto& entry : objects_) entry.second = nullptr;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Object*, Hash, std::equal_to<>> objects_;
};

// A reference read from a file, kept small until every object of the file
// exists: what it names, where it goes, and where it was read (for messages).
struct PendingRef {
    void* out = nullptr;
    void (*resolve)(const PendingRef&, const IdTable&) = nullptr;
    std::string where;  // the reading context's Where()
    std::string idPrefix;
    std::string id;
    std::string component;  // the component type it names, or empty
    std::size_t index = 0;  // among the wanted components
    bool hasIndex = false;
    std::vector<std::string>* errors = nullptr;

    // "where: message", as ReadContext::Error says it.
    void Error(std::string_view message) const;
};

struct ReadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    std::string idPrefix;  // inside a template instance: "inst/"
    std::vector<std::string>* errors = nullptr;
    AssetStore* assets = nullptr;
    std::vector<std::function<void(const IdTable&)>>* fixups = nullptr;
    // Where references wait when the reader keeps them apart (a scene or template
    // build); without it they wait among the fix-ups.
    std::vector<PendingRef>* refs = nullptr;

    // "file: Object/Path: Type.field: message"
    std::string Where() const;
    void Error(std::string_view message) const;
    ReadContext At(std::string_view suffix) const {
        ReadContext sub = *this;
        sub.field += suffix;
        return sub;
    }
    void Defer(std::function<void(const IdTable&)> fixup) const { fixups->push_back(std::move(fixup)); }
    void Defer(PendingRef ref) const;
};

// Maps the objects and components of a template to their clones.
struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

}  // namespace engine
