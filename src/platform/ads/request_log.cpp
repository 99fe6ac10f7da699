/*
 * Keeps the running engine's list of service requests and logs each one as it is added.
 */
#include "platform/ads/request_log.h"

#include <memory>

namespace engine {

RequestLog& RequestLog::Current() {
    Engine& engine = Engine::Current();
    if (auto* log = engine.FindService<RequestLog>()) return *log;
    return engine.AddService(std::make_unique<RequestLog>());
}

void RequestLog::Record(ServiceRequest request) {
    // Built before the move below empties the request; without a detail the colon is dropped.
    Engine::Current().log().Plain("[" + request.service + "] " + request.name +
                                  (request.detail.empty() ? "" : ": " + request.detail));
    requests_.push_back(std::move(request));
}

}  // namespace engine
