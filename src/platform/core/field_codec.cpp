/*
 * Turns JSON into field values, checking shape and range first and reporting problems through
 * ReadContext, and remaps pointers when objects are cloned. Plain values are stored at once.
 * References to objects and components are only checked for shape at first, kept as a PendingRef
 * or a closure, and looked up later in an IdTable, so a reference does not depend on its target
 * being read before it. Records and event entries find their fields and operations in the global
 * Registry. Cloning passes pointers through a CloneMap.
 */
#include "platform/core/field_codec.h"

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/core/event_list.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/math/mathf.h"

namespace engine {

using nlohmann::json;

// Sized once: every pending reference keeps one.
std::string ReadContext::Where() const {
    // The 4 extra characters are the two ": " separators. File "a.json", object path "Door" and
    // field "speed" give "a.json: Door: speed"; an empty object path or field is left out together
    // with its separator.
    std::string where;
    where.reserve(file.size() + objectPath.size() + field.size() + 4);
    where += file;
    if (!objectPath.empty()) where.append(": ").append(objectPath);
    if (!field.empty()) where.append(": ").append(field);
    return where;
}

void ReadContext::Error(std::string_view message) const {
    // Location and message go through CutForMessage separately, so a long location does not use up
    // the limit of the message.
    errors->push_back(CutForMessage(Where(), kMessagePartLimit) + ": " + CutForMessage(message, kMessagePartLimit));
}

// Callers must pass a min of 0 or less, because the non-negative branch compares with max alone.
// For an 8-bit signed field (-128 to 127), 200 fails the unsigned test 200 <= 127, and -129 fails
// the signed test -129 >= -128. A literal such as 2.0 is a floating-point number to the parser and
// is refused as not an integer.
std::optional<std::int64_t> ReadIntegerIn(const json& j, std::int64_t min, std::uint64_t max, const ReadContext& ctx) {
    if (!j.is_number_integer()) {
        ctx.Error("expected an integer");
        return std::nullopt;
    }
    // The result travels as int64, so a 64-bit unsigned field is capped at 9223372036854775807
    // here; the cast in the return statement could not hold more.
    max = std::min<std::uint64_t>(max, std::numeric_limits<std::int64_t>::max());  // fields hold no more
    // nlohmann keeps non-negative literals unsigned and negative ones signed.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= max
                          : j.get<std::int64_t>() >= min &&
                                (j.get<std::int64_t>() < 0 || static_cast<std::uint64_t>(j.get<std::int64_t>()) <= max);
    if (!fits) {
        ctx.Error(j.dump() + " does not fit this field (an integer from " + std::to_string(min) + " to " +
                  std::to_string(max) + ")");
        return std::nullopt;
    }
    return j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : j.get<std::int64_t>();
}

std::optional<double> ReadNumberWithin(const json& j, double limit, const ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number");
        return std::nullopt;
    }
    const double v = j.get<double>();
    // The limit is checked on the double, before a caller narrows it: 1e39 is a finite double but
    // exceeds the float maximum of about 3.4e38. The separate isfinite test is needed for NaN,
    // which makes the comparison with limit false.
    if (!std::isfinite(v) || std::fabs(v) > limit) {
        ctx.Error(j.dump() + " is out of range for this field (a number within ±" + json(limit).dump() + ")");
        return std::nullopt;
    }
    return v;
}

// For flags, max is the combined bit mask, not the highest single choice, hence the two wordings.
// With max 3, a plain enumeration reports "(0 to 3)" and a flags one "(a combination of the bits
// of 3)".
void ReportEnumValue(std::int64_t value, const std::string& enumName, bool flags, std::int64_t max,
                     const ReadContext& ctx) {
    ctx.Error(std::to_string(value) + " is not a value of " + enumName +
              (flags ? " (a combination of the bits of " + std::to_string(max) + ")"
                     : " (0 to " + std::to_string(max) + ")"));
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, which has to go back through free and not delete.
    // If demangling fails, the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string result = status == 0 ? name.get() : type.name();
    // Only a leading "engine::" (8 characters) is dropped, so "engine::Light" becomes "Light"
    // while a namespace inside template arguments stays.
    if (result.rfind("engine::", 0) == 0) result.erase(0, 8);
    return result;
}

// Stops at the first bad element, and out[0] up to that element may already be overwritten.
// Callers therefore read into a local array and assign the real field only when this returns true.
// `what` completes the "expected an array of n ..." message.
bool ReadFloats(const json& j, float* out, std::size_t n, const ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n) {
        ctx.Error("expected an array of " + std::to_string(n) + " " + what);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected an array of " + std::to_string(n) + " " + what);
            return false;
        }
        const auto v = ReadNumberWithin(j[i], std::numeric_limits<float>::max(), ctx.At("[" + std::to_string(i) + "]"));
        if (!v) return false;
        out[i] = static_cast<float>(*v);
    }
    return true;
}

