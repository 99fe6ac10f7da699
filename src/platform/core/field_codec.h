/*
 * Picks a codec from a field's C++ type at compile time, with the same pair of static functions
 * throughout: Read takes JSON and reports errors to the context, and Copy takes a CloneMap for
 * remapping handles. Containers and records call the codecs of their parts, so a list of records
 * holding handles works without code of its own. Handles are the exception to immediate reading:
 * Read empties them and defers the lookup, so the field must not move until references are
 * resolved. ShapeOf walks types in a similar way to describe what numbers a field accepts.
 */
#pragma once
// How each kind of authored field is read from a scene file and copied into a
// clone. One specialisation per kind; vectors, records and handles compose.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset.h"
#include "platform/core/enum_values.h"
#include "platform/core/field_shape.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/read_context.h"
#include "platform/math/types.h"

namespace engine {

class EventList;
class TypeInfo;

// The second parameter gives the enable_if conditions below a place to stand. Its default may
// appear in one declaration only, which is why event_list.h declares the template without it.
template <class T, class = void>
struct FieldCodec;  // a field of a kind with no codec does not compile

// Reads a number array of `n` elements into out[0..n).
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n, const ReadContext& ctx, const char* what);
// Looks the object up at once; `ref` must be a non-null reference that passed CheckRefShape.
Object* ResolveObjectRef(const nlohmann::json& ref, const IdTable& ids, const ReadContext& ctx);
// A reference of the {"ref": ...} shape (checked), to resolve later into `out` with `resolve`.
PendingRef MakePendingRef(const nlohmann::json& ref, const ReadContext& ctx, void* out,
                          void (*resolve)(const PendingRef&, const IdTable&));
Object* ResolveObject(const PendingRef& ref, const IdTable& ids);
// `wantedName` is used in the error text when the reference names no type itself.
Component* ResolveComponent(const PendingRef& ref, const IdTable& ids,
                            const std::function<bool(const Component&)>& isWanted, const char* wantedName);
// The component a reference names: the n-th component of the object that
// `isWanted` accepts (and that is of the named type, when one is named).
Component* ResolveComponentRef(const nlohmann::json& ref, const IdTable& ids, const ReadContext& ctx,
                               const std::function<bool(const Component&)>& isWanted, const char* wantedName);
bool CheckRefShape(const nlohmann::json& j, const ReadContext& ctx);
const Object* MapObject(const Object* source, const CloneMap& map);
const Component* MapComponent(const Component* source, const CloneMap& map);
void ReadRecord(const TypeInfo* info, void* record, const nlohmann::json& j, const ReadContext& ctx);
void CopyRecord(const TypeInfo* info, const void* source, void* target, const CloneMap& map);
// Gives null for a type the registry does not know; ReadRecord reports that, and CopyRecord does
// nothing.
const TypeInfo* FindRecordType(std::type_index type);
std::string DemangledName(const std::type_info& type);

// The integer `j` holds, when it is one that fits [min, max]; otherwise reports
// what is wrong (not an integer, or the range) and gives nothing.
std::optional<std::int64_t> ReadIntegerIn(const nlohmann::json& j, std::int64_t min, std::uint64_t max,
                                          const ReadContext& ctx);
// The number `j` holds, when it is finite and within ±limit; otherwise reports and gives nothing.
std::optional<double> ReadNumberWithin(const nlohmann::json& j, double limit, const ReadContext& ctx);
void ReportEnumValue(std::int64_t value, const std::string& enumName, bool flags, std::int64_t max,
                     const ReadContext& ctx);

// Numbers are refused, so 0 and 1 do not stand for false and true. On an error the field keeps its
// earlier value, as it does in the number and string codecs.
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, const ReadContext& ctx) {
        if (j.is_boolean()) out = j.get<bool>();
        else ctx.Error("expected true or false");
    }
    static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

