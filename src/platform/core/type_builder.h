/*
 * Builds a TypeInfo for a C++ type out of member pointers, turning each one into type-erased
 * functions that take the instance as a void pointer. Registry::Add creates the TypeInfo, hands it
 * to a TypeBuilder for the bind function to fill, and inserts it once binding has finished. The
 * void pointer must be a Component pointer for component types and a pointer to the type itself
 * for the others, which SelfAs undoes. ArgTraits ties each parameter type of an operation to an
 * ArgKind and to the code that unpacks it.
 */
#pragma once
// The registration block API: TypeBuilder<T> adds fields and operations of T.
// Included by registry.h; not meant to be included on its own.

#include <type_traits>

#include "platform/core/field_codec.h"

namespace engine {

class Transform;

namespace detail {

// For a component the cast goes back through Component, because that is the pointer that was
// erased; with several bases, the T may start at another address, and a direct cast from void
// would miss that offset.
template <class T>
T* SelfAs(void* self) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(self));
    else return static_cast<T*>(self);
}
template <class T>
const T* SelfAs(const void* self) {
    return SelfAs<T>(const_cast<void*>(self));
}

// How an operation's parameter type maps to an argument kind and back.
template <class A, class = void>
struct ArgTraits;

// In each of these traits, kind and From must agree: std::get throws std::bad_variant_access if
// the argument holds another alternative than the one From asks for.
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const Argument& a) { return std::get<bool>(a.value); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const Argument& a) { return std::get<int>(a.value); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const Argument& a) { return std::get<float>(a.value); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    // Returns a reference into the argument, so the string is valid only as long as the Argument
    // is.
    static const std::string& From(const Argument& a) { return std::get<std::string>(a.value); }
};
template <>
struct ArgTraits<Object*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Object* From(const Argument& a) { return std::get<Handle<Object>>(a.value).get(); }
};
template <>
struct ArgTraits<Object&> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Object& From(const Argument& a) { return *std::get<Handle<Object>>(a.value); }
};
template <class C>
struct ArgTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr ArgKind kind = ArgKind::Component;
    // An empty handle and a component of another type both arrive as nullptr, so an operation
    // taking a pointer has to accept null.
    static C* From(const Argument& a) { return dynamic_cast<C*>(std::get<Handle<Component>>(a.value).get()); }
};
template <class C>
struct ArgTraits<C&, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr ArgKind kind = ArgKind::Component;
    static C& From(const Argument& a) {
        C* c = dynamic_cast<C*>(std::get<Handle<Component>>(a.value).get());
        // A reference cannot be null, so an empty handle or a wrong type throws before the
        // operation is called.
        if (!c) ThrowEmptyHandle(typeid(C).name());
        return *c;
    }
};
template <class A>
struct ArgTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr ArgKind kind = ArgKind::Asset;
    static std::shared_ptr<A> From(const Argument& a) {
        // The result shares ownership with the argument; it is empty if the asset is missing or is
        // not an A.
        return std::dynamic_pointer_cast<A>(std::get<std::shared_ptr<Asset>>(a.value));
    }
};