// The array length picks the form: 4 elements are a quaternion, anything else is tried as 3 Euler
// angles, and that call reports the error for both forms. The file stores x, y, z, w but the
// constructor takes w first, which is why v[3] leads. Normalizing lets authors write rounded
// components.
void FieldCodec<Quaternion>::Read(const json& j, Quaternion& out, const ReadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        float v[4];
        if (ReadFloats(j, v, 4, ctx, "numbers")) out = glm::normalize(Quaternion(v[3], v[0], v[1], v[2]));
        return;
    }
    float e[3];
    if (ReadFloats(j, e, 3, ctx, "numbers (Euler degrees) or 4 numbers (x, y, z, w)"))
        out = Euler(Vector3(e[0], e[1], e[2]));
}

void FieldCodec<Color>::Read(const json& j, Color& out, const ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // This check must come before the parsing below: std::stoi throws on text without digits,
        // and the fixed offsets 1, 3, 5 and 7 count on exactly 6 or 8 hex digits after the '#'.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shapeOk) {
            ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return;
        }
        // Maps two hex digits to 0..1. "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
        // with alpha 1 because the string has 7 characters.
        auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = Color{channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The ones supply alpha when the array has 3 elements, since ReadFloats then leaves v[3]
        // alone.
        float v[4] = {1, 1, 1, 1};
        if (ReadFloats(j, v, j.size(), ctx, "numbers")) out = Color{v[0], v[1], v[2], v[3]};
        return;
    }
    ctx.Error("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"");
}

// True means well formed, and null counts as well formed, so callers test for null themselves
// before they take the "ref" member. Whether the id exists is found out later, in ResolveObject.
bool CheckRefShape(const json& j, const ReadContext& ctx) {
    if (j.is_null()) return true;
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        if (j.contains("component") && !j["component"].is_string()) {
            ctx.Error("\"component\" of a reference must be a type name");
            return false;
        }
        if (j.contains("index") && !j["index"].is_number_unsigned()) {
            ctx.Error("\"index\" of a reference must be a number 0 or more");
            return false;
        }
        return true;
    }
    ctx.Error("expected a reference {\"ref\": \"id\"} or null");
    return false;
}

void PendingRef::Error(std::string_view message) const {
    errors->push_back(CutForMessage(where, kMessagePartLimit) + ": " + CutForMessage(message, kMessagePartLimit));
}

// With a refs list the reference is stored as plain data; without one it is wrapped in a closure
// that makes the same resolve call.
void ReadContext::Defer(PendingRef ref) const {
    if (refs) refs->push_back(std::move(ref));
    else Defer([r = std::move(ref)](const IdTable& ids) { r.resolve(r, ids); });
}

// `ref` must have passed CheckRefShape and not be null, because "ref", "component" and "index" are
// read without another type check. The location is built as text now, so an error found during
// resolving can still say where the reference stood. `out` and the errors list must live until
// then.
PendingRef MakePendingRef(const json& ref, const ReadContext& ctx, void* out,
                          void (*resolve)(const PendingRef&, const IdTable&)) {
    PendingRef r;
    r.out = out;
    r.resolve = resolve;
    r.where = ctx.Where();
    r.idPrefix = ctx.idPrefix;
    r.id = ref["ref"].get_ref<const std::string&>();
    if (const auto c = ref.find("component"); c != ref.end()) r.component = c->get<std::string>();
    if (const auto i = ref.find("index"); i != ref.end()) {
        r.index = i->get<std::size_t>();
        r.hasIndex = true;
    }
    r.errors = ctx.errors;
    return r;
}

// The prefix takes part in the lookup but not in the message: prefix "a/" and id "door" search for
// "a/door", while the error names 'door' as the author wrote it.
Object* ResolveObject(const PendingRef& ref, const IdTable& ids) {
    Object* o = ref.idPrefix.empty() ? ids.Find(ref.id) : ids.Find(ref.idPrefix + ref.id);
    if (!o) ref.Error("no object with id '" + ref.id + "'");
    return o;
}

