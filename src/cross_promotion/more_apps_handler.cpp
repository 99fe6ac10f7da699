/*
 * Start fills the page from the cached descriptor or, without a cache file, from the authored
 * apps, and then asks for a download in either case. A usable reply goes through
 * updateMoreAppsPage, which stores the text, replaces _currentDesc and runs updateUI. That picks
 * one app, fetches its icon into the cache file of its index and puts a single item in the list;
 * the item's click action runs updateUI again for the next app. Apps already picked are remembered
 * in the lists of BundleIdList, and runner.result carries the outcome of an icon download back to
 * updateUI.
 */
#include "cross_promotion/more_apps_handler.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "ads_analytics/bundle_id_list.h"
#include "ads_analytics/store_links.h"
#include "cross_promotion/item_loader.h"
#include "cross_promotion/more_apps_scroll_controller.h"
#include "cross_promotion/store_analytics.h"
#include "platform/ads/service_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/net/browser.h"
#include "platform/net/web_requests.h"
#include "platform/render/bitmap.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {

constexpr std::size_t kMaxDescriptorBytes = 256 * 1024;
constexpr std::size_t kMaxIconBytes = 1024 * 1024;
constexpr int kMaxIconSide = 1024;

// Nothing when the file cannot be opened; an empty file gives an empty string, which later fails
// as JSON.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // A failed open also leaves the stream in a failed state, so this one test covers opening and
    // writing.
    return static_cast<bool>(out);
}

// The condition holds only a plain pointer: g++ 12 destroys a co_await
// temporary twice, which would release a captured shared pointer twice.
WaitUntil UntilDone(const WebRequest& request) {
    // The request is only borrowed: the waiting routine has to keep it alive, which both callers
    // do with a local shared across the co_await.
    return WaitUntil([r = &request] { return r->isDone(); });
}

bool Listed(const std::vector<std::string>* list, const std::string& id) {
    // A null list contains nothing, so the page also works without a BundleIdList.
    return list && BundleIdList::Contains(*list, id);
}

}  // namespace

Handle<MoreAppsHandler>& MoreAppsHandler::instance() {
    static Handle<MoreAppsHandler> slot;
    return slot;
}

bool& MoreAppsHandler::_updatesChecked() {
    static bool checked = false;
    return checked;
}

std::filesystem::path MoreAppsHandler::DescriptorCachePath() {
    const std::string folder = Application::persistentDataPath();
    // An empty path means there is no data folder. It does not exist as a file, so callers treat
    // it as having no cache.
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kDescriptorFile;
}

// The index is the app's position in the descriptor, so the same file name can stand for another
// app once the list changes.
std::filesystem::path MoreAppsHandler::IconCachePath(int index) {
    const std::string folder = Application::persistentDataPath();
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / ("MoreAppIcon_" + std::to_string(index) + ".png");
}

void MoreAppsHandler::Start() {
    // The page shows what it has (the cache, else its authored apps) before any download.
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing. The choice between cache and
    // authored apps rests on the file being there, not on its text being valid.
    if (std::filesystem::exists(DescriptorCachePath(), ec)) {
        loadConfig();
        if (_currentDesc) StartCoroutine(updateUI(false));
    } else if (gameObject().GetComponent<ItemLoader>()) {
        loadStaticItems();
    }
    checkForUpdates();
    if (logOn) Debug::Log("MoreAppsPage: data path: " + DescriptorCachePath().string());
}

void MoreAppsHandler::checkForUpdates() {
    _updatesChecked() = true;
    const std::string url = configFileUrl.empty() ? ServiceSettings::Current().values().moreAppsUrl : configFileUrl;
    if (url.empty()) {
        if (logOn) Debug::Log("MoreAppsPage: no descriptor address is set; nothing to download");
        return;
    }
    StartCoroutine(Download(url));
}

// The address is taken by value because the routine outlives the local string of checkForUpdates.
Routine MoreAppsHandler::Download(std::string url) {
    auto request = WebRequests::Current().Get(url, {}, kMaxDescriptorBytes);
    co_await UntilDone(*request);
    if (!request->succeeded()) {
        Debug::LogError("MoreAppsPage: WWW error: " + request->error());
        co_return;
    }
    if (logOn) Debug::Log("MoreAppsPage: Descriptor downloaded");
    co_await updateMoreAppsPage(request->body());
}

void MoreAppsHandler::loadConfig() {
    // A file that is read but does not parse empties _currentDesc; a file that cannot be read
    // leaves it as it was.
    if (auto text = ReadFile(DescriptorCachePath())) _currentDesc = parseResponse(*text);
}

