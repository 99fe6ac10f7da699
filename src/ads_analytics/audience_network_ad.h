#pragma once
// What the Audience Network interstitial and rewarded-video wrappers share:
// load one ad for a placement, show it when loaded (then load the next), fall
// back on the AdMob waterfall when the secondary ads are on ("POP" 1).

#include <optional>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"

class AudienceNetworkAd : public engine::Component {
public:
    bool isLoaded = false;

protected:
    struct Texts {
        const char* loaded;      // "Interstitial ad loaded."
        const char* failed;      // "Interstitial ad failed to load with error: "
        const char* impression;  // "Interstitial ad logged impression."
        const char* destroyed;   // "InterstitialAdTest was destroyed!"
    };
    AudienceNetworkAd(engine::AdFormat format, Texts texts) : format_(format), texts_(texts) {}

    void LoadAd(const std::string& placement);
    void ShowAd();
    void OnDestroy() override;

    std::optional<engine::AdUnit> ad_;  // the network's ad object, until disposed

private:
    engine::AdFormat format_;
    Texts texts_;
};
