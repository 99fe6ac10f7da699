#pragma once
// Writes an object graph as MS-NRBF bytes, laid out as a standard .NET binary
// serialiser lays out the same graph: the stream header (root id 1), one
// library record, then the objects breadth first from the root, each class's
// member types written with its first object and referred to by id afterwards,
// class-typed members and array elements as references to objects written
// later, strings inline at their first use and by reference after, and the
// end record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/nrbf_records.h"

namespace engine::nrbf {

// Throws EngineError for a graph that cannot be written (a reference outside
// the graph, a root that is not a class, two layouts under one class name).
std::vector<std::uint8_t> Write(const Graph& graph, const std::string& libraryName);

}  // namespace engine::nrbf
