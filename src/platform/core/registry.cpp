/*
 * Stores the registered types and answers lookups by name, by C++ type and by operation. Registry
 * owns each TypeInfo through types_, while the two maps hold plain pointers into it, so growing
 * the vector leaves those pointers valid. Lookups that find nothing return nullptr instead of
 * throwing.
 */
#include "platform/core/registry.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

const char* ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object reference";
        case ArgKind::Component: return "component reference";
        case ArgKind::Asset: return "asset";
    }
    return "?";
}

// The pointer is erased as a Component*, not as the derived class, so `invoke` must cast it back
// to Component* before going further down; the two addresses can differ under multiple
// inheritance.
void OperationInfo::Call(Component& self, const Argument& arg) const { invoke(static_cast<void*>(&self), arg); }
void OperationInfo::Call(Object& self, const Argument& arg) const { invoke(static_cast<void*>(&self), arg); }

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

// Operations may share a name and differ in argument kind, so both must match.
const OperationInfo* TypeInfo::FindOperation(std::string_view name, ArgKind kind) const {
    for (const auto& o : operations_)
        if (o.name == name && o.kind == kind) return &o;
    return nullptr;
}

// When several kinds share the name, the one registered first wins.
const OperationInfo* TypeInfo::FindOperationWithArgument(std::string_view name) const {
    for (const auto& o : operations_)
        if (o.name == name && o.kind != ArgKind::None) return &o;
    return nullptr;
}

bool TypeInfo::HasOperation(std::string_view name) const {
    return std::any_of(operations_.begin(), operations_.end(), [&](const auto& o) { return o.name == name; });
}

Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

TypeInfo& Registry::Insert(std::unique_ptr<TypeInfo> info) {
    // Checked before anything is stored, so a refused name leaves the registry unchanged.
    if (Find(info->name_))
        throw EngineError("type name '" + info->name_ + "' is already registered for another type");
    TypeInfo& ref = *info;
    // The id is the position the type is about to take in types_: the third type gets 2.
    ref.id_ = types_.size();
    byName_[ref.name_] = &ref;
    byType_.emplace(ref.cppType_, &ref);
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::Types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace engine
