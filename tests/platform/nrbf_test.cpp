// The MS-NRBF reader against hand-laid bytes and damaged input, and the
// writer's layout read back by the reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/storage/nrbf_reader.h"
#include "platform/storage/nrbf_writer.h"

namespace {

using namespace engine::nrbf;

// Bytes written by hand, little-endian, strings length-prefixed as the format has them.
class Bytes {
public:
    // Each helper returns the object itself, so a message can be written as one chain in the order
    // of its bytes.
    Bytes& b(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& rec(RecordType t) { return b(static_cast<std::uint8_t>(t)); }
    // The value goes through an unsigned type so that the shifts work on its plain bit pattern.
    // For example, -7 becomes F9 FF FF FF.
    Bytes& i32(std::int32_t v) {
        for (int s = 0; s < 32; s += 8) b(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> s));
        return *this;
    }
    // The format stores a length in groups of 7 bits, with the top bit saying that another byte
    // follows. Below 128 a single byte is the whole prefix.
    Bytes& str(const std::string& s) {
        b(static_cast<std::uint8_t>(s.size()));  // the hand-made strings are all shorter than 128
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // After the root id come the header id, -1, and the version, 1.0.
    Bytes& header(std::int32_t root = 1) { return rec(RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(1).i32(0); }
    std::vector<std::uint8_t> data;
};

// The published document's own example object, an address of four string
// members in a library of its own, as a class record: header with root id 4,
// library 3, then the class with its member names, types (all strings) and
// string values, the last of which repeats the first by reference.
std::vector<std::uint8_t> AddressExample() {
    Bytes bytes;
    // In the class record the first 4 is the object id, matching the root id here, and the second
    // is the number of members.
    bytes.header(4)
        .rec(RecordType::BinaryLibrary).i32(3).str("DOJRemotingMetadata, Version=1.0.2622.31326, Culture=neutral, PublicKeyToken=null")
        .rec(RecordType::ClassWithMembersAndTypes).i32(4).str("DOJRemotingMetadata.Address").i32(4)
        .str("Street").str("City").str("State").str("Zip")
        .b(1).b(1).b(1).b(1)  // BinaryType String for each member, no extra info
        .i32(3)               // library id
        .rec(RecordType::BinaryObjectString).i32(5).str("One Microsoft Way")
        .rec(RecordType::BinaryObjectString).i32(6).str("Redmond")
        .rec(RecordType::BinaryObjectString).i32(7).str("WA")
        .rec(RecordType::MemberReference).i32(5)
        .rec(RecordType::MessageEnd);
    return bytes.data;
}

TEST(NrbfReader, ReadsThePublishedExampleLayout) {
    const ReadResult result = Read(AddressExample());
    ASSERT_TRUE(result.graph) << result.problem;
    // The root is a position in the list of objects, not the id from the stream. If the object
    // there is not a class, std::get throws and the test fails.
    const auto& root = std::get<ClassObject>(result.graph->objects[result.graph->root]);
    EXPECT_EQ("DOJRemotingMetadata.Address", root.className);
    ASSERT_EQ(4u, root.members.size());
    const char* names[] = {"Street", "City", "State", "Zip"};
    const char* values[] = {"One Microsoft Way", "Redmond", "WA", "One Microsoft Way"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], root.members[i].name);
        EXPECT_EQ(BinaryType::String, root.members[i].type.binaryType);
        // The last member was written as a reference to string 5 but is expected as the text
        // itself, so string references are resolved while object references stay references.
        EXPECT_EQ(Value(std::string(values[i])), root.members[i].value);
    }
}

// A graph with a repeated class, a shared string, objects behind references,
// and runs of nulls of each length the writer encodes differently.
Graph SampleGraph() {
    Graph g;
    // Both numbers used below are odd, and -7 % 2 is -1 in C++, so "on" is false for both items.
    const auto item = [](int n, const std::string& label) {
        return ClassObject{"Item", {{"n", Int32Member(), Integer{PrimitiveType::Int32, n}},
                                    {"on", BooleanMember(), n % 2 == 0},
                                    {"label", StringMember(), label}}};
    };
    // References are positions in the graph's list of objects: 0 is the box, 1 and 2 the items, 3
    // this array.
    ArrayObject items{"Item", {ObjectRef{1}, Null{}, ObjectRef{2}, Null{}, Null{}}};
    // Together with the two nulls before them these make one run of 302, at positions 3 to 304.
    // The last reference lands at 305, for 306 elements in total.
    for (int i = 0; i < 300; ++i) items.elements.emplace_back(Null{});
    items.elements.emplace_back(ObjectRef{1});
    // The order of these additions has to match the positions used in the references above. The
    // box goes first because the root is left at its default.
    g.objects.emplace_back(ClassObject{"Box", {{"first", ClassMember("Item"), ObjectRef{1}},
                                               {"items", ClassMember("Item[]"), ObjectRef{3}},
                                               {"title", StringMember(), Null{}}}});
    g.objects.emplace_back(item(-7, "shared"));
    g.objects.emplace_back(item(2147483647, "shared"));
    g.objects.emplace_back(std::move(items));
    return g;
}

TEST(NrbfWriter, WritesWhatTheReaderReadsBack) {
    const Graph written = SampleGraph();
    const auto bytes = Write(written, "Sample");
    const ReadResult read = Read(bytes);
    ASSERT_TRUE(read.graph) << read.problem;
    const Graph& g = *read.graph;
    const auto& box = std::get<ClassObject>(g.objects[g.root]);
    EXPECT_EQ("Box", box.className);
    EXPECT_EQ(Value(Null{}), box.members[2].value);
    // Objects are found by following references from the root, since the reader may list them in
    // another order than the writer was given.
    const auto& first = std::get<ClassObject>(g.objects[std::get<ObjectRef>(box.members[0].value).index]);
    EXPECT_EQ(std::get<ClassObject>(written.objects[1]).members[0].value, first.members[0].value);
    const auto& items = std::get<ArrayObject>(g.objects[std::get<ObjectRef>(box.members[1].value).index]);
    ASSERT_EQ(std::get<ArrayObject>(written.objects[3]).elements.size(), items.elements.size());
    EXPECT_EQ(box.members[0].value, items.elements.front()) << "one object behind both references";
    EXPECT_EQ(box.members[0].value, items.elements.back());
    const auto& second = std::get<ClassObject>(g.objects[std::get<ObjectRef>(items.elements[2]).index]);
    EXPECT_EQ((Value{Integer{PrimitiveType::Int32, 2147483647}}), second.members[0].value);
    EXPECT_EQ(Value(std::string("shared")), second.members[2].value);
    // Covers the single null at 1 and the start and last position of the long run, where an error
    // of one in the run's length would show.
    for (std::size_t i : {1u, 3u, 4u, 5u, 304u}) EXPECT_EQ(Value(Null{}), items.elements[i]) << i;
}

TEST(NrbfWriter, LaysOutTheGraphAsTheStandardSerialiser) {
    // The ids expected are 1 for the box, 2 for the library, 3 for the first item, 4 for the
    // array, 5 for the shared string and 6 for the second item.
    const auto bytes = Write(SampleGraph(), "Sample");
    Bytes expected;
    // A class record lists its member names, then one type byte for each, then the extra details
    // of the types that need them, then its library id. In the box, "first" and "items" each add a
    // class name and a library, while the string "title" adds nothing.
    expected.header(1)
        .rec(RecordType::BinaryLibrary).i32(2).str("Sample")
        .rec(RecordType::ClassWithMembersAndTypes).i32(1).str("Box").i32(3).str("first").str("items").str("title")
        .b(4).b(4).b(1).str("Item").i32(2).str("Item[]").i32(2).i32(2)
        .rec(RecordType::MemberReference).i32(3)
        .rec(RecordType::MemberReference).i32(4)
        .rec(RecordType::ObjectNull)
        // Item 3: the class's member types, once.
        .rec(RecordType::ClassWithMembersAndTypes).i32(3).str("Item").i32(3).str("n").str("on").str("label")
        .b(0).b(0).b(1).b(8).b(1).i32(2)
        .i32(-7).b(0).rec(RecordType::BinaryObjectString).i32(5).str("shared")
        // The array 4 of Item: references, a null, two nulls, 300 nulls, the first item again.
        .rec(RecordType::BinaryArray).i32(4).b(0).i32(1).i32(306).b(4).str("Item").i32(2)
        .rec(RecordType::MemberReference).i32(3)
        .rec(RecordType::ObjectNull)
        .rec(RecordType::MemberReference).i32(6)
        .rec(RecordType::ObjectNullMultiple).i32(302)
        .rec(RecordType::MemberReference).i32(3)
        // Item 6 reuses the member types of object 3 and the string 5.
        .rec(RecordType::ClassWithId).i32(6).i32(3)
        .i32(2147483647).b(0).rec(RecordType::MemberReference).i32(5)
        .rec(RecordType::MessageEnd);
    // Compares byte for byte, so a change in the numbering of ids or the order of records fails
    // even if the reader would still accept the result.
    EXPECT_EQ(expected.data, bytes);
}

TEST(NrbfWriter, RefusesGraphsItCannotWrite) {
    Graph outside = SampleGraph();
    // The graph has four objects, so position 99 points at nothing.
    std::get<ClassObject>(outside.objects[0]).members[0].value = ObjectRef{99};
    EXPECT_THROW(Write(outside, "L"), engine::EngineError);
    Graph clash = SampleGraph();
    // Both items are named "Item", and the second is written by reusing the first one's member
    // types. With a member missing it no longer fits them.
    std::get<ClassObject>(clash.objects[2]).members.pop_back();
    EXPECT_THROW(Write(clash, "L"), engine::EngineError);
}

// One broken message and a piece of the text that the reader's problem must contain.
struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reported;
};

