#pragma once
// The registry of component types, plain record types, their authored fields
// and the operations event lists may call. Scene files, event lists, cloning
// and the headless dump all go through it.
//
// Each class registers itself in one short block next to its definition:
//
//   void Activity::Bind(TypeBuilder<Activity>& t) {
//       t.field("Cash", &Activity::Cash)
//        .field("OnInit", &Activity::OnInit)
//        .op("ActivityComplete", &Activity::ActivityComplete)      // no argument
//        .op<float>("ActivityComplete", &Activity::ActivityComplete);  // one float
//   }
//   registry.Add<Activity>("Orv::Activity");

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/argument.h"
#include "platform/core/field_shape.h"

namespace engine {

class Component;
class Object;
class TypeInfo;
template <class T>
class TypeBuilder;
struct ReadContext;
struct CloneMap;

// `self` is a Component* for component types, an Object* for the object type
// and a pointer to the record itself for record types.
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<void(const void* source, void* target, const CloneMap& map)> copy;
    FieldShape shape;
};

struct OperationInfo {
    std::string name;
    ArgKind kind = ArgKind::None;
    // ArgKind::Component: which components the argument may name.
    std::function<bool(const Component&)> acceptsComponent;
    std::string componentName;
    // ArgKind::Asset: loads the argument's asset.
    std::function<std::shared_ptr<Asset>(AssetStore&, const std::string& path, std::string& error)> assetLoader;
    std::function<void(void* self, const Argument& arg)> invoke;

    void Call(Component& self, const Argument& arg) const;
    void Call(Object& self, const Argument& arg) const;
};

class TypeInfo {
public:
    enum class Kind { Component, Record, Object };

    const std::string& name() const { return name_; }
    // Dense, in registration order: an index for per-type tables.
    std::size_t id() const { return id_; }
    Kind kind() const { return kind_; }
    std::type_index cppType() const { return cppType_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    // An operation by name and argument kind (ArgKind::None: the one without argument).
    const OperationInfo* FindOperation(std::string_view name, ArgKind kind) const;
    // The one-argument operations of that name, any kind.
    const OperationInfo* FindOperationWithArgument(std::string_view name) const;
    bool HasOperation(std::string_view name) const;
    // For component types.
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
    bool IsInstance(const Component& c) const { return isInstance_ && isInstance_(c); }
    // For text widgets: the text the headless dump reports.
    const std::function<std::string(const Component&)>& textOf() const { return textOf_; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class Registry;

    std::string name_;
    std::size_t id_ = 0;
    Kind kind_ = Kind::Component;
    std::type_index cppType_ = typeid(void);
    std::function<std::unique_ptr<Component>()> factory_;
    std::function<bool(const Component&)> isInstance_;
    std::function<std::string(const Component&)> textOf_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

class Registry {
public:
    // The process-wide registry: types are static facts of the program.
    static Registry& Global();

    // Registers T under `name` and runs T::Bind. Registering a type twice keeps the first;
    // a name already taken by another type is an EngineError.
    template <class T>
    TypeInfo& Add(std::string name);
    // For a type that cannot carry a Bind of its own.
    template <class T>
    TypeInfo& Add(std::string name, void (*bind)(TypeBuilder<T>&));

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(typeid(T));
    }
    std::vector<const TypeInfo*> Types() const;

private:
    TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine

#include "platform/core/type_builder.h"
