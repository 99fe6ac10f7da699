#pragma once
// The Audience Network rewarded video: loaded when it starts and after each show.

#include "ads_analytics/audience_network_ad.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"

class RewardedVideoAdTest : public AudienceNetworkAd {
public:
    RewardedVideoAdTest();
    static engine::Handle<RewardedVideoAdTest>& instance();

    void ShowRewardedVideo() { ShowAd(); }
    void LoadRewardedVideo();

    static void Bind(engine::TypeBuilder<RewardedVideoAdTest>& t);

protected:
    void Start() override;
};
