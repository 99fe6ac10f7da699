// The cross-promotion page: which app it shows, the descriptor's version
// rules, replacing the cache and deleting its icons, and a click.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "ads_analytics/bundle_id_list.h"
#include "app/register_types.h"
#include "cross_promotion/doyu1.h"
#include "cross_promotion/more_apps_handler.h"
#include "cross_promotion/more_apps_scroll_controller.h"
#include "platform/ads/request_log.h"
#include "platform/ads/service_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "progress/progress_keys.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Builds the descriptor JSON that drives the tests: each id becomes an app titled "Title of " plus
// the id, with an empty icon address. A test either writes such text as the cache before the page
// starts or passes it to updateMoreAppsPage in place of a download. The page's work runs in
// coroutines, so frames must pass before its results can be read from the list items, the cache
// file or the captured log. The page shares the BundleIdList instance with the tests, which holds
// the ids already shown and so affects the next choice.
std::string Descriptor(int version, std::vector<std::string> ids) {
    std::string apps;
    for (const auto& id : ids)
        apps += (apps.empty() ? "" : ",") + std::string(R"({"AppTitle": "Title of )") + id + R"(", "IconUrl": "", "Id": ")" +
                id + R"("})";
    return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Android": [)" + apps + "]}";
}

class MoreAppsTest : public ::testing::Test {
protected:
    MoreAppsTest() {
        app::RegisterGameTypes();
        // The process id and the test's name keep tests that run side by side out of each other's
        // cache and icon files.
        data_ = fs::temp_directory_path() / ("gm-more-apps-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        fs::create_directories(data_);
        log_ = std::make_shared<CaptureSink>();
        EngineConfig config;
        config.dataDir = data_;
        config.seed = 1;
        config.logSinks = {log_};
        engine_ = std::make_unique<Engine>(std::move(config));
        scene_ = &engine_->world().CreateScene("Menu");
        // The list must exist before a page is started, since the tests reach it through
        // BundleIdList::instance().
        Make("Lists").AddComponent<BundleIdList>();
    }
    ~MoreAppsTest() override {
        // The engine goes first, so its data directory is not removed while it is still running.
        engine_.reset();
        fs::remove_all(data_);
    }

    Object& Make(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object* made = parent ? &Object::Create(name, parent->transform())
                              : &engine_->world().AddRoot(*scene_, std::make_unique<Object>(name));
        made->SetActive(active);
        return *made;
    }
    // The page with its list view and item template, not started yet.
    MoreAppsHandler& Page() {
        // The page stays inactive while it is put together, so the view has its template and list
        // before anything on the page starts. SetActive(true) must therefore remain the last step.
        Object& page = Make("Page", nullptr, false);
        Object& item = Make("Item", &page, false);
        item.AddComponent<RectTransform>();
        item.AddComponent<Button>();
        Make("Icon", &item).AddComponent<Image>();
        Make("Name", &item).AddComponent<Text>();
        list_ = &Make("List", &page);
        auto& view = page.AddComponent<MoreAppsScrollController>();
        view.itemTemplate = &item;
        view.list = list_;
        auto& handler = page.AddComponent<MoreAppsHandler>();
        page.SetActive(true);
        return handler;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(1.0f / 60.0f);
    }
    // The names on the list's live items.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list_->transform().childCount(); ++i) {
            Object& item = list_->transform().GetChild(i).gameObject();
            // Items that were switched off may still be children of the list, so they are skipped.
            // The template is never met here because it hangs under the page, not under the list.
            if (!item.activeSelf()) continue;
            names.push_back(item.transform().Find("Name")->gameObject().GetComponent<Text>()->text);
        }
        return names;
    }
    void WriteCache(const std::string& text) { std::ofstream(data_ / "Brightvale_MoreApps.json") << text; }
    // A missing file reads as an empty string, so tests that care about the difference check
    // fs::exists.
    std::string ReadCache() const {
        std::ifstream in(data_ / "Brightvale_MoreApps.json");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Logged(const std::string& text) const { return log_->Contains(text); }

    fs::path data_;
    std::shared_ptr<CaptureSink> log_;
    std::unique_ptr<Engine> engine_;
    Scene* scene_ = nullptr;
    Object* list_ = nullptr;
};

TEST_F(MoreAppsTest, InstalledAndShownAppsAreSkippedWhereverTheRandomStartFalls) {
    // With two of the three apps installed, com.c is the only one that may be shown, whichever app
    // the random search starts from.
    ServiceSettings::Of(*engine_).values().installedApps = {"com.a", "com.b"};
    WriteCache(Descriptor(1, {"com.a", "com.b", "com.c"}));
    MoreAppsHandler& page = Page();
    Frames(2);
    std::set<std::string> starts;  // the random first candidates seen, "up =>" lines
    // Repeats until each of the three apps has been the first candidate, with 60 runs as the
    // limit. The set drops repeated lines, as the log keeps those of earlier runs.
    for (int run = 0; run < 60 && starts.size() < 3; ++run) {
        // Both lists are emptied before each run; otherwise com.c, recorded by the run before,
        // would count as already shown and leave nothing to choose.
        BundleIdList::instance()->urls.clear();
        BundleIdList::instance()->onlyOnDisplay.clear();
        page.StartCoroutine(page.updateUI(false));
        Frames(2);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Title of com.c"}) << "run " << run;
        for (const auto& line : log_->Texts(LogLevel::Plain))
            if (line.rfind("up =>", 0) == 0) starts.insert(line);
    }
    EXPECT_EQ(starts.size(), 3u);
    EXPECT_TRUE(Logged("MoreAppsPage: Failded to load image")) << "an item without an icon still shows";
}

