#pragma once
// Stand-ins for the ad networks' libraries. Each network answers loads and
// shows as ServiceSettings says; a shown interstitial or video covers the game
// (time scale 0, audio paused) until it closes, then both are given back. The
// window draws what is showing (covering(), banners()) and its close button
// calls Close(); without a window (headless runs, tests) a shown ad closes
// itself as soon as it can be closed, or at once with SetAutoClose(false)
// never, so every fallback path can be walked without a person.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/service_settings.h"
#include "platform/core/engine.h"

namespace engine {

// One ad object of a network, as a wrapper keeps it between load and show.
struct AdUnit {
    std::string network;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
};

struct AdLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failed;  // the network's error text
};

enum class ShowResult { Shown, NotReady, FailedToShow };

// How a covering ad ended: watched to the end, or closed before.
enum class AdEnd { Finished, Closed };

struct CoveringAd {
    std::string network;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    AdOutcome outcome = AdOutcome::Loaded;
    double shownAt = 0;       // unscaled seconds
    float closeAfter = 3;     // the close button appears this long after showing
    float videoSeconds = 0;   // a rewarded video's countdown (0 for an interstitial)
    std::function<void(AdEnd)> ended;
};

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, MiddleLeft };

struct ShownBanner {
    std::string network;
    std::string unit;
    BannerPosition position = BannerPosition::Top;
    float width = 320, height = 50;  // in reference pixels; width 0: the screen's width (smart)
};

class AdNetworks : public EngineService {
public:
    static AdNetworks& Of(Engine& engine);
    static AdNetworks& Current();
    explicit AdNetworks(Engine& engine);

    // The network starts with its app key or game id (never written to the log).
    void Initialise(std::string_view network, std::string_view key);
    bool IsInitialised(std::string_view network) const;

    // Loads one ad of `format`; the callbacks run before Load returns.
    void Load(std::string_view network, AdFormat format, const AdLoadCallbacks& callbacks = {});
    // True when a loaded ad of `format` waits to be shown.
    bool IsReady(std::string_view network, AdFormat format) const;
    // Shows the waiting ad: it covers the game until it ends (`ended` then runs).
    ShowResult Show(std::string_view network, AdFormat format, std::string_view placement,
                    std::function<void(AdEnd)> ended = {});

    // Banners by slot name (a network's own banner, or a named banner instance).
    void ShowBanner(const std::string& slot, ShownBanner banner);
    void HideBanner(const std::string& slot);
    const std::map<std::string, ShownBanner>& banners() const { return banners_; }

    const std::optional<CoveringAd>& covering() const { return covering_; }
    bool CanClose() const;            // the close button is showing
    float VideoSecondsLeft() const;   // of a rewarded video's countdown
    // The player's close button; nothing while it is not showing.
    void Close();
    void SetAutoClose(bool autoClose) { autoClose_ = autoClose; }

private:
    void Tick();
    void End();
    double Now() const;

    Engine& engine_;
    std::map<std::string, bool, std::less<>> initialised_;
    std::map<std::pair<std::string, AdFormat>, bool> ready_;
    std::map<std::string, ShownBanner> banners_;
    std::optional<CoveringAd> covering_;
    float pausedTimeScale_ = 1;
    bool pausedAudio_ = false;
    bool autoClose_ = true;
};

}  // namespace engine