// Returns null after reporting the cause, whether the object, the type name or the component was
// not found. A named type narrows isWanted and does not replace it: a component has to satisfy
// both.
Component* ResolveComponent(const PendingRef& ref, const IdTable& ids,
                            const std::function<bool(const Component&)>& isWanted, const char* wantedName) {
    Object* o = ResolveObject(ref, ids);
    if (!o) return nullptr;
    const TypeInfo* named = nullptr;
    if (!ref.component.empty()) {
        named = Registry::Global().Find(ref.component);
        if (!named) {
            ref.Error("unknown component type '" + ref.component + "'");
            return nullptr;
        }
    }
    std::size_t index = ref.index;
    for (const auto& c : o->components()) {
        if (!isWanted(*c) || (named && !named->IsInstance(*c))) continue;
        // The index counts matching components only. With index 1 and components A, B, A, where A
        // is wanted, the first A sees 1 and lowers it to 0, B is skipped, and the second A sees 0
        // and is returned.
        if (index-- == 0) return c.get();
    }
    ref.Error("object '" + ref.id + "' has no " + (named ? named->name() : std::string(wantedName)) + " component" +
              (ref.hasIndex ? " at that index" : ""));
    return nullptr;
}

// Resolves immediately, so the temporary PendingRef needs neither a destination nor a resolve
// function.
Object* ResolveObjectRef(const json& ref, const IdTable& ids, const ReadContext& ctx) {
    return ResolveObject(MakePendingRef(ref, ctx, nullptr, nullptr), ids);
}

Component* ResolveComponentRef(const json& ref, const IdTable& ids, const ReadContext& ctx,
                               const std::function<bool(const Component&)>& isWanted, const char* wantedName) {
    return ResolveComponent(MakePendingRef(ref, ctx, nullptr, nullptr), ids, isWanted, wantedName);
}

// A pointer that is not in the map is returned unchanged, so a clone keeps pointing at things
// outside the copied set while links inside it move to the copies.
const Object* MapObject(const Object* source, const CloneMap& map) {
    auto it = map.objects.find(source);
    return it == map.objects.end() ? source : it->second;
}

const Component* MapComponent(const Component* source, const CloneMap& map) {
    auto it = map.components.find(source);
    return it == map.components.end() ? source : it->second;
}

const TypeInfo* FindRecordType(std::type_index type) { return Registry::Global().Find(type); }

// Fields the JSON doesn't mention keep the value the record already has. An unknown key is
// reported and skipped, so the remaining fields are still read.
void ReadRecord(const TypeInfo* info, void* record, const json& j, const ReadContext& ctx) {
    if (!info) {
        ctx.Error("record type is not registered");
        return;
    }
    if (!j.is_object()) {
        ctx.Error("expected an object with the fields of " + info->name());
        return;
    }
    for (const auto& [key, value] : j.items()) {
        const FieldInfo* f = info->FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + info->name());
            continue;
        }
        ReadContext sub = ctx.At("." + key);
        f->read(record, value, sub);
    }
}

// Runs each field's own copy function instead of copying the record as a whole, so that handles in
// it are remapped. An unregistered type leaves the target as it was.
void CopyRecord(const TypeInfo* info, const void* source, void* target, const CloneMap& map) {
    if (!info) return;
    for (const FieldInfo& f : info->fields()) f.copy(source, target, map);
}

// ---- event lists ----

namespace {

const TypeInfo* ObjectType() { return Registry::Global().Find(typeid(Object)); }

// A `break` leads to the shared "takes ..." message at the end, for JSON of the wrong kind. A
// direct `return false` means a more exact error was already reported, such as an integer out of
// range or an asset that did not load.
bool ReadArgument(const json& j, const OperationInfo& op, Argument& out, const ReadContext& ctx) {
    switch (op.kind) {
        case ArgKind::None: return true;
        case ArgKind::Bool:
            if (!j.is_boolean()) break;
            out.value = j.get<bool>();
            return true;
        case ArgKind::Int: {
            if (!j.is_number_integer()) break;
            const auto v = ReadIntegerIn(j, INT_MIN, INT_MAX, ctx);
            if (v) out.value = static_cast<int>(*v);
            return v.has_value();
        }
        case ArgKind::Float: {
            if (!j.is_number()) break;
            const auto v = ReadNumberWithin(j, std::numeric_limits<float>::max(), ctx);
            if (v) out.value = static_cast<float>(*v);
            return v.has_value();
        }
        case ArgKind::String:
            if (!j.is_string()) break;
            out.value = j.get<std::string>();
            return true;
        // null: an empty reference (an operation taking a pointer gets nullptr;
        // one taking a reference raises the empty-handle error when called).
        case ArgKind::Object:
            // Setting an empty handle fixes which alternative the argument holds, even for null.
            // The clone code tests for that alternative with get_if.
            out.value = Handle<Object>();
            return CheckRefShape(j, ctx);  // resolved with the target
        case ArgKind::Component:
            out.value = Handle<Component>();
            return CheckRefShape(j, ctx);
        case ArgKind::Asset: {
            out.value = std::shared_ptr<Asset>();
            if (j.is_null()) return true;
            if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) break;
            std::string error;
            auto asset = op.assetLoader(*ctx.assets, j["asset"].get<std::string>(), error);
            if (!asset) {
                ctx.Error(error);
                return false;
            }
            out.value = asset;
            return true;
        }
    }
    ctx.Error(std::string("operation '") + op.name + "' takes " + ToString(op.kind));
    return false;
}

