#pragma once
// Web requests (GET) on libcurl's multi interface (the browser's fetch in the
// page), polled once a frame at the start of the frame: the main thread never
// waits on the network, and every result is delivered on it (the request's
// state, then its callback).
//
// Only http and https are fetched, redirects included (a redirect to any other
// scheme fails the request). Each request has a connect and a total timeout
// and a cap on its body; at most a few run at once, the rest wait in order.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

struct WebRequestLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBodyBytes = std::size_t{4} << 20;
    std::size_t maxInFlight = 4;
};

class WebRequest {
public:
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // Empty on success; otherwise what went wrong ("HTTP 404", a timeout, a refused address, ...).
    const std::string& error() const { return error_; }
    long status() const { return status_; }  // the HTTP status, 0 when there was no answer
    const std::string& body() const { return body_; }

private:
    friend class WebRequests;
    std::string url_;
    std::size_t maxBytes_ = 0;
    bool done_ = false;
    bool tooLarge_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::function<void(const WebRequest&)> finished_;
};

class WebRequests : public EngineService {
public:
    static WebRequests& Of(Engine& engine);
    static WebRequests& Current();
    explicit WebRequests(Engine& engine);
    ~WebRequests() override;
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // Starts (or queues) a GET of `url`. An address that is not http or https
    // is refused: the request is done at once with an error. `finished` runs on
    // the main thread once it is done. `maxBytes` 0: the limits' body cap.
    std::shared_ptr<const WebRequest> Get(const std::string& url, std::function<void(const WebRequest&)> finished = {},
                                          std::size_t maxBytes = 0);

    const WebRequestLimits& limits() const { return limits_; }
    void SetLimits(const WebRequestLimits& limits) { limits_ = limits; }
    std::size_t inFlight() const { return running_.size(); }
    std::size_t queued() const { return queue_.size(); }

    // Simulated runs (headless): while requests run, each poll may wait up to
    // `ms` for the network, so a simulated second takes about a real one and
    // timeouts keep their meaning. 0 (the default, and the window): never wait.
    void SetPaceWhileBusyMs(int ms) { paceMs_ = ms; }

    // Runs the transfers that can run and delivers what finished (once a frame).
    void Poll();

private:
    struct Running;
    void StartQueued();
    void Finish(Running& running, int code);
    // Runs the callback of a finished request (its transfer's slot is gone).
    void Deliver(const std::shared_ptr<WebRequest>& request);
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user);

    Engine& engine_;
    void* multi_ = nullptr;  // CURLM
    WebRequestLimits limits_;
    int paceMs_ = 0;
    std::vector<std::shared_ptr<WebRequest>> queue_;
    std::vector<std::unique_ptr<Running>> running_;
};

// http:// or https:// followed by a host: what WebRequests fetches.
bool IsFetchableUrl(const std::string& url);

}  // namespace engine
