#pragma once
// An object graph as the .NET Remoting Binary Format (MS-NRBF) carries it, and
// the format's enumerations. The writer and reader (nrbf_writer.h,
// nrbf_reader.h) turn graphs into bytes and back; game code maps its own
// records onto graphs. The rules we keep are in docs/save-file.md.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::nrbf {

// RecordTypeEnumeration values the writer or reader handles.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4,
    ObjectArray = 5, StringArray = 6, PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18,
};

// BinaryArrayTypeEnumeration: the writer only makes Single.
enum class BinaryArrayType : std::uint8_t { Single = 0, Jagged = 1, Rectangular = 2 };

// Index of an object in Graph::objects.
struct ObjectRef {
    std::size_t index = 0;
    friend bool operator==(ObjectRef, ObjectRef) = default;
};
struct Null {
    friend bool operator==(Null, Null) = default;
};

// A member's or element's value. Integers keep their declared width in `Integer`;
// the writer only makes Int32 and Boolean primitives.
struct Integer {
    PrimitiveType type = PrimitiveType::Int32;
    std::int64_t value = 0;
    friend bool operator==(const Integer&, const Integer&) = default;
};
struct Real {
    double value = 0;
    friend bool operator==(const Real&, const Real&) = default;
};
using Value = std::variant<Null, bool, Integer, Real, std::string, ObjectRef>;

// How a class declares a member: the writer needs it even when the value is null.
struct MemberType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive
    std::string className;                            // for Class ("Foo", or "Foo[]" for an array of Foo)
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

struct ClassObject {
    std::string className;
    std::vector<Member> members;
};

// A single-dimension array whose elements are objects of one class (or null).
struct ArrayObject {
    std::string elementClassName;
    std::vector<Value> elements;  // ObjectRef or Null
};

using Object = std::variant<ClassObject, ArrayObject>;

// The root is objects[root]. Strings are values, not objects: equal strings are
// written once and referred to afterwards.
struct Graph {
    std::vector<Object> objects;
    std::size_t root = 0;
};

// Helpers for building member types.
inline MemberType Int32Member() { return {BinaryType::Primitive, PrimitiveType::Int32, {}}; }
inline MemberType BooleanMember() { return {BinaryType::Primitive, PrimitiveType::Boolean, {}}; }
inline MemberType StringMember() { return {BinaryType::String, PrimitiveType::String, {}}; }
inline MemberType ClassMember(std::string name) { return {BinaryType::Class, PrimitiveType::Null, std::move(name)}; }

}  // namespace engine::nrbf
