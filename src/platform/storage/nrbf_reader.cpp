/*
 * Parses one MS-NRBF message into a Graph in two passes. Cursor hands out bounds-checked bytes,
 * and GraphReader walks the records, recursing for objects written inside other objects and
 * storing each member or element as either a finished value or an id. References may point
 * forward, so ids become strings and object indexes only after the end record. Class layouts and
 * library ids are remembered as they appear, because later records name them by id. Problems
 * travel as a thrown ParseError, which Read turns into a result without a graph.
 */
#include "platform/storage/nrbf_reader.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine::nrbf {

namespace {

struct ParseError {
    std::string text;
};

// A reference by id, resolved once every record is read.
struct IdRef {
    std::int32_t id = 0;
};
using Slot = std::variant<Value, IdRef>;

// Holds a class object between the two passes: members[i] and slots[i] belong together, and the
// member's value stays Null until Resolve fills it from the slot.
struct RawClass {
    std::string className;
    std::vector<Member> members;  // values filled in from `slots` at the end
    std::vector<Slot> slots;
};
struct RawArray {
    std::string elementClassName;
    std::vector<Slot> elements;
};

struct ClassLayout {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

// Reads forward through the input without owning it. at_ never passes the end, since each read
// calls Need before it moves; that keeps the subtraction in left() from wrapping around.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return at_; }
    std::size_t left() const { return bytes_.size() - at_; }
    bool done() const { return at_ == bytes_.size(); }

