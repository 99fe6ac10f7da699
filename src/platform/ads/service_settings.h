#pragma once
// What the stand-ins for the outside services do on this desktop build: how
// each ad network answers, the ad identifiers, the analytics endpoint, the
// cross-promotion descriptor address, the apps "installed" on the device and
// whether it is online. Read once per engine from services.json in the data
// folder (absent: the defaults below); the command line may override the ad
// outcomes (ApplyAdOption).
//
//   {"ads": {"facebook": {"interstitial": "loaded", "rewarded": "closed"}},
//    "adIds": {"FBInit": "000000000000000_000000000000000"},
//    "adCloseSeconds": 3, "rewardedVideoSeconds": 5,
//    "analyticsEndpoint": "http://127.0.0.1:8080", "moreAppsUrl": "",
//    "privacyPolicyUrl": "", "installedApps": ["com.example.app"], "internet": true,
//    "webConnectTimeoutSeconds": 5, "webTimeoutSeconds": 15}

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };

// How a network answers for one format:
//   Loaded      loads and shows; a rewarded video is watched to the end
//   NotLoaded   every load fails ("No fill")
//   FailsToShow loads, but showing fails
//   Closed      shows; the viewer closes it early (a rewarded video gives no reward)
//   Rewarded    shows and is watched to the end (the same as Loaded)
enum class AdOutcome { Loaded, NotLoaded, FailsToShow, Closed, Rewarded };

std::string_view ToString(AdFormat format);
std::string_view ToString(AdOutcome outcome);
std::optional<AdFormat> ParseAdFormat(std::string_view text);
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);

// The stand-in networks: Google AdMob (with its second, named-banner plugin),
// Facebook Audience Network, ironSource, AppLovin and the further video network.
inline constexpr std::string_view kAdNetworks[] = {"admob", "facebook", "ironsource", "applovin", "video"};
bool IsAdNetwork(std::string_view name);

inline constexpr const char* kServicesFile = "services.json";

struct ServiceSettingsValues {
    std::map<std::pair<std::string, AdFormat>, AdOutcome> adOutcomes;  // absent: NotLoaded
    std::map<std::string, std::string> adIds;  // AddIds field name -> value
    float adCloseSeconds = 3;        // an interstitial's close button appears after this (at most 5)
    float rewardedVideoSeconds = 5;  // a rewarded video's countdown
    std::string analyticsEndpoint;   // empty: reports are only recorded
    std::string moreAppsUrl;         // the cross-promotion descriptor when the scene names none
    std::string privacyPolicyUrl;
    std::vector<std::string> installedApps;  // store identifiers the device "has installed"
    bool internet = true;
    float webConnectTimeoutSeconds = 5;  // every web request's limits
    float webTimeoutSeconds = 15;
};

class ServiceSettings : public EngineService {
public:
    // The engine's settings, read from its data folder on first use.
    static ServiceSettings& Of(Engine& engine);
    static ServiceSettings& Current();

    // Reads `file`; a missing file gives the defaults, a bad field is reported
    // (file and field) and keeps its default.
    static ServiceSettingsValues Read(const std::filesystem::path& file, Log& log);

    ServiceSettingsValues& values() { return values_; }
    const ServiceSettingsValues& values() const { return values_; }

    AdOutcome OutcomeOf(std::string_view network, AdFormat format) const;
    void SetOutcome(std::string_view network, AdFormat format, AdOutcome outcome);
    // "NETWORK.FORMAT=OUTCOME" (e.g. "facebook.interstitial=not_loaded"); "NETWORK=OUTCOME"
    // sets every format. False, with `error` saying why, for anything else.
    bool ApplyAdOption(std::string_view option, std::string& error);

private:
    ServiceSettingsValues values_;
};

}  // namespace engine
