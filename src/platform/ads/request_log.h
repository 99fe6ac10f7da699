#pragma once
// Stands in for the ad networks, store pages and the analytics service until
// they exist: every request is recorded (tests read it, the headless dump lists
// it) and written to the log. Nothing waits for a request.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

struct ServiceRequest {
    std::string service;  // "ads", "store", "analytics"
    std::string name;     // "Show_Ads", "LogScreen", ...
    std::string detail;   // the screen title, event, ...
};

class RequestLog : public EngineService {
public:
    // The log of the running engine, made on first use.
    static RequestLog& Current();
    void Record(ServiceRequest request);
    const std::vector<ServiceRequest>& requests() const { return requests_; }

private:
    std::vector<ServiceRequest> requests_;
};

}  // namespace engine
