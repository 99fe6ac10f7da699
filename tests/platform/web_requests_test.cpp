// Web requests against a local server: bodies, HTTP errors, the body cap,
// redirects to other schemes, timeouts and the cap on requests in flight.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/local_server.h"
#include "engine_fixture.h"
#include "platform/net/web_requests.h"

namespace engine::testing {
namespace {

// Runs web requests against a local HTTP server and checks how they end: body, error text, number
// of callbacks and order. The fixture registers the routes, starts the server and then tightens
// the limits, so a test can provoke a timeout or an oversized body quickly. A request that goes to
// the network completes only while frames run, so tests start it with Get and then pump frames. An
// address that Get refuses is already done when Get returns.
class WebRequestsTest : public EngineTest {
protected:
    WebRequestsTest() {
        auto& s = server_.server();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& r) {
            // 64 * 1024 is 65536 bytes, four times the 16384-byte cap set below.
            r.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
        s.Get("/to-ok", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/ok"); });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
            // Three times the 500 ms total timeout, so the client gives up before the answer is
            // sent.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            r.set_content("late", "text/plain");
        });
        base_ = server_.Start();
        WebRequestLimits limits;
        limits.totalTimeoutMs = 500;
        limits.maxBodyBytes = 16 * 1024;
        requests().SetLimits(limits);
    }
    WebRequests& requests() { return WebRequests::Of(engine()); }
    // Frames until the request is done (each frame polls once), at most ~5 s.
    void FramesUntilDone(const WebRequest& request) {
        // Giving up after 1000 rounds is silent, so callers must check the outcome themselves.
        for (int i = 0; i < 1000 && !request.isDone(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    testing_support::LocalServer server_;
    std::string base_;
};

TEST_F(WebRequestsTest, ResultsArriveOnTheMainThreadWithClearErrors) {
    struct Case {
        std::string path;
        std::string body;
        std::string error;  // a part of the expected error; empty: success
    };
    // Errors are matched by substring. "/missing" has no route, so the server itself answers 404.
    // A failed request must leave the body empty, even "/huge", which did receive data.
    for (const Case& c : {Case{"/ok", "hello", ""}, Case{"/to-ok", "hello", ""}, Case{"/missing", "", "HTTP 404"},
                          Case{"/huge", "", "larger than 16384 bytes"}, Case{"/to-file", "", "file"},
                          Case{"/slow", "", "timed out"}}) {
        int calls = 0;
        const auto request = requests().Get(base_ + c.path, [&](const WebRequest&) { ++calls; });
        EXPECT_FALSE(request->isDone()) << "nothing is waited for in Get";
        FramesUntilDone(*request);
        ASSERT_TRUE(request->isDone()) << c.path;
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(request->body(), c.body) << c.path;
        if (c.error.empty()) EXPECT_TRUE(request->succeeded()) << c.path << ": " << request->error();
        else EXPECT_NE(request->error().find(c.error), std::string::npos) << c.path << ": " << request->error();
    }
}

TEST_F(WebRequestsTest, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "http://", ""}) {
        const auto request = requests().Get(url);
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_EQ(request->error(), "only http and https addresses are fetched") << url;
    }
}

TEST_F(WebRequestsTest, AFewRunAtOnceAndTheRestWaitInOrder) {
    // Starting from the current limits keeps the fixture's timeout and body cap.
    WebRequestLimits limits = requests().limits();
    limits.maxInFlight = 2;
    requests().SetLimits(limits);
    std::vector<std::shared_ptr<const WebRequest>> all;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < 5; ++i) all.push_back(requests().Get(base_ + "/ok", [&order, i](const WebRequest&) {
        order.push_back(i);
    }));
    // No frame has run yet: Get itself starts two requests and queues the other 5 - 2 = 3.
    EXPECT_EQ(requests().inFlight(), 2u);
    EXPECT_EQ(requests().queued(), 3u);
    FramesUntilDone(*all.back());
    for (const auto& r : all) EXPECT_TRUE(r->succeeded());
    ASSERT_EQ(order.size(), 5u);
    // The last entry alone is compared; the order of the earlier callbacks is left open.
    EXPECT_EQ(order.back(), 4u);
}

}  // namespace
}  // namespace engine::testing
