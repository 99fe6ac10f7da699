// The page's web requests: the browser's fetch. Results arrive between frames
// from the browser's event loop and are delivered at the next poll, as on the
// desktop. Redirects are the browser's; the connect timeout is part of the total.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ads/service_settings.h"
#include "platform/net/web_requests.h"

namespace engine {

// One fetch from its start to its delivery. The browser's callback only stores the answer here;
// Poll later turns it into the request's result, so user callbacks run at a known point of the
// frame.
struct WebRequests::Running {
    std::shared_ptr<WebRequest> request;
    // Set while the fetch is open and null once Arrived has closed it, which tells the destructor
    // what is left to close.
    emscripten_fetch_t* fetch = nullptr;
    bool arrived = false;  // the browser has answered (or given up)
    long status = 0;
    std::string body;
    std::string failure;

    // Shared end of both callbacks; a null failureText means success. The body is copied because
    // closing the fetch frees its buffer.
    static void Arrived(emscripten_fetch_t* fetch, const char* failureText) {
        auto& running = *static_cast<Running*>(fetch->userData);
        running.arrived = true;
        running.status = fetch->status;
        // An HTTP error such as 404 also comes through onerror, but with a status. The text is
        // kept only for status 0, so that Finish can report "HTTP 404" for the other case.
        if (failureText && fetch->status == 0) running.failure = failureText;
        else if (!failureText) running.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        running.fetch = nullptr;
        emscripten_fetch_close(fetch);
    }
};


WebRequests::WebRequests(Engine& engine) : engine_(engine) {
    // The Input phase hook set up here is what makes Poll run once the browser has answered.
    const ServiceSettingsValues& settings = ServiceSettings::Of(engine_).values();
    limits_.connectTimeoutMs = static_cast<long>(settings.webConnectTimeoutSeconds * 1000);
    limits_.totalTimeoutMs = static_cast<long>(settings.webTimeoutSeconds * 1000);
    engine_.AddPhaseHook(FramePhase::Input, [this] { Poll(); });
}

WebRequests::~WebRequests() {
    for (auto& running : running_)
        if (running->fetch) emscripten_fetch_close(running->fetch);  // aborts it; no callback follows
}

void WebRequests::StartQueued() {
    // Requests start in the order they were queued, and the rest wait until Finish has freed a
    // slot.
    while (!queue_.empty() && running_.size() < limits_.maxInFlight) {
        auto running = std::make_unique<Running>();
        running->request = std::move(queue_.front());
        queue_.erase(queue_.begin());
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        // Without this flag the success callback would find no body in fetch->data.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
        // The entry's heap address stays the same when the unique_ptr moves into running_, so the
        // callback can rely on it.
        attr.userData = running.get();
        // The C interface takes plain function pointers, so these lambdas capture nothing and find
        // their entry through userData.
        attr.onsuccess = [](emscripten_fetch_t* f) { Running::Arrived(f, nullptr); };
        attr.onerror = [](emscripten_fetch_t* f) {
            Running::Arrived(f, "the browser could not fetch it (offline, refused or not allowed)");
        };
        running->fetch = emscripten_fetch(&attr, running->request->url_.c_str());
        running_.push_back(std::move(running));
    }
}

void WebRequests::Poll() {
    // Finish from a copy of the arrived ones: callbacks may start new requests.
    std::vector<Running*> arrived;
    for (auto& running : running_)
        if (running->arrived) arrived.push_back(running.get());
    // Finish erases its entry from running_, which would break a loop over running_ itself. The
    // pointers stay good because each entry is allocated on its own.
    for (Running* running : arrived) Finish(*running, 0);
    StartQueued();
}

void WebRequests::Finish(Running& running, int) {
    WebRequest& request = *running.request;
    request.status_ = running.status;
    // The size is checked once the whole body is in memory, so the limit bounds what is handed on
    // and not what is downloaded. Exactly maxBytes_ bytes still pass.
    if (running.body.size() > request.maxBytes_) {
        request.error_ = "the response is larger than " + std::to_string(request.maxBytes_) + " bytes";
    } else if (!running.failure.empty()) {
        request.error_ = running.failure;
    } else if (request.status_ >= 400 || request.status_ == 0) {
        request.error_ = "HTTP " + std::to_string(request.status_);
    } else {
        // The body moves over only on success, so a request with an error set here gets no data.
        request.body_ = std::move(running.body);
    }
    request.done_ = true;
    // The erase destroys `running` and its reference to the request; this copy carries the request
    // on to Deliver.
    auto owned = running.request;
    running_.erase(std::remove_if(running_.begin(), running_.end(), [&](const auto& r) { return r.get() == &running; }),
                   running_.end());
    Deliver(owned);
}

}  // namespace engine
