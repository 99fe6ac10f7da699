#pragma once
// The Audience Network banner at the top; AdMob's top banner when it fails.
// Hidee takes every banner away (AdMob, ironSource, the in-house one).

#include <optional>

#include "platform/ads/ad_networks.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class AdViewTest : public engine::Component {
public:
    static engine::Handle<AdViewTest>& instance();

    void Hidee();
    void ShowBannerTop();

    static void Bind(engine::TypeBuilder<AdViewTest>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static bool Landscape();
    void Dispose();

    std::optional<engine::ShownBanner> adView;  // the Audience Network banner, until disposed
    engine::BannerPosition currentAdViewPosition = engine::BannerPosition::Top;
    bool currentDeviceOrientation = true;  // landscape
};
