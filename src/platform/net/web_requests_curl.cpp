/*
 * Runs queued web requests on one libcurl multi handle, driven from the frame loop and not from a
 * thread of its own. StartQueued moves requests from the queue into running slots up to the
 * in-flight limit, and libcurl hands body bytes to Write while Poll performs the transfers. Poll
 * then passes each completed transfer to Finish, which records the outcome, frees the slot and
 * delivers the request. Each easy handle belongs to one Running entry and has to leave the multi
 * handle before it is cleaned up.
 */
#include "platform/net/web_requests.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <mutex>

#include "platform/ads/service_settings.h"

namespace engine {

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

struct WebRequests::Running {
    // Shared ownership keeps the request, which libcurl holds as a raw pointer for Write, alive as
    // long as the transfer.
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    // libcurl writes into this buffer during the transfer, so it must live as long as the easy
    // handle; entries sit behind unique_ptr so that growth of running_ does not move it.
    char errorText[CURL_ERROR_SIZE] = {};
};

WebRequests::WebRequests(Engine& engine) : engine_(engine) {
    static std::once_flag global;
    // curl_global_init is process-wide, so a second WebRequests must not repeat it.
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    const ServiceSettingsValues& settings = ServiceSettings::Of(engine_).values();
    // The settings are in seconds and libcurl takes milliseconds as a long: 10 becomes 10000.
    limits_.connectTimeoutMs = static_cast<long>(settings.webConnectTimeoutSeconds * 1000);
    limits_.totalTimeoutMs = static_cast<long>(settings.webTimeoutSeconds * 1000);
    engine_.AddPhaseHook(FramePhase::Input, [this] { Poll(); });
}

WebRequests::~WebRequests() {
    for (auto& running : running_) {
        curl_multi_remove_handle(Multi(multi_), running->easy);
        curl_easy_cleanup(running->easy);
    }
    curl_multi_cleanup(Multi(multi_));
}

std::size_t WebRequests::Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    const std::size_t bytes = size * count;
    // The limit is inclusive: with maxBytes_ 1000 and 900 bytes held, a chunk of 100 is kept and
    // one of 101 is refused whole.
    if (request.body_.size() + bytes > request.maxBytes_) {
        request.tooLarge_ = true;
        return 0;  // ends the transfer with a write error
    }
    request.body_.append(data, bytes);
    return bytes;
}

void WebRequests::StartQueued() {
    while (!queue_.empty() && running_.size() < limits_.maxInFlight) {
        auto running = std::make_unique<Running>();
        running->request = std::move(queue_.front());
        queue_.erase(queue_.begin());
        CURL* easy = curl_easy_init();
        running->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, running->request->url_.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same two schemes, so a server cannot send the transfer on to
        // another kind of URL such as file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        // This stops a response whose announced size is too large; Write still counts the bytes
        // for one that announces none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(running->request->maxBytes_));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequests::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, running->request.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running->errorText);
        // Poll gets back from a bare easy handle to its Running entry through this pointer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, running.get());
        curl_multi_add_handle(Multi(multi_), easy);
        running_.push_back(std::move(running));
    }
}

void WebRequests::Poll() {
    if (running_.empty()) return;
    if (paceMs_ > 0) curl_multi_poll(Multi(multi_), nullptr, 0, paceMs_, nullptr);
    int stillRunning = 0;
    curl_multi_perform(Multi(multi_), &stillRunning);
    int left = 0;
    // The result is read out of the message before Finish runs, because removing the handle there
    // invalidates the message.
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Running* running = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &running);
        if (running) Finish(*running, message->data.result);
    }
    StartQueued();
}

void WebRequests::Finish(Running& running, int curlCode) {
    WebRequest& request = *running.request;
    curl_easy_getinfo(running.easy, CURLINFO_RESPONSE_CODE, &request.status_);
    const auto code = static_cast<CURLcode>(curlCode);
    // Size comes first: a refusal by Write reaches here as a plain write error, which would hide
    // the real reason.
    if (request.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        request.error_ = "the response is larger than " + std::to_string(request.maxBytes_) + " bytes";
    } else if (code != CURLE_OK) {
        request.error_ = running.errorText[0] ? running.errorText : curl_easy_strerror(code);
    } else if (request.status_ >= 400) {
        request.error_ = "HTTP " + std::to_string(request.status_);
    }
    // A failed request keeps no partial data, and the page sent along with a 404 is dropped too.
    if (!request.error_.empty()) request.body_.clear();
    request.done_ = true;
    curl_multi_remove_handle(Multi(multi_), running.easy);
    curl_easy_cleanup(running.easy);
    // Keep the request alive through its callback; the slot goes first.
    auto owned = running.request;
    // This destroys `running`, so nothing below may touch it.
    running_.erase(std::remove_if(running_.begin(), running_.end(), [&](const auto& r) { return r.get() == &running; }),
                   running_.end());
    Deliver(owned);
}

}  // namespace engine
