/*
 * Forwards a string to Debug::Log and registers that as the operation Log.
 */
#include "platform/core/debug_log.h"

#include "platform/core/log.h"

namespace engine {

void DebugLog::Log(const std::string& text) { Debug::Log(text); }

void DebugLog::Bind(TypeBuilder<DebugLog>& t) { t.op<const std::string&>("Log", &DebugLog::Log); }

}  // namespace engine
