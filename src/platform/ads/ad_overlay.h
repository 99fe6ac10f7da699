#pragma once
// Draws what the stand-in ad networks and the native dialogs show, as in-game
// widgets on a canvas above every other (kept across scene loads): the
// covering interstitial or rewarded video with its close button and
// countdown, each banner in its position, and the front modal dialog. The
// covering ad and the dialog take every press while they show.

#include <cstdint>
#include <map>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"

namespace engine {

class Object;
class Text;

class AdOverlay : public EngineService {
public:
    static AdOverlay& Install(Engine& engine);
    explicit AdOverlay(Engine& engine);

    static constexpr int kSortingOrder = 1000;

private:
    void Sync();
    bool EnsureRoot();
    void SyncCovering();
    void SyncBanners();
    void SyncDialog();

    Engine& engine_;
    Handle<Object> root_;
    Handle<Object> covering_;
    Handle<Object> close_;
    Handle<Text> coveringTitle_;
    Handle<Text> countdown_;
    double coveringShownAt_ = -1;
    Handle<Object> dialog_;
    std::uint64_t dialogSerial_ = 0;
    struct BannerWidget {
        ShownBanner banner;
        Handle<Object> widget;
    };
    std::map<std::string, BannerWidget> banners_;
};

}  // namespace engine
