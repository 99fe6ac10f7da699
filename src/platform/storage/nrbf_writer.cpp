/*
 * Turns a Graph into one MS-NRBF message, breadth first. GraphWriter gives an object its id when
 * it is first mentioned and queues it; the main loop then writes queued objects one after another,
 * so member values hold references and not whole objects. Strings are the exception and are
 * written in place the first time. Objects, strings and the library draw ids from one counter, so
 * no two share a number. A graph that breaks the writer's rules ends the call with an EngineError,
 * and the bytes gathered so far are dropped.
 */
#include "platform/storage/nrbf_writer.h"

#include <cstdint>
#include <deque>
#include <map>

#include "platform/core/errors.h"

namespace engine::nrbf {

namespace {

class ByteSink {
public:
    void Byte(std::uint8_t b) { bytes_.push_back(b); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
    }
    // LengthPrefixedString: the UTF-8 length in 7-bit groups, low group first.
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFF) throw EngineError("MS-NRBF: string too long to write");
        auto length = static_cast<std::uint32_t>(s.size());
        // 300 is written as AC 02: the low seven bits 2C with the continue bit set, then 2.
        // Testing at the end of the loop makes an empty string still write its 00 length byte.
        do {
            std::uint8_t group = length & 0x7F;
            length >>= 7;
            if (length != 0) group |= 0x80;
            Byte(group);
        } while (length != 0);
        bytes_.insert(bytes_.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class GraphWriter {
public:
    GraphWriter(const Graph& graph, std::string libraryName) : graph_(graph), libraryName_(std::move(libraryName)) {}

    std::vector<std::uint8_t> Run() {
        if (graph_.root >= graph_.objects.size() || !std::holds_alternative<ClassObject>(graph_.objects[graph_.root]))
            throw EngineError("MS-NRBF: the root must be a class object of the graph");
        // The root is mentioned first, so it gets id 1 and the library gets 2. This call also
        // queues the root, without which the loop below would have nothing to write.
        const std::int32_t rootId = IdOf(graph_.root);
        out_.Record(RecordType::SerializedStreamHeader);
        out_.Int32(rootId);
        out_.Int32(-1);  // header id: no headers
        out_.Int32(1);   // major version
        out_.Int32(0);   // minor version
        libraryId_ = nextId_++;
        out_.Record(RecordType::BinaryLibrary);
        out_.Int32(libraryId_);
        out_.String(libraryName_);
        // Writing an object can queue more, so the loop runs until no new ones turn up. Objects
        // the root does not reach, directly or through others, are left out.
        while (!queue_.empty()) {
            const std::size_t index = queue_.front();
            queue_.pop_front();
            std::visit([&](const auto& o) { WriteObject(index, o); }, graph_.objects[index]);
        }
        out_.Record(RecordType::MessageEnd);
        return out_.Take();
    }

private:
    std::int32_t IdOf(std::size_t index) {
        if (index >= graph_.objects.size()) throw EngineError("MS-NRBF: a reference points outside the graph");
        // try_emplace adds an entry only for a new index, so an object is queued once however
        // often it is referenced, and cycles come to an end. The 0 is replaced at once.
        const auto [found, inserted] = ids_.try_emplace(index, 0);
        if (inserted) {
            found->second = nextId_++;
            queue_.push_back(index);
        }
        return found->second;
    }

    void WriteObject(std::size_t index, const ClassObject& o) {
        const std::int32_t id = ids_.at(index);
        const auto known = classes_.find(o.className);
        if (known != classes_.end()) {
            // ClassWithId carries no member list, so a reader applies the first object's layout; a
            // different one here would make the values unreadable.
            CheckSameLayout(*known->second.layout, o);
            out_.Record(RecordType::ClassWithId);
            out_.Int32(id);
            out_.Int32(known->second.metadataId);
        } else {
            classes_.emplace(o.className, ClassSeen{id, &o});
            WriteClassHeader(id, o);
        }
        for (const Member& m : o.members) WriteMemberValue(o, m);
    }

    // Names, type bytes and additional information are three separate lists in the format, hence
    // three loops. The default case also guards WriteMemberValue: past it, only Primitive, String
    // and Class remain.
    void WriteClassHeader(std::int32_t id, const ClassObject& o) {
        out_.Record(RecordType::ClassWithMembersAndTypes);
        out_.Int32(id);
        out_.String(o.className);
        out_.Int32(static_cast<std::int32_t>(o.members.size()));
        for (const Member& m : o.members) out_.String(m.name);
        for (const Member& m : o.members) out_.Byte(static_cast<std::uint8_t>(m.type.binaryType));
        for (const Member& m : o.members) {
            switch (m.type.binaryType) {
                case BinaryType::Primitive: out_.Byte(static_cast<std::uint8_t>(m.type.primitive)); break;
                case BinaryType::String: break;
                case BinaryType::Class:
                    out_.String(m.type.className);
                    out_.Int32(libraryId_);
                    break;
                default:
                    throw EngineError("MS-NRBF: member " + o.className + "." + m.name + " has a type the writer does not make");
            }
        }
        out_.Int32(libraryId_);
    }

    static void CheckSameLayout(const ClassObject& first, const ClassObject& o) {
        bool same = first.members.size() == o.members.size();
        for (std::size_t i = 0; same && i < o.members.size(); ++i) {
            const MemberType& a = first.members[i].type;
            const MemberType& b = o.members[i].type;
            same = first.members[i].name == o.members[i].name && a.binaryType == b.binaryType &&
                   a.primitive == b.primitive && a.className == b.className;
        }
        if (!same) throw EngineError("MS-NRBF: two objects of class " + o.className + " declare different members");
    }

    void WriteMemberValue(const ClassObject& owner, const Member& m) {
        const std::string where = owner.className + "." + m.name;
        switch (m.type.binaryType) {
            case BinaryType::Primitive: WritePrimitive(m.type.primitive, m.value, where); break;
            case BinaryType::String: WriteStringValue(m.value, where); break;
            default: WriteObjectValue(m.value, where); break;
        }
    }

    // Writes the bare value with no record type, as the layout already gives it. The range check
    // comes first so the cast cannot change the number: 2147483648 is refused. The Integer's own
    // type is not looked at.
    void WritePrimitive(PrimitiveType type, const Value& v, const std::string& where) {
        if (type == PrimitiveType::Boolean && std::holds_alternative<bool>(v)) {
            out_.Byte(std::get<bool>(v) ? 1 : 0);
        } else if (const auto* i = std::get_if<Integer>(&v); type == PrimitiveType::Int32 && i &&
                                                             i->value >= INT32_MIN && i->value <= INT32_MAX) {
            out_.Int32(static_cast<std::int32_t>(i->value));
        } else {
            throw EngineError("MS-NRBF: " + where + " holds a value that is not its declared primitive");
        }
    }

    void WriteStringValue(const Value& v, const std::string& where) {
        if (std::holds_alternative<Null>(v)) return out_.Record(RecordType::ObjectNull);
        const auto* s = std::get_if<std::string>(&v);
        if (!s) throw EngineError("MS-NRBF: " + where + " is declared a string and holds something else");
        if (const auto seen = strings_.find(*s); seen != strings_.end()) {
            out_.Record(RecordType::MemberReference);
            out_.Int32(seen->second);
            return;
        }
        const std::int32_t id = nextId_++;
        strings_.emplace(*s, id);
        out_.Record(RecordType::BinaryObjectString);
        out_.Int32(id);
        out_.String(*s);
    }

    void WriteObjectValue(const Value& v, const std::string& where) {
        if (std::holds_alternative<Null>(v)) return out_.Record(RecordType::ObjectNull);
        const auto* ref = std::get_if<ObjectRef>(&v);
        if (!ref) throw EngineError("MS-NRBF: " + where + " is declared an object and holds something else");
        // IdOf may hand out an id whose object is still waiting in the queue, so the reference can
        // precede the definition, and a reader has to resolve it afterwards.
        const std::int32_t id = IdOf(ref->index);
        out_.Record(RecordType::MemberReference);
        out_.Int32(id);
    }

    void WriteObject(std::size_t index, const ArrayObject& a) {
        out_.Record(RecordType::BinaryArray);
        out_.Int32(ids_.at(index));
        out_.Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
        out_.Int32(1);  // rank
        out_.Int32(static_cast<std::int32_t>(a.elements.size()));
        out_.Byte(static_cast<std::uint8_t>(BinaryType::Class));
        out_.String(a.elementClassName);
        out_.Int32(libraryId_);
        // Nulls are held back and written as a run before the next object. For object, null, null,
        // null, object this gives a reference, a run of 3 and a reference.
        std::size_t nulls = 0;
        for (const Value& element : a.elements) {
            if (std::holds_alternative<Null>(element)) {
                ++nulls;
                continue;
            }
            WriteNulls(nulls);
            nulls = 0;
            WriteObjectValue(element, a.elementClassName + "[]");
        }
        // Writes the nulls at the end of the array, which no later object flushes.
        WriteNulls(nulls);
    }

    // A run of null elements: one record for one null, a counted record for more.
    void WriteNulls(std::size_t count) {
        if (count == 0) return;
        if (count == 1) return out_.Record(RecordType::ObjectNull);
        // The short form has a one-byte count, so it ends at 255; 256 takes the long form with a
        // four-byte count.
        if (count < 256) {
            out_.Record(RecordType::ObjectNullMultiple256);
            out_.Byte(static_cast<std::uint8_t>(count));
            return;
        }
        out_.Record(RecordType::ObjectNullMultiple);
        out_.Int32(static_cast<std::int32_t>(count));
    }

    struct ClassSeen {
        std::int32_t metadataId;
        // Points into graph_, which the writer only reads and which must outlive it.
        const ClassObject* layout;
    };

    const Graph& graph_;
    std::string libraryName_;
    ByteSink out_;
    std::int32_t nextId_ = 1;
    std::int32_t libraryId_ = 0;
    std::map<std::size_t, std::int32_t> ids_;
    std::deque<std::size_t> queue_;
    std::map<std::string, ClassSeen> classes_;
    std::map<std::string, std::int32_t> strings_;
};

}  // namespace

std::vector<std::uint8_t> Write(const Graph& graph, const std::string& libraryName) {
    return GraphWriter(graph, libraryName).Run();
}

}  // namespace engine::nrbf