// Picks the traits for a parameter as it was declared. References to components and to Object stay
// references, since those have their own traits; other references are stripped, so const
// std::string& uses the traits of std::string.
template <class A>
using ArgOf = ArgTraits<std::conditional_t<std::is_reference_v<A> &&
                                               !std::is_base_of_v<Component, std::remove_cvref_t<A>> &&
                                               !std::is_same_v<Object, std::remove_cvref_t<A>>,
                                           std::remove_cvref_t<A>, std::remove_cv_t<A>>>;

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        // The lambdas capture just the member pointer; the instance comes in with each call, so
        // one FieldInfo serves all instances of T.
        f.read = [member](void* self, const nlohmann::json& j, ReadContext& ctx) {
            FieldCodec<M>::Read(j, detail::SelfAs<T>(self)->*member, ctx);
        };
        f.copy = [member](const void* source, void* target, const CloneMap& map) {
            FieldCodec<M>::Copy(detail::SelfAs<T>(source)->*member, detail::SelfAs<T>(target)->*member, map);
        };
        f.shape = ShapeOf<M>();
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    // No argument. Not a template, so an overloaded name picks its no-argument form.
    TypeBuilder& op(std::string name, void (T::*fn)()) {
        OperationInfo o;
        o.name = std::move(name);
        o.invoke = [fn](void* self, const Argument&) { (detail::SelfAs<T>(self)->*fn)(); };
        info_.operations_.push_back(std::move(o));
        return *this;
    }

    template <class A, class R = void>
    TypeBuilder& op(std::string name, R (T::*fn)(A)) {
        using Traits = detail::ArgOf<A>;
        OperationInfo o;
        o.name = std::move(name);
        o.kind = Traits::kind;
        // The concrete asset type is known only here, so the loader is made now; invoke later
        // receives the asset already loaded.
        if constexpr (Traits::kind == ArgKind::Asset) {
            using AssetT = typename std::remove_cvref_t<A>::element_type;
            o.assetLoader = [](AssetStore& store, const std::string& path, std::string& error) {
                return std::static_pointer_cast<Asset>(store.Load<AssetT>(path, error));
            };
        }
        if constexpr (Traits::kind == ArgKind::Component) {
            using C = std::remove_cvref_t<std::remove_pointer_t<A>>;
            // Lets a caller test a component before invoking, by the same dynamic_cast that From
            // relies on.
            o.acceptsComponent = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
            o.componentName = DemangledName(typeid(C));
        }
        // A value returned by the operation is dropped.
        o.invoke = [fn](void* self, const Argument& arg) { (detail::SelfAs<T>(self)->*fn)(Traits::From(arg)); };
        info_.operations_.push_back(std::move(o));
        return *this;
    }

    // T inherits the fields and operations Base registered (Base must be registered first).
    template <class Base>
    TypeBuilder& base();

    // The text the headless dump reports for this widget type.
    TypeBuilder& text(std::function<std::string(const T&)> textOf) {
        // The cast is unchecked, so the function must be called only with a component that is a T.
        info_.textOf_ = [textOf = std::move(textOf)](const Component& c) {
            return textOf(*static_cast<const T*>(&c));
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeInfo& Registry::Add(std::string name) {
    return Add<T>(std::move(name), nullptr);
}

// Registering T again returns the first entry and ignores the new name and bind function.
template <class T>
TypeInfo& Registry::Add(std::string name, void (*bind)(TypeBuilder<T>&)) {
    if (const TypeInfo* existing = Find(typeid(T))) return const_cast<TypeInfo&>(*existing);
    auto info = std::make_unique<TypeInfo>();
    info->name_ = std::move(name);
    info->cppType_ = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        info->kind_ = TypeInfo::Kind::Component;
        // A component type without a usable default constructor gets no factory but can still be
        // registered, for example as a base.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->isInstance_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    } else if constexpr (std::is_same_v<T, Object>) {
        info->kind_ = TypeInfo::Kind::Object;
    } else {
        info->kind_ = TypeInfo::Kind::Record;
    }
    // The builder writes to the heap object, whose address survives the move into Insert.
    // Inserting last means that a bind that throws leaves no half-filled entry behind.
    TypeBuilder<T> builder(*info);
    // A given bind function takes precedence over a static T::Bind; with neither, the type has no
    // fields or operations.
    if (bind) bind(builder);
    else if constexpr (requires { T::Bind(builder); }) T::Bind(builder);
    return Insert(std::move(info));
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo* b = Registry::Global().Find(typeid(Base));
    if (!b) throw EngineError("register " + DemangledName(typeid(Base)) + " before " + info_.name());
    // Each field is copied, so wrapping its functions below does not touch the entry of Base.
    for (FieldInfo f : b->fields()) {
        // The functions of a record's base expect a pointer to Base, so the T pointer is converted
        // first. Components need no wrapper, as their pointers are erased as Component whatever
        // the derived type.
        if constexpr (!std::is_base_of_v<Component, T>) {
            auto read = f.read;
            auto copy = f.copy;
            f.read = [read](void* self, const nlohmann::json& j, ReadContext& ctx) {
                read(static_cast<Base*>(static_cast<T*>(self)), j, ctx);
            };
            f.copy = [copy](const void* s, void* d, const CloneMap& map) {
                copy(static_cast<const Base*>(static_cast<const T*>(s)), static_cast<Base*>(static_cast<T*>(d)), map);
            };
        }
        info_.fields_.push_back(std::move(f));
    }
    for (const OperationInfo& o : b->operations_) info_.operations_.push_back(o);
    // A text set before base() is kept; otherwise the one from Base is inherited.
    if (!info_.textOf_) info_.textOf_ = b->textOf();
    return *this;
}

}  // namespace engine