// Lists all the authored apps at once, unlike updateUI, which shows one. Without both components
// nothing is added and the loader stays. The click actions hold their own copies of the ids, so
// they outlast the loader.
void MoreAppsHandler::loadStaticItems() {
    auto* loader = gameObject().GetComponent<ItemLoader>();
    auto* view = gameObject().GetComponent<MoreAppsScrollController>();
    if (!loader || !view) return;
    for (const auto& app : loader->AndroidApps()) view->AddItem({app.icon, app.name, getBtnAction(app.id)});
    Engine::Current().world().Destroy(*loader);  // its entries are in the list now
}

std::optional<MoreAppsDescriptor> MoreAppsHandler::parseResponse(const std::string& json) {
    std::string problem;
    auto descriptor = ParseMoreAppsDescriptor(json, problem);
    if (!descriptor) {
        Debug::LogError("MoreAppsPage: Json parse error");
        Debug::LogWarning("MoreAppsPage: the descriptor's " + problem);
    }
    return descriptor;
}

Routine MoreAppsHandler::updateMoreAppsPage(std::string responseJson) {
    auto descriptor = parseResponse(responseJson);
    if (!descriptor) {
        Debug::LogError("MoreAppsPage: Error parsing downloaded descriptor file");
        co_return;
    }
    const std::filesystem::path cache = DescriptorCachePath();
    std::error_code ec;
    if (std::filesystem::exists(cache, ec)) {
        if (descriptor->Version < 1) {
            if (logOn) Debug::Log("MoreAppsPage: Downloaded version is not new.");
            co_return;
        }
        // Icon files carry only an index, so those in the new list's range are removed before the
        // new list is shown. Otherwise a failed icon download for app 2 would show the picture the
        // old list had at 2.
        for (int i = 0; i < descriptor->AppsCount; ++i) std::filesystem::remove(IconCachePath(i), ec);
        WriteFile(cache, responseJson);
        _currentDesc = std::move(descriptor);
        co_await updateUI(true);
        co_return;
    }
    if (logOn) Debug::Log("MoreAppsPage: First time file load");
    // Without a data folder the descriptor is used from memory only.
    if (!cache.empty()) WriteFile(cache, responseJson);
    _currentDesc = std::move(descriptor);
    co_await updateUI(false);
    isAlreadyUpdated = true;
}

// Moves on from i while the app there is listed in skipped or installed, with steps that grow by
// one and wrap around. With 4 apps, a start at 1 and only app 3 free, it goes 1, 2, 0, 3 and
// stops. After count + 1 moves it gives up and returns where it stands, so the result can still be
// a skipped app. Needs a descriptor with at least one app, since it divides by the count.
int MoreAppsHandler::SkipPass(int i, const std::vector<std::string>* skipped, const char* line) {
    const int count = _currentDesc->AppsCount;
    for (int k = 1; k - 1 <= count; ++k) {
        const std::string& id = _currentDesc->Items[static_cast<std::size_t>(i)].Id;
        if (!Listed(skipped, id) && !isAppInstalled(id)) break;
        i = (i + k) % count;
        Debug::Log(line + std::to_string(i) + " " + _currentDesc->Items[static_cast<std::size_t>(i)].Id);
    }
    return i;
}

Routine MoreAppsHandler::updateUI(bool) {
    // Both a missing descriptor and an accepted but empty one end here, because the random pick
    // and the modulo in SkipPass need a count above 0.
    if (!_currentDesc || _currentDesc->AppsCount <= 0) {
        if (!_currentDesc) Debug::LogError("MoreAppsPage: desciptor is NULL");
        if (auto* view = gameObject().GetComponent<MoreAppsScrollController>()) view->ClearList();
        checkForUpdates();
        co_return;
    }
    auto* view = gameObject().GetComponent<MoreAppsScrollController>();
    const int count = _currentDesc->AppsCount;
    int i = Random::Range(0, count);
    Debug::Log("count " + std::to_string(count));
    Debug::Log("up =>" + std::to_string(i) + " " + _currentDesc->Items[static_cast<std::size_t>(i)].Id);
    BundleIdList* lists = BundleIdList::instance().get();
    i = SkipPass(i, lists ? &lists->urls : nullptr, "b1 =>");
    // The second pass starts where the first one stopped and tests only its own list and the
    // installed apps.
    i = SkipPass(i, lists ? &lists->onlyOnDisplay : nullptr, "b2 =>");
    // A copy, because a finished download can replace _currentDesc while this routine waits for
    // the icon.
    const AppItem item = _currentDesc->Items[static_cast<std::size_t>(i)];
    // Recorded before the wait, so that an updateUI started in the meantime already sees this app
    // as taken.
    if (lists) {
        lists->urls.push_back(item.Id);
        lists->onlyOnDisplay.push_back(item.Id);
    }
    Debug::Log("Finalized " + std::to_string(i) + " " + item.Id);
    co_await downloadImage(i);
    // A failed download does not stop the item: it shows with the icon cached earlier under this
    // index, or with none.
    if (!runner.result) Debug::LogError("MoreAppsPage: Failded to load image");
    if (!view) co_return;
    // Cleared only after the wait, so the old item stays on the page until its successor is ready.
    view->ClearList();
    view->AddItem({Utilswl::GetSprite(i), item.AppTitle, getBtnAction(item.Id)});
    ReportScreen(item.AppTitle);
}

