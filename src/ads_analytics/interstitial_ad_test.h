#pragma once
// The Audience Network interstitial: loaded when it starts and after each show.

#include "ads_analytics/audience_network_ad.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class InterstitialAdTest : public AudienceNetworkAd {
public:
    InterstitialAdTest();
    static engine::Handle<InterstitialAdTest>& instance();

    void ShowInterstitial() { ShowAd(); }
    void LoadInterstitial();

    static void Bind(engine::TypeBuilder<InterstitialAdTest>& t);

protected:
    void Start() override;
};
