#include "platform/net/web_requests.h"

#include <cctype>
#include <exception>

#include "platform/net/browser.h"

// What every transport shares: the address check, the queue and the delivery.
// The transfers are libcurl's on the desktop (web_requests_curl.cpp) and the
// browser's fetch in the page (web_requests_web.cpp).

namespace engine {

namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() <= prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsFetchableUrl(const std::string& url) {
    return (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) && IsOpenableUrl(url);
}

WebRequests& WebRequests::Of(Engine& engine) {
    if (auto* requests = engine.FindService<WebRequests>()) return *requests;
    return engine.AddService(std::make_unique<WebRequests>(engine));
}

WebRequests& WebRequests::Current() { return Of(Engine::Current()); }

std::shared_ptr<const WebRequest> WebRequests::Get(const std::string& url,
                                                   std::function<void(const WebRequest&)> finished,
                                                   std::size_t maxBytes) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = url;
    request->maxBytes_ = maxBytes ? maxBytes : limits_.maxBodyBytes;
    request->finished_ = std::move(finished);
    if (!IsFetchableUrl(url)) {
        // Refused at once; the result still arrives through the same path.
        request->done_ = true;
        request->error_ = "only http and https addresses are fetched";
        if (request->finished_) request->finished_(*request);
        return request;
    }
    queue_.push_back(request);
    StartQueued();
    return request;
}

void WebRequests::Deliver(const std::shared_ptr<WebRequest>& request) {
    if (!request->finished_) return;
    try {
        request->finished_(*request);
    } catch (const std::exception& e) {
        engine_.log().Error("web request callback failed: " + std::string(e.what()));
    }
}

}  // namespace engine
