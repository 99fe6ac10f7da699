#pragma once
// Writes a line to the game log from an authored event list: levels mark their finished steps
// with it, and the level runner reads them back from the log.

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {

class DebugLog : public Component {
public:
    void Log(const std::string& text);

    static void Bind(TypeBuilder<DebugLog>& t);
};

}  // namespace engine