Routine MoreAppsHandler::downloadImage(int index) {
    // Reset first, so that every early exit below reports failure.
    runner.result = false;
    const std::string url = _currentDesc->Items[static_cast<std::size_t>(index)].IconUrl;
    auto request = WebRequests::Current().Get(url, {}, kMaxIconBytes);
    co_await UntilDone(*request);
    const std::string what = "MoreAppsPage: icon " + std::to_string(index);
    if (!request->succeeded()) {
        Debug::LogWarning(what + " download failed: " + request->error());
        co_return;
    }
    // Only a picture goes into the cache.
    std::string error;
    const std::vector<std::uint8_t> bytes(request->body().begin(), request->body().end());
    // The decoded picture is thrown away; decoding is only the test, and the received bytes are
    // what gets stored.
    if (!DecodeBitmap(bytes, what, error, kMaxIconSide)) {
        Debug::LogWarning(error);
        co_return;
    }
    const std::filesystem::path file = IconCachePath(index);
    runner.result = !file.empty() && WriteFile(file, request->body());
}

std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) {
    // The action holds a handle instead of a plain this, so a click that arrives after the page is
    // gone does nothing.
    Handle<MoreAppsHandler> page(this);
    return [page, id] {
        MoreAppsHandler* self = page.get();
        if (!self) return;
        self->link = StoreLink(id);
        self->ReportScreen(id);
        Browser::OpenURL(self->link);
        // A time scale below 1 is raised to 1 around the StartCoroutine call and afterwards set to
        // 0.01, not to its former value: 0.5 becomes 1, then 0.01. A scale of 1 or more is left
        // alone.
        if (!self->timeCheck && Time::timeScale() < 1) {
            Time::SetTimeScale(1);
            self->timeCheck = true;
        }
        // The clicked app leaves onlyOnDisplay but stays in urls, so the first pass of the next
        // updateUI still skips it if it can. This has to come before that call, which reads both
        // lists.
        if (BundleIdList* lists = BundleIdList::instance().get()) {
            auto& shown = lists->onlyOnDisplay;
            shown.erase(std::remove(shown.begin(), shown.end(), id), shown.end());
        }
        self->StartCoroutine(self->updateUI(false));
        if (self->timeCheck) {
            Time::SetTimeScale(0.01f);
            self->timeCheck = false;
        }
    };
}

bool MoreAppsHandler::isAppInstalled(const std::string& bundleID) {
    Debug::Log(" ********LaunchOtherApp " + bundleID);
    // Installed apps come from a list in the service settings; the device itself is not asked.
    const auto& installed = ServiceSettings::Current().values().installedApps;
    return std::find(installed.begin(), installed.end(), bundleID) != installed.end();
}

void MoreAppsHandler::ReportScreen(const std::string& title) {
    // The flag alone picks the facade. If the chosen one has no instance, the report is dropped
    // and not sent to the other. Shown apps are reported by title, clicked ones by id.
    if (PlayerPrefs::GetInt(progress::kAmazonAds) == 1) {
        if (auto analytics = GoogleAnalytics_Amazon::instance()) analytics->LogScreen(title);
    } else if (auto analytics = GoogleAnalytics_Android::instance()) {
        analytics->LogScreen(title);
    }
}

void MoreAppsHandler::Bind(TypeBuilder<MoreAppsHandler>& t) {
    t.field("btnclick", &MoreAppsHandler::btnclick)
        .field("logOn", &MoreAppsHandler::logOn)
        .field("configFileUrl", &MoreAppsHandler::configFileUrl)
        .op("checkForUpdates", &MoreAppsHandler::checkForUpdates)
        .op("loadConfig", &MoreAppsHandler::loadConfig)
        .op("loadStaticItems", &MoreAppsHandler::loadStaticItems);
}
