/*
 * Enters the ads and analytics components in the global registry, each under a text name. The
 * compiler does not compare that name with the class, so renaming a class leaves its registered
 * name as it was. The two Audience Network test types are entered as concrete classes; their
 * common base is not entered here.
 */
#include "ads_analytics/register_ads_analytics.h"

#include "ads_analytics/ad_test_panels.h"
#include "ads_analytics/ad_view_test.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/adds.h"
#include "ads_analytics/bundle_id_list.h"
#include "ads_analytics/doyu.h"
#include "ads_analytics/google_analytics.h"
#include "ads_analytics/interstitial_ad_test.h"
#include "ads_analytics/main_menu_ih.h"
#include "ads_analytics/native_ads_controller.h"
#include "ads_analytics/popup_view.h"
#include "ads_analytics/rewarded_video_ad_test.h"
#include "ads_analytics/video_ads_helper.h"
#include "platform/core/registry.h"

void RegisterAdsAnalyticsTypes() {
    // Held by reference, so the entries go into the shared registry and not into a local copy.
    auto& registry = engine::Registry::Global();
    registry.Add<GoogleAnalytics>("GoogleAnalytics");
    registry.Add<Adds>("Adds");
    registry.Add<InterstitialAdTest>("InterstitialAdTest");
    registry.Add<RewardedVideoAdTest>("RewardedVideoAdTest");
    registry.Add<AdViewTest>("AdViewTest");
    registry.Add<AdmobScript>("AdmobScript");
    registry.Add<VideoAdsHelper>("VideoAdsHelper");
    registry.Add<MainMenuIH>("MainMenuIH");
    registry.Add<DOYU>("DOYU");
    registry.Add<NativeAdsController>("NativeAdsController");
    registry.Add<PopupView>("PopupView");
    registry.Add<BundleIdList>("BundleIdList");
    registry.Add<admobdemo>("admobdemo");
    registry.Add<ShowGameAds>("ShowGameAds");
    registry.Add<ShowIndieAds>("ShowIndieAds");
}
