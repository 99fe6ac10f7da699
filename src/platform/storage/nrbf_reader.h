#pragma once
// Reads MS-NRBF bytes into an object graph. The bytes are untrusted (a save
// file anyone can edit): every length, count, id and nesting depth is checked
// against the input and the limits below, and anything the reader does not
// understand ends the read with a problem text instead of a graph. It never
// allocates more than the limits allow, whatever the bytes claim.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/storage/nrbf_records.h"

namespace engine::nrbf {

struct ReadLimits {
    std::size_t maxInputBytes = 1 << 20;
    std::size_t maxStringBytes = 1 << 16;
    std::size_t maxMembers = 256;       // per class
    std::size_t maxObjects = 1 << 16;   // classes, arrays and strings together
    std::size_t maxElements = 1 << 16;  // array elements and members together
    int maxDepth = 32;                  // objects written inside other objects
};

struct ReadResult {
    std::optional<Graph> graph;
    std::string problem;  // set when there is no graph; names the byte offset
};

// The graph of the first (and only) message in `bytes`: its root object, every
// object it lists, member references resolved (strings to their values,
// objects to ObjectRef). Library names are not kept.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace engine::nrbf