TEST_F(MoreAppsTest, VersionRulesReplaceTheCacheAndDeleteItsIcons) {
    WriteCache(Descriptor(3, {"com.a", "com.b", "com.c"}));
    for (int i : {0, 1, 2, 5}) std::ofstream(data_ / ("MoreAppIcon_" + std::to_string(i) + ".png")) << "icon";
    MoreAppsHandler& page = Page();
    page.logOn = true;
    Frames(2);

    const std::string old = ReadCache();
    // Version 0 against the cached 3 is refused, and neither the cache nor the icons may change.
    page.StartCoroutine(page.updateMoreAppsPage(Descriptor(0, {"com.x"})));
    Frames(2);
    EXPECT_TRUE(Logged("MoreAppsPage: Downloaded version is not new."));
    EXPECT_EQ(ReadCache(), old);
    EXPECT_TRUE(fs::exists(data_ / "MoreAppIcon_0.png"));

    const std::string replacement = Descriptor(1, {"com.x", "com.y"});
    // Version 1 is accepted although the cache holds 3, so acceptance does not depend on the
    // number being higher than the cached one.
    page.StartCoroutine(page.updateMoreAppsPage(replacement));
    Frames(2);
    EXPECT_EQ(ReadCache(), replacement);
    // The old list had three apps and the new one has two. Icons 0 and 1 go, while icon 2 stays
    // along with 5, an index that neither list reaches.
    for (int i : {0, 1}) EXPECT_FALSE(fs::exists(data_ / ("MoreAppIcon_" + std::to_string(i) + ".png"))) << i;
    for (int i : {2, 5}) EXPECT_TRUE(fs::exists(data_ / ("MoreAppIcon_" + std::to_string(i) + ".png"))) << i;
    ASSERT_TRUE(page.currentDescriptor());
    EXPECT_EQ(page.currentDescriptor()->AppsCount, 2);
    // The descriptor holds two apps, but the page puts up a single item at a time.
    EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(MoreAppsTest, FirstDescriptorIsWrittenAndBadOnesLeaveThePageAsItWas) {
    MoreAppsHandler& page = Page();
    page.logOn = true;
    Frames(2);
    // The three cases are text that is no JSON at all, a version given as a string, and a title
    // given as a number. Well-formed JSON with a wrong type must fail just like broken text.
    for (const char* bad : {"not json", R"({"Version": "1", "AppsList-Android": []})",
                            R"({"Version": 1, "AppsList-Android": [{"AppTitle": 3, "IconUrl": "", "Id": "x"}]})"}) {
        page.StartCoroutine(page.updateMoreAppsPage(bad));
        Frames(1);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(),
                        {"MoreAppsPage: Json parse error", "MoreAppsPage: Error parsing downloaded descriptor file"});
    // Compares the whole error log in order, two lines for each bad descriptor, so any further
    // error since the engine started fails the test too.
    EXPECT_EQ(log_->Texts(LogLevel::Error), expected);
    EXPECT_FALSE(fs::exists(data_ / "Brightvale_MoreApps.json"));

    // Version 0 is refused when a cache exists, as the previous test shows; here there is none, so
    // it is accepted and written.
    const std::string first = Descriptor(0, {"com.a"});
    page.StartCoroutine(page.updateMoreAppsPage(first));
    Frames(2);
    EXPECT_TRUE(Logged("MoreAppsPage: First time file load"));
    EXPECT_EQ(ReadCache(), first) << "a first descriptor is taken whatever its version";
    EXPECT_TRUE(page.isAlreadyUpdated);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Title of com.a"});
}

TEST_F(MoreAppsTest, ClickOpensTheStorePageAndShowsAnotherApp) {
    WriteCache(Descriptor(1, {"com.a", "com.b"}));
    Page();
    Frames(2);
    ASSERT_EQ(Shown().size(), 1u);
    const std::string first = Shown()[0];
    // The last child is taken to be the live item that Shown returned.
    Object& item = list_->transform().GetChild(list_->transform().childCount() - 1).gameObject();
    item.GetComponent<Button>()->Click();
    Frames(2);
    // Cuts the title back to the id, "Title of com.a" to "com.a", because which of the two apps
    // comes first is random.
    const std::string clicked = first.substr(std::string("Title of ").size());
    const auto& requests = engine_->FindService<RequestLog>()->requests();
    ASSERT_FALSE(requests.empty());
    bool opened = false;
    // Every request is looked at, so the browser entry may stand anywhere in the log.
    for (const auto& r : requests)
        opened |= r.service == "browser" && r.detail == "https://play.google.com/store/apps/details?id=" + clicked;
    EXPECT_TRUE(opened);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0], first);
    // The two lists part here: after the click the app is no longer on display but stays in urls,
    // which keeps it from being picked again at once.
    EXPECT_FALSE(BundleIdList::Contains(BundleIdList::instance()->onlyOnDisplay, clicked));
    EXPECT_TRUE(BundleIdList::Contains(BundleIdList::instance()->urls, clicked));
}

TEST_F(MoreAppsTest, FamilyModeRemovesThePage) {
    // The flag is set before the component is added, so it is in place whenever DOYU1 reads it.
    // One frame later the whole page object must be gone, not merely hidden.
    PlayerPrefs::SetInt(progress::kIsFamily, 1);
    Make("Page").AddComponent<DOYU1>();
    Frames(1);
    EXPECT_EQ(engine_->world().Find("Page"), nullptr);
}

}  // namespace
