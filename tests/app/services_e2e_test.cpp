// The game against a local web server: screen views arrive with their fields,
// and the cross-promotion page shows the served app and icon, keeps working
// from its cache when the server is gone, and survives every kind of bad answer.

#include <chrono>
#include <thread>

#include "../support/local_server.h"
#include "game_process.h"

namespace {

using namespace game_process;

// A 1 x 1 PNG.
const std::string kIcon(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00"
    "\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8\xcf\x50\x0f\x00\x03\x86\x01\x80\x5a\x34"
    "\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    70);

// Dump path of the page's app entry. ShownTitle appends "/Name" and looks in the texts, IconShown
// appends "/Icon" and looks among the active objects.
constexpr const char* kItem = "Canvas/More Apps/List/Item(Clone)";

// Points the game at a local server and reads back what the cross-promotion page shows. A test
// registers its handlers, calls Start() for the base address, passes that to Settings() and only
// then runs the game, which takes its addresses from services.json. GoogleTest builds a new
// fixture for each test, so handlers never carry over from one test to the next.
class ServicesTest : public GameProcessTest {
protected:
    // services.json pointing the game at the server; `extra` adds fields.
    void Settings(const std::string& base, const std::string& descriptorPath, const std::string& extra = "") {
        // The JSON is joined from plain strings without escaping, so `extra` has to bring its own
        // leading comma, as in `, "key": 1`. The one-second timeout is what the /slow answer of
        // 2.5 seconds overruns.
        Write("data/services.json", R"({"analyticsEndpoint": ")" + base + R"(", "moreAppsUrl": ")" + base +
                                        descriptorPath + R"(", "webTimeoutSeconds": 1)" + extra + "}");
    }
    // The icon address is made absolute by putting `base` in front of `iconPath`, so `iconPath`
    // must start with a slash.
    std::string Descriptor(const std::string& base, const std::string& iconPath, int version = 1) {
        return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Android": [{"AppTitle": "Circuit Fixer", "IconUrl": ")" +
               base + iconPath + R"(", "Id": "com.brightvale.circuit"}]})";
    }
    Outcome Menu(double seconds = 3) { return RunGame(Common() + " --scene MainMenu --seconds " + std::to_string(seconds)); }
    // Gives an empty string when the entry has no text in the dump. The lookup goes through find()
    // because operator[] on a const json must not be given a missing key.
    std::string ShownTitle(const json& dump) const {
        const auto& texts = dump["texts"];
        const auto it = texts.find(std::string(kItem) + "/Name");
        return it == texts.end() ? "" : it->get<std::string>();
    }
    bool IconShown(const json& dump) const { return Contains(dump["active_objects"], std::string(kItem) + "/Icon"); }

    testing_support::LocalServer server_;
};