    // The offset is where the cursor stands now: a truncated read reports its start, because Need
    // runs before the move, while a bad value reports the byte after it. Being noreturn lets
    // non-void methods end in Fail without a return.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ParseError{what + " at byte " + std::to_string(at_)};
    }
    void Need(std::size_t n) const {
        if (left() < n) Fail("truncated: " + std::to_string(n) + " more bytes needed, " + std::to_string(left()) + " left");
    }
    std::uint8_t Byte() {
        Need(1);
        return bytes_[at_++];
    }
    std::uint64_t Unsigned(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= std::uint64_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        at_ += static_cast<std::size_t>(size);
        return v;
    }
    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
    std::int64_t Int64() { return static_cast<std::int64_t>(Unsigned(8)); }
    // A count that must be at least 0 and at most `limit`.
    std::size_t Count(std::size_t limit, const char* what) {
        const std::int32_t n = Int32();
        if (n < 0 || static_cast<std::size_t>(n) > limit)
            Fail(std::string(what) + " " + std::to_string(n) + " is outside 0.." + std::to_string(limit));
        return static_cast<std::size_t>(n);
    }
    // The length comes in 7-bit groups, low group first, with the top bit saying that another
    // follows: AC 02 gives 44 + (2 << 7) = 300.
    std::string String(std::size_t maxBytes) {
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            const std::uint8_t b = Byte();
            // Four groups already supply 28 bits, so the fifth may add only three. The mask also
            // covers the continue bit, which ends the loop here at the latest and keeps the shift
            // at 28 or less.
            if (group == 4 && (b & 0xF8) != 0) Fail("string length does not fit 31 bits");
            length |= std::uint32_t{b & 0x7Fu} << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        // Both checks come before the string is built, so a false length causes neither a large
        // allocation nor a read past the input.
        if (length > maxBytes) Fail("string of " + std::to_string(length) + " bytes is longer than allowed");
        Need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return s;
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        Need(n);
        const auto part = bytes_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

class GraphReader {
public:
    GraphReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits) : in_(bytes), limits_(limits) {}

    Graph Run() {
        if (in_.left() > limits_.maxInputBytes) in_.Fail("input of " + std::to_string(in_.left()) + " bytes is larger than allowed");
        if (static_cast<RecordType>(in_.Byte()) != RecordType::SerializedStreamHeader) in_.Fail("no stream header");
        const std::int32_t rootId = in_.Int32();
        in_.Int32();  // header id
        const std::int32_t major = in_.Int32();
        const std::int32_t minor = in_.Int32();
        if (major != 1 || minor != 0) in_.Fail("version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
        // The end record is the only way out without an error; input that stops earlier fails in
        // Byte. Library records are handled here and not in ReadObjectRecord, so one appearing
        // inside an object is refused.
        for (;;) {
            const auto type = static_cast<RecordType>(in_.Byte());
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            ReadObjectRecord(type, 0);
        }
        if (!in_.done()) in_.Fail("bytes after the end record");
        return Resolve(rootId);
    }

private:
    void ReadLibrary() {
        const std::int32_t id = in_.Int32();
        in_.String(limits_.maxStringBytes);
        if (id == 0 || !libraries_.insert(id).second) in_.Fail("library id " + std::to_string(id) + " is zero or used twice");
    }

    void CheckLibrary(std::int32_t id) const {
        if (!libraries_.contains(id)) in_.Fail("library id " + std::to_string(id) + " was never declared");
    }

    // Registers an object id; each id names one object.
    void Claim(std::int32_t id) {
        // Only checks the id; the caller adds it to kinds_. Classes and arrays do so before
        // reading their contents, so an object nested inside cannot take the id of the one around
        // it. Strings count towards maxObjects as well.
        if (id == 0) in_.Fail("object id 0");
        if (kinds_.size() >= limits_.maxObjects) in_.Fail("more objects than allowed");
        if (kinds_.contains(id)) in_.Fail("object id " + std::to_string(id) + " is used twice");
    }

    void CountElements(std::size_t n) {
        elements_ += n;
        if (elements_ > limits_.maxElements) in_.Fail("more members and elements than allowed");
    }

    // A record that defines an object (or a string object) at `depth`; returns its id.
    std::int32_t ReadObjectRecord(RecordType type, int depth) {
        // Top-level records are depth 0 and each level of nesting adds 1, so with a limit of 32
        // depth 32 passes and 33 fails. This bounds the recursion through ReadClass, ReadElements
        // and ReadValueRecord, and with it the stack.
        if (depth > limits_.maxDepth) in_.Fail("objects nested deeper than allowed");
        switch (type) {
            case RecordType::ClassWithMembersAndTypes: return ReadClass(true, true, depth);
            case RecordType::SystemClassWithMembersAndTypes: return ReadClass(true, false, depth);
            case RecordType::ClassWithId: return ReadClass(false, false, depth);
            case RecordType::BinaryObjectString: {
                const std::int32_t id = in_.Int32();
                Claim(id);
                strings_.emplace(id, in_.String(limits_.maxStringBytes));
                kinds_.emplace(id, Kind::String);
                return id;
            }
            case RecordType::BinaryArray: return ReadBinaryArray(depth);
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::ArraySinglePrimitive: return ReadSingleArray(type, depth);
            default: in_.Fail("record type " + std::to_string(static_cast<int>(type)) + " is not expected here");
        }
    }

    // Reads what follows a type byte, which depends on the type: a primitive code, a class name, a
    // class name with a library id, or nothing. The byte was cast without a check, so the default
    // case is where unknown values stop.
    MemberType ReadAdditionalInfo(BinaryType binary) {
        MemberType t{binary, PrimitiveType::Null, {}};
        switch (binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass: t.className = in_.String(limits_.maxStringBytes); break;
            case BinaryType::Class:
                t.className = in_.String(limits_.maxStringBytes);
                CheckLibrary(in_.Int32());
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: in_.Fail("binary type " + std::to_string(static_cast<int>(binary)) + " is unknown");
        }
        return t;
    }

    PrimitiveType ReadPrimitiveType() {
        const std::uint8_t p = in_.Byte();
        if (p < 1 || p > 18 || p == 4) in_.Fail("primitive type " + std::to_string(p) + " is unknown");
        return static_cast<PrimitiveType>(p);
    }

    // Reads all three class records. With types, the layout is in the record and is stored for
    // later; without, the record names an earlier object whose layout is reused. Only objects that
    // brought their own layout are in layouts_, so the id of a ClassWithId object cannot serve as
    // a metadata id.
    std::int32_t ReadClass(bool withTypes, bool withLibrary, int depth) {
        const std::int32_t id = in_.Int32();
        Claim(id);
        const ClassLayout* layout = nullptr;
        if (withTypes) {
            ClassLayout fresh;
            fresh.name = in_.String(limits_.maxStringBytes);
            const std::size_t count = in_.Count(limits_.maxMembers, "member count");
            for (std::size_t i = 0; i < count; ++i) fresh.memberNames.push_back(in_.String(limits_.maxStringBytes));
            std::vector<BinaryType> binaries;
            // The type bytes of all members come first and their additional information follows as
            // a second list, so two passes are needed.
            for (std::size_t i = 0; i < count; ++i) binaries.push_back(static_cast<BinaryType>(in_.Byte()));
            for (BinaryType b : binaries) fresh.memberTypes.push_back(ReadAdditionalInfo(b));
            if (withLibrary) CheckLibrary(in_.Int32());
            // The pointer stays good while nested members add more layouts, because std::map does
            // not move its nodes on insertion.
            layout = &layouts_.emplace(id, std::move(fresh)).first->second;
        } else {
            const std::int32_t metadataId = in_.Int32();
            const auto known = layouts_.find(metadataId);
            if (known == layouts_.end()) in_.Fail("class id " + std::to_string(metadataId) + " has no member types before it");
            layout = &known->second;
        }
        kinds_.emplace(id, Kind::Object);
        CountElements(layout->memberNames.size());
        RawClass raw{layout->name, {}, {}};
        for (std::size_t i = 0; i < layout->memberNames.size(); ++i) {
            raw.members.push_back(Member{layout->memberNames[i], layout->memberTypes[i], Null{}});
            raw.slots.push_back(ReadMemberValue(layout->memberTypes[i], depth));
        }
        // The index is taken right before the append, after all members, because nested objects
        // have grown raw_ meanwhile. A single child written inside a first root object gets index
        // 0 and the root 1.
        objectIndex_.emplace(id, raw_.size());
        raw_.emplace_back(std::move(raw));
        return id;
    }

    Slot ReadMemberValue(const MemberType& type, int depth) {
        if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitive);
        std::size_t nulls = 0;
        Slot v = ReadValueRecord(depth, nulls);
        if (nulls != 0) in_.Fail("a run of nulls stands for one member");
        return v;
    }

    // One value record; a run of nulls (only valid among array elements) sets `nulls`.
    Slot ReadValueRecord(int depth, std::size_t& nulls) {
        const auto type = static_cast<RecordType>(in_.Byte());
        switch (type) {
            case RecordType::ObjectNull: return Value{Null{}};
            case RecordType::ObjectNullMultiple256: nulls = in_.Byte(); return Value{Null{}};
            case RecordType::ObjectNullMultiple: nulls = in_.Count(limits_.maxElements, "null count"); return Value{Null{}};
            case RecordType::MemberReference: {
                const std::int32_t id = in_.Int32();
                if (id == 0) in_.Fail("reference to id 0");
                return IdRef{id};
            }
            case RecordType::MemberPrimitiveTyped: {
                const PrimitiveType p = ReadPrimitiveType();
                return ReadPrimitive(p);
            }
            // An object written in place becomes a reference to its own id, so Resolve treats it
            // like any MemberReference.
            default: return IdRef{ReadObjectRecord(type, depth + 1)};
        }
    }

    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t b = in_.Byte();
                if (b > 1) in_.Fail("boolean byte " + std::to_string(b));
                return b == 1;
            }
            case PrimitiveType::Byte: return Integer{type, static_cast<std::int64_t>(in_.Unsigned(1))};
            // The cast to int8_t restores the sign before widening: byte FF gives -1 here and 255
            // as Byte. Int16 works the same way.
            case PrimitiveType::SByte: return Integer{type, static_cast<std::int8_t>(in_.Unsigned(1))};
            case PrimitiveType::Int16: return Integer{type, static_cast<std::int16_t>(in_.Unsigned(2))};
            case PrimitiveType::UInt16: return Integer{type, static_cast<std::int64_t>(in_.Unsigned(2))};
            case PrimitiveType::Int32: return Integer{type, in_.Int32()};
            case PrimitiveType::UInt32: return Integer{type, static_cast<std::int64_t>(in_.Unsigned(4))};
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime: return Integer{type, in_.Int64()};
            case PrimitiveType::Single: {
                const auto bits = static_cast<std::uint32_t>(in_.Unsigned(4));
                float f = 0;
                std::memcpy(&f, &bits, sizeof f);
                return Real{f};
            }
            case PrimitiveType::Double: {
                const std::uint64_t bits = in_.Unsigned(8);
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                return Real{d};
            }
            case PrimitiveType::Char: return ReadChar();
            case PrimitiveType::Decimal:
            case PrimitiveType::String: return in_.String(limits_.maxStringBytes);
            case PrimitiveType::Null: return Null{};
        }
        in_.Fail("primitive type " + std::to_string(static_cast<int>(type)) + " has no value");
    }

    // One UTF-8 encoded character.
    std::string ReadChar() {
        const std::uint8_t lead = in_.Byte();
        // Tested from the low range, then from the highest down: C3 asks for one more byte, E2 for
        // two, F0 for three. 80 to BF are continuation bytes and cannot lead, so they map to 4,
        // which the next line refuses.
        const std::size_t more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 4;
        if (more > 3) in_.Fail("char does not start a UTF-8 sequence");
        std::string s(1, static_cast<char>(lead));
        for (std::uint8_t b : in_.Take(more)) s += static_cast<char>(b);
        return s;
    }

    std::int32_t ReadBinaryArray(int depth) {
        const std::int32_t id = in_.Int32();
        Claim(id);
        const auto arrayType = static_cast<BinaryArrayType>(in_.Byte());
        if (arrayType != BinaryArrayType::Single) in_.Fail("only single-dimension arrays are read");
        if (in_.Int32() != 1) in_.Fail("a single-dimension array of rank other than 1");
        const std::size_t length = in_.Count(limits_.maxElements, "array length");
        const MemberType element = ReadAdditionalInfo(static_cast<BinaryType>(in_.Byte()));
        return ReadElements(id, element, length, depth);
    }

    std::int32_t ReadSingleArray(RecordType type, int depth) {
        const std::int32_t id = in_.Int32();
        Claim(id);
        const std::size_t length = in_.Count(limits_.maxElements, "array length");
        MemberType element{BinaryType::Object, PrimitiveType::Null, {}};
        if (type == RecordType::ArraySingleString) element.binaryType = BinaryType::String;
        if (type == RecordType::ArraySinglePrimitive) element = {BinaryType::Primitive, ReadPrimitiveType(), {}};
        return ReadElements(id, element, length, depth);
    }

    std::int32_t ReadElements(std::int32_t id, const MemberType& element, std::size_t length, int depth) {
        kinds_.emplace(id, Kind::Object);
        CountElements(length);
        RawArray raw{element.className, {}};
        // One pass may add several elements, so the loop watches the size rather than counting
        // records. For length 5, a reference, a run of 3 nulls and a reference fill the array in
        // three passes.
        while (raw.elements.size() < length) {
            if (element.binaryType == BinaryType::Primitive) {
                raw.elements.emplace_back(ReadPrimitive(element.primitive));
                continue;
            }
            std::size_t nulls = 0;
            Slot v = ReadValueRecord(depth, nulls);
            if (nulls == 0) {
                raw.elements.push_back(std::move(v));
            } else {
                // Compares with the room left, so a run that is too long is refused before
                // anything is inserted.
                if (nulls > length - raw.elements.size()) in_.Fail("a run of nulls runs past the array's end");
                raw.elements.insert(raw.elements.end(), nulls, Value{Null{}});
            }
        }
        objectIndex_.emplace(id, raw_.size());
        raw_.emplace_back(std::move(raw));
        return id;
    }

    // Strings are copied in as values and objects become an index. It throws directly instead of
    // through Fail, because the cursor is at the end by now and its offset would say nothing about
    // the reference.
    Value ResolveSlot(const Slot& slot) const {
        if (const Value* v = std::get_if<Value>(&slot)) return *v;
        const std::int32_t id = std::get<IdRef>(slot).id;
        if (const auto s = strings_.find(id); s != strings_.end()) return s->second;
        if (const auto o = objectIndex_.find(id); o != objectIndex_.end()) return ObjectRef{o->second};
        throw ParseError{"reference to id " + std::to_string(id) + " that no record defines"};
    }

    // Runs after the end record, when all ids are known. It keeps the order of raw_, which is what
    // makes the indexes in objectIndex_ valid for graph.objects too. A reference that cannot be
    // resolved ends the read even in an object the root does not reach.
    Graph Resolve(std::int32_t rootId) {
        Graph graph;
        graph.objects.reserve(raw_.size());
        for (auto& raw : raw_) {
            if (auto* c = std::get_if<RawClass>(&raw)) {
                for (std::size_t i = 0; i < c->members.size(); ++i) c->members[i].value = ResolveSlot(c->slots[i]);
                graph.objects.emplace_back(ClassObject{std::move(c->className), std::move(c->members)});
            } else {
                auto& a = std::get<RawArray>(raw);
                ArrayObject out{std::move(a.elementClassName), {}};
                out.elements.reserve(a.elements.size());
                for (const Slot& s : a.elements) out.elements.push_back(ResolveSlot(s));
                graph.objects.emplace_back(std::move(out));
            }
        }
        const auto root = objectIndex_.find(rootId);
        // A string id is not in objectIndex_, so a string root fails the first test and an array
        // root the second.
        if (root == objectIndex_.end() || !std::holds_alternative<ClassObject>(graph.objects[root->second]))
            throw ParseError{"root id " + std::to_string(rootId) + " is not a class object of the message"};
        graph.root = root->second;
        return graph;
    }

    enum class Kind { Object, String };

    Cursor in_;
    const ReadLimits& limits_;
    std::set<std::int32_t> libraries_;
    std::map<std::int32_t, Kind> kinds_;
    std::map<std::int32_t, ClassLayout> layouts_;
    std::map<std::int32_t, std::string> strings_;
    std::map<std::int32_t, std::size_t> objectIndex_;
    std::vector<std::variant<RawClass, RawArray>> raw_;
    std::size_t elements_ = 0;
};

}  // namespace

// Builds a fresh GraphReader per call, so nothing carries over between reads. Running out of
// memory is reported the same way as damaged input: no graph, and a text in problem.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    try {
        return {GraphReader(bytes, limits).Run(), {}};
    } catch (const ParseError& error) {
        return {std::nullopt, error.text};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "out of memory"};
    }
}

}  // namespace engine::nrbf
