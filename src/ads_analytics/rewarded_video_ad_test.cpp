/*
 * Supplies the shared Audience Network base class with the rewarded format, its log texts and its
 * own placement id. Start publishes the object in the static slot and requests the first video.
 */
#include "ads_analytics/rewarded_video_ad_test.h"

#include "ads_analytics/add_ids.h"

RewardedVideoAdTest::RewardedVideoAdTest()
    : AudienceNetworkAd(engine::AdFormat::Rewarded,
                        {"RewardedVideo ad loaded.", "RewardedVideo ad failed to load with error: ",
                         "RewardedVideo ad logged impression.", "RewardedVideoAdTest was destroyed!"}) {}

engine::Handle<RewardedVideoAdTest>& RewardedVideoAdTest::instance() {
    static engine::Handle<RewardedVideoAdTest> slot;
    return slot;
}

void RewardedVideoAdTest::Start() {
    // The latest instance to start replaces the earlier one in the slot without destroying it.
    instance() = this;
    LoadRewardedVideo();
}

void RewardedVideoAdTest::LoadRewardedVideo() { LoadAd(AddIds::FBRv); }

void RewardedVideoAdTest::Bind(engine::TypeBuilder<RewardedVideoAdTest>& t) {
    t.op("ShowRewardedVideo", &RewardedVideoAdTest::ShowRewardedVideo)
        .op("LoadRewardedVideo", &RewardedVideoAdTest::LoadRewardedVideo);
}
