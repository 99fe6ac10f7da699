#pragma once
// The one fixed argument an authored event-list entry can carry.

#include <memory>
#include <string>
#include <variant>

#include "platform/core/asset.h"
#include "platform/core/handle.h"

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object, Component, Asset };

const char* ToString(ArgKind kind);

struct Argument {
    std::variant<std::monostate, bool, int, float, std::string, Handle<Object>, Handle<Component>,
                 std::shared_ptr<Asset>>
        value;
};

}  // namespace engine
