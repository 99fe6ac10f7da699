/*
 * Builds analytics reports and sends each one as a GET whose query joins fixed parameters, this
 * object's fields and the hit. Awake decides which instance holds the slot. Start then fills the
 * fields that ReportQuery reads, so the screen size and client id are still empty in a report made
 * before it. LogScreen and LogEvent both end in Send, which records the report before it looks for
 * an endpoint.
 */
#include "ads_analytics/google_analytics.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "ads_analytics/add_ids.h"
#include "platform/ads/request_log.h"
#include "platform/ads/service_settings.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"
#include "platform/net/browser.h"
#include "platform/net/web_requests.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {

constexpr const char* kClientIdFile = "analytics_client_id";

// Not the game's seeded random source: the id must differ between installs.
std::string RandomHex(std::size_t digits) {
    // Sixteen divides the device's range evenly, so each hex digit is equally likely.
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    for (std::size_t i = 0; i < digits; ++i) out += kHex[device() % 16];
    return out;
}

}  // namespace

std::string InstallClientId() {
    const std::string folder = Application::persistentDataPath();
    // Without a data folder the path stays empty and the file is neither read nor written, so each
    // call then returns a new id.
    const std::filesystem::path file = folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kClientIdFile;
    std::string id;
    if (!file.empty()) std::ifstream(file) >> id;
    // Only the length is checked. A missing or cut-off file gives another length and a new id
    // replaces it; the newline written after the id is not read back, because >> stops at
    // whitespace.
    if (id.size() == 32) return id;
    id = RandomHex(32);
    if (!file.empty()) std::ofstream(file) << id << "\n";
    return id;
}

Handle<GoogleAnalytics>& GoogleAnalytics::instance() {
    static Handle<GoogleAnalytics> slot;
    return slot;
}

void GoogleAnalytics::Awake() {
    World& world = Engine::Current().world();
    // A later instance destroys its own object and returns before it can claim the slot. Slot() is
    // virtual, so a subclass with its own slot does not compete with this one.
    if (Slot() && Slot().get() != this) {
        world.DestroyImmediate(gameObject());
        return;
    }
    world.DontDestroyOnLoad(gameObject());
    Slot() = this;
}

std::string GoogleAnalytics::TrackingId() const {
    return PlayerPrefs::GetInt(progress::kAmazonAds) == 1 ? AddIds::AmazonPropertyID : AddIds::propertyID;
}

// Values set through the bound fields are overwritten here, the tracking id by whatever the
// virtual TrackingId() returns.
void GoogleAnalytics::Start() {
    bundleID = "1";
    appName = "1";
    propertyID = TrackingId();
    appVersion = AddIds::Version;
    const Vector2 screen = Engine::Current().input().screenSize();
    screenRes = std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
    clientID = InstallClientId();
}

GoogleAnalytics::Query GoogleAnalytics::ReportQuery(const char* type, const Query& hit) const {
    Query query = {{"v", "1"},          {"ul", "en-us"},   {"t", type},         {"sr", screenRes},
                   {"an", appName},     {"a", "448166238"}, {"tid", propertyID}, {"aid", bundleID},
                   {"cid", clientID},   {"_u", ".sB"},     {"av", appVersion},  {"_v", "ma1b3"}};
    // The hit sits between the fixed head and the two closing parameters: LogScreen("RUR") gives
    // ..., _v=ma1b3, cd=RUR, qt=2500, z=185.
    query.insert(query.end(), hit.begin(), hit.end());
    query.insert(query.end(), {{"qt", "2500"}, {"z", "185"}});
    return query;
}

void GoogleAnalytics::LogScreen(const std::string& title) { Send("LogScreen", title, ReportQuery("appview", {{"cd", title}})); }

void GoogleAnalytics::LogEvent(const std::string& titleCat, const std::string& titleAction) {
    Send("LogEvent", titleCat + " / " + titleAction, ReportQuery("event", {{"ec", titleCat}, {"ea", titleAction}}));
}

void GoogleAnalytics::Send(const char* name, const std::string& detail, const Query& query) {
    RequestLog::Current().Record({"analytics", name, detail});
    const std::string& endpoint = ServiceSettings::Current().values().analyticsEndpoint;
    if (endpoint.empty()) return;
    // Every value is escaped: a title, or an id from the settings, cannot add parameters.
    WebRequests::Current().Get(UrlWithQuery(endpoint + "/collect", query));
}

void GoogleAnalytics::Bind(TypeBuilder<GoogleAnalytics>& t) {
    t.field("propertyID", &GoogleAnalytics::propertyID)
        .field("bundleID", &GoogleAnalytics::bundleID)
        .field("appName", &GoogleAnalytics::appName)
        .field("appVersion", &GoogleAnalytics::appVersion)
        .op<const std::string&>("LogScreen", &GoogleAnalytics::LogScreen);
}