// The presence of the "argument" key decides which kind of operation is searched, so an explicit
// null still selects one that takes an argument. The caller must have checked that "operation" is
// a string.
const OperationInfo* FindEntryOperation(const json& e, const TypeInfo& type, const ReadContext& ctx) {
    const std::string name = e["operation"].get<std::string>();
    const OperationInfo* op = e.contains("argument") ? type.FindOperationWithArgument(name)
                                                     : type.FindOperation(name, ArgKind::None);
    if (op) return op;
    // Tells a misspelt name from a right name used with the wrong number of arguments.
    if (!type.HasOperation(name))
        ctx.Error(type.name() + " has no operation '" + name + "'");
    else
        ctx.Error("operation '" + name + "' of " + type.name() +
                  (e.contains("argument") ? " takes no argument" : " needs an argument"));
    return nullptr;
}

}  // namespace

// Replaces the list even when the JSON is wrong, and a bad entry is reported and dropped while the
// others are kept. `out` must stay at its address until the deferred closures have run, because
// they hold a reference to it.
void FieldCodec<EventList>::Read(const json& j, EventList& out, const ReadContext& ctx) {
    out = EventList{};
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.Error("expected an array of event entries");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const ReadContext at = ctx.At("[" + std::to_string(i) + "]");
        if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("operation") ||
            !e["operation"].is_string()) {
            at.Error("an event entry needs \"target\" (an object id) and \"operation\"");
            continue;
        }
        const TypeInfo* type = ObjectType();
        if (e.contains("component")) {
            const std::string name = e["component"].is_string() ? e["component"].get<std::string>() : "";
            type = Registry::Global().Find(name);
            if (!type || type->kind() != TypeInfo::Kind::Component) {
                at.Error("unknown component type '" + name + "'");
                continue;
            }
        }
        const OperationInfo* op = type ? FindEntryOperation(e, *type, at) : nullptr;
        EventList::Entry entry;
        entry.component = e.contains("component") ? type : nullptr;
        entry.operation = op;
        if (!op || !ReadArgument(e.contains("argument") ? e["argument"] : json(), *op, entry.argument, at)) continue;

        // The position in `out` can differ from i, because rejected entries are not added: if
        // entry 0 is bad, entry 1 of the file is stored at index 0.
        const std::size_t index = out.entries().size();
        out.AddEntry(std::move(entry));
        // The JSON entry and the context are captured by copy because the closure outlives this
        // loop. The stored entry is found again by index, since every AddEntry or Mutable call
        // moves the list to a new copy and a pointer to it would go stale.
        at.Defer([&out, index, e, at, op](const IdTable& ids) {
            json targetRef = {{"ref", e["target"]}};
            EventList::Entry& resolved = out.Mutable().entries[index];
            resolved.target = ResolveObjectRef(targetRef, ids, at);
            if (resolved.target && resolved.component) {
                const TypeInfo* t = resolved.component;
                // The result is dropped on purpose: the call is there to report a missing
                // component at load time, while firing searches the target's components again.
                ResolveComponentRef(targetRef, ids, at, [t](const Component& c) { return t->IsInstance(c); },
                                    t->name().c_str());
            }
            const json& arg = e.contains("argument") ? e["argument"] : json();
            if (arg.is_null()) return;
            if (op->kind == ArgKind::Object) resolved.argument.value = Handle<Object>(ResolveObjectRef(arg, ids, at));
            if (op->kind == ArgKind::Component)
                resolved.argument.value = Handle<Component>(
                    ResolveComponentRef(arg, ids, at, op->acceptsComponent, op->componentName.c_str()));
        });
    }
}

// Listeners added at run time are not carried over, because only entries() is walked. Each entry
// is taken by value so its handles can be redirected before it is stored; other arguments, such as
// numbers and assets, pass through as they are.
void FieldCodec<EventList>::Copy(const EventList& s, EventList& d, const CloneMap& map) {
    d = EventList{};
    for (EventList::Entry e : s.entries()) {
        e.target = const_cast<Object*>(MapObject(e.target.get(), map));
        if (auto* h = std::get_if<Handle<Object>>(&e.argument.value)) *h = const_cast<Object*>(MapObject(h->get(), map));
        if (auto* h = std::get_if<Handle<Component>>(&e.argument.value))
            *h = const_cast<Component*>(MapComponent(h->get(), map));
        d.AddEntry(std::move(e));
    }
}

}  // namespace engine