// bool is an integral type in C++ and has to be excluded, or it would match here as well as its
// own codec. The limits of T are the accepted range: an 8-bit unsigned field takes 255 and refuses
// 256 instead of wrapping it to 0.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& out, const ReadContext& ctx) {
        if (auto v = ReadIntegerIn(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), ctx))
            out = static_cast<T>(*v);
    }
    static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Values = EnumValues<T>;
    static void Read(const nlohmann::json& j, T& out, const ReadContext& ctx) {
        // Reads with the full 64-bit range so that a wrong value gets the message about the
        // enumeration and not one about integer limits.
        const auto v = ReadIntegerIn(j, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), ctx);
        if (!v) return;
        // The check comes before the cast, so no undeclared value reaches the field. For flags
        // with a mask of 6, the value 4 passes because 4 & ~6 is 0, while 1 is refused because 1 &
        // ~6 is 1.
        if (Values::Accepts(*v)) out = static_cast<T>(*v);
        else ReportEnumValue(*v, DemangledName(typeid(T)), Values::flags, Values::max, ctx);
    }
    static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

// Integer literals are accepted too. The maximum of T is the limit, so a float field refuses 1e39,
// which would not fit after the cast.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, const ReadContext& ctx) {
        if (auto v = ReadNumberWithin(j, static_cast<double>(std::numeric_limits<T>::max()), ctx))
            out = static_cast<T>(*v);
    }
    static void Copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, const ReadContext& ctx) {
        if (j.is_string()) out = j.get<std::string>();
        else ctx.Error("expected a string");
    }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <int N>
struct VectorCodec {
    template <class V>
    static void Read(const nlohmann::json& j, V& out, const ReadContext& ctx) {
        // The local buffer keeps the field whole: if the second of three numbers is bad, none of
        // the three is assigned.
        float values[N];
        if (ReadFloats(j, values, N, ctx, "numbers"))
            for (int i = 0; i < N; ++i) out[i] = values[i];
    }
    template <class V>
    static void Copy(const V& s, V& d, const CloneMap&) {
        d = s;
    }
};
template <>
struct FieldCodec<Vector2> : VectorCodec<2> {};
template <>
struct FieldCodec<Vector3> : VectorCodec<3> {};
template <>
struct FieldCodec<Vector4> : VectorCodec<4> {};

// [x, y, z] Euler degrees, or [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& out, const ReadContext& ctx);
    static void Copy(const Quaternion& s, Quaternion& d, const CloneMap&) { d = s; }
};

// [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, const ReadContext& ctx);
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

// {"ref": "id"} or null.
template <>
struct FieldCodec<Handle<Object>> {
    static void Read(const nlohmann::json& j, Handle<Object>& out, const ReadContext& ctx) {
        // Cleared before the shape check, so a malformed or unresolved reference leaves an empty
        // handle and not the previous target.
        out = nullptr;
        if (!CheckRefShape(j, ctx) || j.is_null()) return;
        // The lambda captures nothing because PendingRef::resolve is a plain function pointer; the
        // address of the field travels in r.out instead.
        ctx.Defer(MakePendingRef(j, ctx, &out, [](const PendingRef& r, const IdTable& ids) {
            *static_cast<Handle<Object>*>(r.out) = ResolveObject(r, ids);
        }));
    }
    // If the target was cloned along with the owner, the new handle points at the clone; otherwise
    // it points at the same object as the source.
    static void Copy(const Handle<Object>& s, Handle<Object>& d, const CloneMap& map) {
        d = const_cast<Object*>(MapObject(s.get(), map));
    }
};