// Closes the message properly, so that a case fails for the damage it is named after and not for a
// missing end. The head is taken by value, which leaves the caller's bytes as they were.
std::vector<std::uint8_t> WithTail(Bytes head) { return head.rec(RecordType::MessageEnd).data; }

// Stops just before the value of "next", so the caller supplies that record. The header always
// names root 1; passing another id leaves the root undefined.
Bytes ItemClassHead(std::int32_t id = 1) {
    Bytes b;
    b.header(1).rec(RecordType::BinaryLibrary).i32(2).str("L");
    b.rec(RecordType::ClassWithMembersAndTypes).i32(id).str("Item").i32(1).str("next").b(4).str("Item").i32(2).i32(2);
    return b;
}

TEST(NrbfReader, DamagedInputGivesNoGraph) {
    const auto example = AddressExample();
    // Some of the values, worked out: 0x63 is 99. The length bytes FF FF 03 give 127 + 127 * 128 +
    // 3 * 16384 = 65535, far more than the bytes that follow. Five bytes ending in 7F set 35 bits,
    // more than a length may have.
    std::vector<Damage> cases = {
        {"empty", {}, "truncated"},
        {"no header", WithTail(Bytes().rec(RecordType::BinaryLibrary)), "no stream header"},
        {"version 2", WithTail(Bytes().rec(RecordType::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0)), "version"},
        {"unknown record", WithTail(Bytes().header().b(0x63)), "record type 99"},
        {"method call record", WithTail(Bytes().header().b(21)), "record type 21"},
        {"string longer than the input",
         WithTail(Bytes().header().rec(RecordType::BinaryObjectString).i32(1).b(0xFF).b(0xFF).b(0x03)), "truncated"},
        {"string length past 31 bits",
         WithTail(Bytes().header().rec(RecordType::BinaryObjectString).i32(1).b(0xFF).b(0xFF).b(0xFF).b(0xFF).b(0x7F)), "31 bits"},
        {"member count huge", WithTail(Bytes().header().rec(RecordType::BinaryLibrary).i32(2).str("L")
                                           .rec(RecordType::ClassWithMembersAndTypes).i32(1).str("X").i32(0x7FFFFFFF)), "member count"},
        {"member count negative", WithTail(Bytes().header().rec(RecordType::BinaryLibrary).i32(2).str("L")
                                               .rec(RecordType::ClassWithMembersAndTypes).i32(1).str("X").i32(-1)), "member count"},
        {"array length huge", WithTail(Bytes().header().rec(RecordType::ArraySingleObject).i32(1).i32(0x40000000)), "array length"},
        {"nulls past the array's end",
         WithTail(Bytes().header().rec(RecordType::ArraySingleObject).i32(1).i32(2).rec(RecordType::ObjectNullMultiple256).b(3)),
         "past the array's end"},
        {"class of an undeclared library",
         WithTail(Bytes().header().rec(RecordType::ClassWithMembersAndTypes).i32(1).str("X").i32(0).i32(9)), "never declared"},
        {"class id without member types", WithTail(Bytes().header().rec(RecordType::ClassWithId).i32(1).i32(7)), "no member types"},
        {"reference to nothing", WithTail(ItemClassHead().rec(RecordType::MemberReference).i32(42)), "no record defines"},
        {"id used twice", WithTail(ItemClassHead().rec(RecordType::BinaryObjectString).i32(1).str("again")), "used twice"},
        {"object id zero", WithTail(Bytes().header().rec(RecordType::BinaryObjectString).i32(0).str("s")), "object id 0"},
        {"root is a string", WithTail(Bytes().header(1).rec(RecordType::BinaryObjectString).i32(1).str("s")), "root id 1"},
        {"root never defined", WithTail(ItemClassHead(5).rec(RecordType::ObjectNull)), "root id 1"},
        {"null run for a member", WithTail(ItemClassHead().rec(RecordType::ObjectNullMultiple256).b(2)), "run of nulls"},
        {"boolean byte 2", WithTail(Bytes().header().rec(RecordType::ArraySinglePrimitive).i32(1).i32(1).b(1).b(2)), "boolean"},
        {"bytes after the end", [&] { auto b = example; b.push_back(0); return b; }(), "after the end record"},
        {"no end record", std::vector<std::uint8_t>(example.begin(), example.end() - 1), "truncated"},
    };
    // Objects written inside objects, deeper than allowed.
    Bytes deep;
    deep.header();
    // Each array has a single element, and the next array takes that place, so every round goes
    // one level deeper.
    for (int i = 1; i <= 40; ++i) deep.rec(RecordType::ArraySingleObject).i32(i).i32(1);
    // There is no end record here, so the depth limit has to stop the reader before it runs out of
    // input.
    cases.push_back({"nested too deep", deep.data, "deeper than allowed"});
    // One byte over the limit and filled with zeros, which is no valid header either. The size
    // therefore has to be checked before anything is parsed.
    std::vector<std::uint8_t> big(ReadLimits{}.maxInputBytes + 1, 0);
    cases.push_back({"oversized", big, "larger than allowed"});
    // Many nulls claimed in few bytes stay within the element budget.
    Bytes nulls;
    // The run of 60,000 nulls takes only five bytes, so the size of the input does not bound the
    // memory a message asks for.
    nulls.header().rec(RecordType::ArraySingleObject).i32(1).i32(60000).rec(RecordType::ObjectNullMultiple).i32(60000);
    // The second array brings the claimed total to 120,000 but has no elements after it, so its
    // length must count as soon as it is read.
    nulls.rec(RecordType::ArraySingleObject).i32(2).i32(60000);
    cases.push_back({"more elements than allowed", WithTail(nulls), "more members and elements"});

    for (const Damage& c : cases) {
        const ReadResult result = Read(c.bytes);
        EXPECT_FALSE(result.graph) << c.name;
        // Checking the text as well as the refusal shows that the message was turned down for the
        // intended reason.
        EXPECT_NE(std::string::npos, result.problem.find(c.reported)) << c.name << ": " << result.problem;
    }
}

// Every cut of a valid message is refused, never read past or crashed on.
TEST(NrbfReader, EveryTruncationIsRefused) {
    const auto bytes = Write(SampleGraph(), "Sample");
    // Runs from an empty input to one that lacks only the last byte, the end record. The full
    // message is left out because it is valid.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const ReadResult result = Read(std::span(bytes.data(), n));
        EXPECT_FALSE(result.graph) << n;
    }
}

// A cycle is a valid message; the reader keeps it as references and leaves
// refusing it to whoever maps the graph onto records.
TEST(NrbfReader, KeepsCyclesAsReferences) {
    // The class has id 1 and its "next" refers to 1, so the object points at itself.
    const auto bytes = WithTail(ItemClassHead().rec(RecordType::MemberReference).i32(1));
    const ReadResult result = Read(bytes);
    ASSERT_TRUE(result.graph) << result.problem;
    const auto& root = std::get<ClassObject>(result.graph->objects[result.graph->root]);
    // The reference must hold the root's position in the list, translated from the id in the
    // stream.
    EXPECT_EQ(Value(ObjectRef{result.graph->root}), root.members[0].value);
}

}  // namespace
