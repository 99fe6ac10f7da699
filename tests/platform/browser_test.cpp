/*
 * Checks which addresses may be opened and how query values are escaped, then follows OpenURL
 * through its two modes. In record mode an accepted address goes to the engine's RequestLog and a
 * refused one becomes an error in the captured log. In launch mode a script placed first on the
 * PATH takes the opener's place and leaves its arguments in a file for the test to read. OpenURL
 * is static and takes no engine, so each fixture creates one before calling it.
 */
#include "platform/net/browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../support/processes.h"
#include "platform/ads/request_log.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(BrowserUrl, OnlyWebAndStoreAddressesAreOpenable) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://gearmonger.example/privacy", true},
        {"HTTP://gearmonger.example/", true},
        {"amzn://apps/android?p=org.example.game", true},
        {"https://x.example/?q=a;b$(c)'d'", true},  // no shell ever sees it
        {"https://", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"-https://x.example", false},
        {"https://x.example/a b", false},
        {"https://x.example/\n--new-window", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
    // The prefix alone makes this 18 characters longer than the limit.
    EXPECT_FALSE(IsOpenableUrl("https://x.example/" + std::string(kMaxUrlLength, 'a')));
}

TEST(BrowserUrl, QueryValuesAreEscaped) {
    EXPECT_EQ(EscapeQueryValue("a-b_c.d~e"), "a-b_c.d~e");
    // Escaping works on UTF-8 bytes, so é becomes two escapes, and a space becomes %20 rather than
    // a plus.
    EXPECT_EQ(EscapeQueryValue("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(UrlWithQuery("https://play.example/store/apps/details", {{"id", "org.example.game"}}),
              "https://play.example/store/apps/details?id=org.example.game");
    // An address that already has a question mark is continued with &. Names are escaped like
    // values: "q r" becomes q%20r.
    EXPECT_EQ(UrlWithQuery("amzn://apps/android?x=1", {{"p", "a&b"}, {"q r", "#"}}),
              "amzn://apps/android?x=1&p=a%26b&q%20r=%23");
}

class BrowserTest : public ::testing::Test {
protected:
    BrowserTest() {
        log_ = std::make_shared<CaptureSink>();
        engine_ = std::make_unique<Engine>(EngineConfig{{}, {}, 1, {log_}});
    }
    // Without a RequestLog service the list is empty, the same as when nothing was recorded.
    std::vector<std::string> Recorded() const {
        std::vector<std::string> out;
        if (auto* r = engine_->FindService<RequestLog>())
            for (const auto& request : r->requests()) out.push_back(request.service + " " + request.name + " " + request.detail);
        return out;
    }
    bool HasError(const std::string& part) const {
        for (const auto& l : log_->Lines())
            if (l.level == LogLevel::Error && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<CaptureSink> log_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(BrowserTest, RecordsByDefaultAndRefusesOtherAddresses) {
    EXPECT_EQ(Browser::Of(*engine_).mode(), Browser::Mode::Record);
    EXPECT_TRUE(Browser::OpenURL("https://gearmonger.example/privacy"));
    EXPECT_FALSE(Browser::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Browser::OpenURL("https://x.example/\x01"));
    // The whole list is compared, which also shows that the two refused addresses left no record.
    EXPECT_EQ(Recorded(), std::vector<std::string>{"browser OpenURL https://gearmonger.example/privacy"});
    EXPECT_TRUE(HasError("refused to open 'file:///etc/passwd'"));
    EXPECT_TRUE(HasError("refused to open 'https://x.example/?'")) << "control bytes are not written to the log";
}

// A stand-in xdg-open on the PATH writes down the arguments it was started with.
class BrowserLaunchTest : public BrowserTest {
protected:
    BrowserLaunchTest() {
        dir_ = fs::temp_directory_path() / ("gm-browser-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path opener = dir_ / "xdg-open";
        // Writes the argument count and then each argument, all ended by a bar. The text goes to
        // args.tmp first and is renamed when complete, so whoever sees args never reads half of
        // it.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << (dir_ / "args.tmp").string()
                              << "\"\nmv \"" << (dir_ / "args.tmp").string() << "\" \"" << (dir_ / "args").string()
                              << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        oldPath_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
        Browser::Of(*engine_).SetMode(Browser::Mode::Launch);
    }
    void SetUp() override { GM_SKIP_WITHOUT_PROCESSES(); }
    ~BrowserLaunchTest() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // What the stand-in received, once it has run (it runs on its own, detached).
    std::string Arguments() const {
        // Waits up to 5 seconds, 500 times 10 ms. If the file never comes, the result is empty and
        // the caller's comparison fails.
        for (int i = 0; i < 500 && !fs::exists(dir_ / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir_ / "args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(BrowserLaunchTest, StartsTheOpenerWithTheAddressAsItsOneArgument) {
    const std::string url = "https://x.example/?q=a;touch%20pwned&r=$(id)";
    EXPECT_TRUE(Browser::OpenURL(url));
    // The leading 1 is the argument count: the address arrived whole, with its semicolon, $( and
    // %20 untouched.
    EXPECT_EQ(Arguments(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_TRUE(Recorded().empty()) << "launched, not recorded";
}

TEST_F(BrowserLaunchTest, AMissingOpenerIsAnError) {
    ::setenv("PATH", (dir_ / "nothing-here").c_str(), 1);
    // The PATH now names just one folder, which does not exist, so the script made by the fixture
    // is out of reach too.
    EXPECT_FALSE(Browser::OpenURL("https://gearmonger.example/"));
    EXPECT_TRUE(HasError("xdg-open was not found"));
}

}  // namespace
}  // namespace engine