TEST_F(ServicesTest, ScreenViewsArriveWithTheirFields) {
    server_.server().Get("/collect", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
    const std::string base = server_.Start();
    Settings(base, "/none");
    const Outcome run = RunGame(Common() + " --seconds 12");  // the splash hands over to the menu
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> views;
    // Keeps only requests to the analytics endpoint; one for the descriptor path /none would be
    // left out here.
    for (const auto& target : server_.Targets())
        if (target.rfind("/collect?", 0) == 0) views.push_back(target);
    // Stops the test here when nothing arrived, since front() on an empty vector is undefined.
    ASSERT_FALSE(views.empty()) << run.output;
    const std::string& view = views.front();
    // rfind with position 0 matches only at the start, so this is a prefix test. The prefix ends
    // at "sr=" and the first field below ends at "cid=", which leaves both of those values open.
    EXPECT_EQ(view.rfind("/collect?v=1&ul=en-us&t=appview&sr=", 0), 0u) << view;
    for (const char* field : {"&an=1&a=448166238&tid=UA-000000000-00&aid=1&cid=", "&_u=.sB&av=1.0.0&_v=ma1b3&",
                              "&cd=In%20Main%20Menu&qt=2500&z=185"})
        EXPECT_NE(view.find(field), std::string::npos) << field << " in " << view;
}

TEST_F(ServicesTest, PageShowsTheServedAppAndKeepsItsCacheWhenTheServerIsGone) {
    // The handler is registered before the server starts, so it asks for Base() only when a
    // request comes in.
    server_.server().Get("/apps.json", [this](const httplib::Request&, httplib::Response& r) {
        r.set_content(Descriptor(server_.Base(), "/icon.png"), "application/json");
    });
    server_.server().Get("/icon.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(kIcon, "image/png"); });
    const std::string base = server_.Start();
    Settings(base, "/apps.json");
    Outcome run = Menu();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json dump = ReadDump();
    EXPECT_EQ(ShownTitle(dump), "Circuit Fixer") << run.output;
    EXPECT_TRUE(IconShown(dump));
    EXPECT_TRUE(fs::exists(dir_ / "data" / "Brightvale_MoreApps.json"));
    EXPECT_TRUE(fs::exists(dir_ / "data" / "MoreAppIcon_0.png"));
    EXPECT_NE(run.output.find("MoreAppsPage: First time file load"), std::string::npos);

    // The second run keeps the same data directory and services.json, so the address no longer
    // answers while the files stored by the first run are still there.
    server_.Stop();
    run = Menu();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = ReadDump();
    EXPECT_NE(run.output.find("error: MoreAppsPage: WWW error: "), std::string::npos) << run.output;
    EXPECT_EQ(ShownTitle(dump), "Circuit Fixer") << "from the cache";
    EXPECT_TRUE(IconShown(dump)) << "the cached icon";
}

struct BadAnswer {
    const char* name;
    const char* path;          // what the descriptor address points at
    const char* expectedLine;  // a line of the game's output
    const char* shown = "";    // the title the page shows afterwards (its authored app when nothing came)
};

// Each case runs with its own fixture and server. Every route is registered each time, and the
// case's `path` decides which one the game asks for.
class BadAnswerTest : public ServicesTest, public ::testing::WithParamInterface<BadAnswer> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadAnswer's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const BadAnswer& c, std::ostream* out) { *out << c.name; }

TEST_P(BadAnswerTest, PageSurvivesWithAClearLine) {
    const BadAnswer& c = GetParam();
    auto& s = server_.server();
    // Cut off in the middle of a key, so the body cannot parse.
    s.Get("/malformed", [](const httplib::Request&, httplib::Response& r) { r.set_content("{\"Version\": 1, \"AppsList-And", "application/json"); });
    // 1 << 20 is 1048576 bytes, four times the 262144 that the expected line names as the limit.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(1 << 20, ' '), "application/json"); });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        r.set_content("{}", "application/json");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
    // The descriptor itself is valid and only its icon is bad, so the served title still appears,
    // but without an icon.
    s.Get("/text-icon", [this](const httplib::Request&, httplib::Response& r) {
        r.set_content(Descriptor(server_.Base(), "/not-an-image"), "application/json");
    });
    s.Get("/not-an-image", [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>hello</html>", "text/html"); });
    const std::string base = server_.Start();
    Settings(base, c.path);
    const Outcome run = Menu(5);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.expectedLine), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("MoreAppIcon"), std::string::npos) << "nothing bad is cached";
    EXPECT_FALSE(fs::exists(dir_ / "data" / "MoreAppIcon_0.png"));
    const json dump = ReadDump();
    EXPECT_EQ(ShownTitle(dump), c.shown);
    // Compares two booleans: the icon must show in the cases that keep the authored title and must
    // be absent when the served title replaced it.
    EXPECT_EQ(IconShown(dump), std::string(c.shown) == "Brightvale Garage") << "only the authored app has an icon";
}

// No handler serves /missing, so the server answers 404 by itself. The last argument names each
// test after its case, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    CrossPromotion, BadAnswerTest,
    ::testing::Values(BadAnswer{"Malformed", "/malformed", "error: MoreAppsPage: Json parse error", "Brightvale Garage"},
                      BadAnswer{"HugeBody", "/huge", "error: MoreAppsPage: WWW error: the response is larger than 262144 bytes", "Brightvale Garage"},
                      BadAnswer{"SlowServer", "/slow", "error: MoreAppsPage: WWW error: Operation timed out", "Brightvale Garage"},
                      BadAnswer{"NotFound", "/missing", "error: MoreAppsPage: WWW error: HTTP 404", "Brightvale Garage"},
                      BadAnswer{"RedirectToAFile", "/to-file", "error: MoreAppsPage: WWW error: Protocol \"file\" not supported", "Brightvale Garage"},
                      BadAnswer{"IconNotAnImage", "/text-icon",
                                "warning: MoreAppsPage: icon 0: not a picture stb_image can read", "Circuit Fixer"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// Runs one script twice and stops it at different moments. The tap on Play comes at 10 seconds: at
// 11 the ad is up and the menu is still the only scene, at 17 the ad is gone and the next scene
// has loaded. The script has no further input, so the ad must close by itself.
TEST_F(ServicesTest, InterstitialCoversThePlayAndClosesWithoutAPlayer) {
    const std::string script = Write("play.txt", "at 10 tap @Canvas/Menu/Play\n").string();
    // Leaves out --seconds, which each run adds for itself.
    const std::string common = Common() + " --ad facebook.interstitial=loaded --set-int login=1 --set-int Language=1 "
                                          "--set-string name=Ada --script " + script;
    Outcome run = RunGame(common + " --seconds 11");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json dump = ReadDump();
    EXPECT_EQ(dump["texts"]["Ad Overlay/Covering Ad/Title"], "Audience Network interstitial");
    EXPECT_EQ(dump["scenes"], json::array({"MainMenu"})) << "game time stands still under the ad";

    run = RunGame(common + " --seconds 17");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = ReadDump();
    EXPECT_FALSE(Contains(dump["active_objects"], "Ad Overlay/Covering Ad"));
    EXPECT_EQ(dump["scenes"], json::array({"LevelSelection"}));
    EXPECT_NE(run.output.find("[ad-network] facebook interstitial: closed"), std::string::npos);
}

}  // namespace