// {"ref": "id"} with optional "component": "Type" and "index": n (among that type), or null.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, Handle<T>& out, const ReadContext& ctx) {
        out = nullptr;
        if (!CheckRefShape(j, ctx) || j.is_null()) return;
        ctx.Defer(MakePendingRef(j, ctx, &out, [](const PendingRef& r, const IdTable& ids) {
            // dynamic_cast also accepts classes derived from T, so a handle to a base type can
            // take a derived component, and "index" counts those as well.
            auto isT = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            // Static, so the name is demangled once for each T and not for each reference.
            static const std::string wanted = DemangledName(typeid(T));
            *static_cast<Handle<T>*>(r.out) = dynamic_cast<T*>(ResolveComponent(r, ids, isT, wanted.c_str()));
        }));
    }
    // The static_cast relies on the map pairing a component with a clone of the same type.
    static void Copy(const Handle<T>& s, Handle<T>& d, const CloneMap& map) {
        d = static_cast<T*>(const_cast<Component*>(MapComponent(s.get(), map)));
    }
};

// {"asset": "sounds/click.wav"} or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    // Loads during reading and does not wait for the deferred stage, so ctx.assets must be set
    // whenever the JSON names an asset. A failed load leaves the pointer null and reports the
    // loader's own text.
    static void Read(const nlohmann::json& j, std::shared_ptr<T>& out, const ReadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
            ctx.Error("expected {\"asset\": \"path\"} or null");
            return;
        }
        std::string error;
        out = ctx.assets->Load<T>(j["asset"].get<std::string>(), error);
        if (!out) ctx.Error(error);
    }
    // Source and clone share one asset, as only the pointer is copied.
    static void Copy(const std::shared_ptr<T>& s, std::shared_ptr<T>& d, const CloneMap&) { d = s; }
};

// JSON that is not an array leaves the old list untouched. A bad element still takes up its place
// with a default value, so the elements after it keep their positions.
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, const ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array");
            return;
        }
        // Emptying first makes resize build fresh elements. Otherwise old ones would survive, and
        // a record element would show old values in fields the JSON leaves out.
        out.clear();
        out.resize(j.size());  // sized once, so deferred references into it stay valid
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Read(j[i], out[i], ctx.At("[" + std::to_string(i) + "]"));
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.clear();
        d.resize(s.size());
        // Elements go through their own codec and not through vector assignment, so that handles
        // inside them are remapped.
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(s[i], d[i], map);
    }
};

template <>
struct FieldCodec<EventList> {
    // Defers work that refers to `out`, so the list object has to stay in place until references
    // are resolved.
    static void Read(const nlohmann::json& j, EventList& out, const ReadContext& ctx);
    static void Copy(const EventList& s, EventList& d, const CloneMap& map);
};

// Plain records: classes with a static Bind, registered with the registry.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
                                      requires { &T::Bind; }>> {
    static void Read(const nlohmann::json& j, T& out, const ReadContext& ctx) {
        // The record type is found by its typeid at run time, so T has to be registered before a
        // scene that uses it is read.
        ReadRecord(FindRecordType(typeid(T)), &out, j, ctx);
    }
    static void Copy(const T& s, T& d, const CloneMap& map) { CopyRecord(FindRecordType(typeid(T)), &s, &d, map); }
};

// Lets ShapeOf recognise a vector at compile time and reach its element type.
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// Types that match no branch, such as bool, float and std::string, keep the default FieldShape.
// Enumerations and records depend on the same EnumValues and Bind declarations as their codecs.
template <class T>
FieldShape ShapeOf() {
    FieldShape shape;
    if constexpr (std::is_enum_v<T>) {
        shape.number = FieldShape::Number::Enumeration;
        shape.max = static_cast<std::uint64_t>(EnumValues<T>::max);
        shape.flags = EnumValues<T>::flags;
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        shape.number = FieldShape::Number::Integer;
        shape.min = std::numeric_limits<T>::min();
        shape.max = std::numeric_limits<T>::max();
    } else if constexpr (IsList<T>::value) {
        // The element's shape is taken whole and then one level is added. A vector of vectors of
        // int gets the Integer range from the innermost call, and listDepth goes up twice on the
        // way out.
        shape = ShapeOf<typename T::value_type>();
        ++shape.listDepth;
    } else if constexpr (std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires { &T::Bind; }) {
        shape.record = typeid(T);
    }
    return shape;
}

}  // namespace engine
