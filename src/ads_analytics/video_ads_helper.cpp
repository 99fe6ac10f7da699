/*
 * Starts a video-ad network and shows its ads on request. Start publishes the instance and
 * initialises the network if an id is set; ShowAd then asks the network for a ready ad and
 * otherwise turns to the in-house one.
 */
#include "ads_analytics/video_ads_helper.h"

#include "ads_analytics/add_ids.h"
#include "ads_analytics/in_house_objects.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {

constexpr const char* kVideo = "video";

// The match is exact; other names, the default placement included, count as interstitial.
AdFormat FormatOf(const std::string& placement) {
    return placement == "rewardedVideo" ? AdFormat::Rewarded : AdFormat::Interstitial;
}

void Finished(AdEnd end) {
    if (end == AdEnd::Finished) Debug::Log("The ad was successfully shown.");
    else Debug::LogWarning("The ad was skipped before reaching the end.");
}

}  // namespace

Handle<VideoAdsHelper>& VideoAdsHelper::instance() {
    static Handle<VideoAdsHelper> slot;
    return slot;
}

void VideoAdsHelper::Start() {
    instance() = this;
    // Without an id ShowAd can still be called, because the slot is already set.
    if (AddIds::VideoAdId.empty()) {
        Debug::LogError("The video network's game id is not set; the network is not initialised.");
        return;
    }
#ifdef NDEBUG
    if (testMode) Debug::LogWarning("Test mode is for development builds only; the video network starts without it.");
#endif
    AdNetworks::Current().Initialise(kVideo, AddIds::VideoAdId);
}

void VideoAdsHelper::ShowAd(const std::string& placement) {
    AdNetworks& networks = AdNetworks::Current();
    const AdFormat format = FormatOf(placement);
    // The network keeps its placements loaded once it is initialised.
    if (networks.IsInitialised(kVideo) && !networks.IsReady(kVideo, format)) networks.Load(kVideo, format);
    // Asked again after Load, so an ad that is ready at once is shown in this same call; one that
    // is still loading leads to the in-house ad below.
    if (networks.IsReady(kVideo, format)) {
        PlayerPrefs::SetInt(progress::kPop, 1);
        PlayerPrefs::SetInt(progress::kShowAds, 1);
        Debug::Log("Showing ad now...");
        if (networks.Show(kVideo, format, placement, Finished) == ShowResult::FailedToShow)
            Debug::LogError("The ad failed to be shown.");
        // A failed show also returns here, so the in-house ad stands in only for an ad that was
        // not ready.
        return;
    }
    Debug::LogWarning("Unable to show ad. The ad placement zone " + (placement.empty() ? std::string("default") : placement) +
                      " is not ready.");
    // Three first-child steps below the root of the in-house ad.
    if (Object* inHouse = FirstChildOf("Big(Clone)", 3)) inHouse->SetActive(true);
}

void VideoAdsHelper::Bind(TypeBuilder<VideoAdsHelper>& t) {
    t.field("testMode", &VideoAdsHelper::testMode).op<const std::string&>("ShowAd", &VideoAdsHelper::ShowAd);
}
