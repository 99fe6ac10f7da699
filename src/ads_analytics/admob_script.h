#pragma once
// Google AdMob: the interstitial and the banner placements, plus the fallback
// waterfall over ironSource, AppLovin and the video network. One instance;
// a second copy destroys its own object at once.

#include <optional>
#include <string>

#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class AdmobScript : public engine::Component {
public:
    static engine::Handle<AdmobScript>& instance();
    static std::optional<engine::ShownBanner>& bannerView();
    static std::optional<engine::AdUnit>& interstitial();
    static std::optional<engine::AdUnit>& reward();  // not used by the facade

    void showInterstitial();         // AdMob, else the waterfall
    void showInterstitial_Amazon();  // AdMob only
    void RequestInterstitial();
    void Load();  // an ironSource interstitial
    void Hidee();
    void BannerTC();
    void BannerTL();
    void BannerTR();
    void BannerBL();
    void BannerBR();
    void BannerBC();

    static void Bind(engine::TypeBuilder<AdmobScript>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    void Banner(engine::BannerPosition position);
    bool ShowAdmobInterstitial();
};

// The second AdMob plugin's named banner instance "defaultBanner".
void ShowDefaultBanner(const std::string& unit, engine::BannerPosition position, float width, float height);
void RemoveDefaultBanner();
