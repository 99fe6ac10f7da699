/*
 * Turns each game request into calls on the ad wrappers, the banner functions or the browser,
 * chosen by switches in the store. A request is recorded before its switches are read, so one that
 * ends up showing nothing is logged as well. A request that hands over to another is logged under
 * both names, such as "Show_Ads" followed by "Amazon_Show_Ads". AdmobScript also calls back into
 * this code when a banner fails to load.
 */
#include "ads_analytics/adds_calling.h"

#include "ads_analytics/ad_view_test.h"
#include "ads_analytics/add_ids.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/google_analytics.h"
#include "ads_analytics/in_house_objects.h"
#include "ads_analytics/interstitial_ad_test.h"
#include "ads_analytics/rewarded_video_ad_test.h"
#include "ads_analytics/store_links.h"
#include "platform/ads/request_log.h"
#include "platform/ads/service_settings.h"
#include "platform/net/browser.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using engine::PlayerPrefs;

namespace {

// Every request is recorded (the headless dump and the tests read it) before
// it goes to the wrappers. A wrapper that is not there drops the request.
void Request(const char* name) { engine::RequestLog::Current().Record({"ads", name, ""}); }

int Switch(const char* key) { return PlayerPrefs::GetInt(key); }

void HideEveryBanner() {
    if (auto view = AdViewTest::instance()) view->Hidee();
}

}  // namespace

void AddsCalling::Show_Ads() {
    Request("Show_Ads");
    if (Switch(progress::kAmazonAds) != 0) {
        Amazon_Show_Ads();
        return;
    }
    // A 0 skips a single interstitial: this call only sets the switch back to 1, and the next call
    // shows the ad. Values other than 0 and 1 do nothing.
    const int showAds = Switch(progress::kShowAds);
    if (showAds == 0) {
        PlayerPrefs::SetInt(progress::kShowAds, 1);
    } else if (showAds == 1) {
        if (auto ad = InterstitialAdTest::instance()) ad->ShowInterstitial();
    }
}

void AddsCalling::Show_Rewarded_Ads() {
    Request("Show_Rewarded_Ads");
    if (Switch(progress::kAmazonAds) != 0) {
        // In the Amazon edition an AdMob interstitial takes the place of the rewarded video.
        Amazon_Show_Ads();
        return;
    }
    if (auto ad = RewardedVideoAdTest::instance()) ad->ShowRewardedVideo();
}

void AddsCalling::Amazon_Show_Ads() {
    Request("Amazon_Show_Ads");
    if (auto admob = AdmobScript::instance()) admob->showInterstitial_Amazon();
}

void AddsCalling::Show_Rating() {
    Request("Show_Rating");
    engine::Browser::OpenURL(StoreLink(AddIds::Package));
    if (auto analytics = GoogleAnalytics::instance()) analytics->LogScreen("RU");
}

void AddsCalling::More_Games() {
    Request("More_Games");
    if (Switch(progress::kAmazonAds) != 0) {
        Show_Rating();
    } else if (const int family = Switch(progress::kIsFamily); family != 0) {
        // A family value of 1 leads to the app's own store page; other nonzero values open
        // nothing.
        if (family == 1) Show_Rating();
    } else {
        engine::Browser::OpenURL(AddIds::MoreGamesURL);
    }
}

void AddsCalling::Top_Banner() {
    Request("Top_Banner");
    if (auto view = AdViewTest::instance()) {
        // Clears the banners of the other networks first, so that the new one does not appear
        // beside them.
        view->Hidee();
        view->ShowBannerTop();
    }
}

void AddsCalling::Pannels_Banner() {
    Request("Pannels_Banner");
    if (Switch(progress::kPop) != 1) return;
    ShowDefaultBanner(AddIds::AdmobNativeBannerId, engine::BannerPosition::MiddleLeft, 290, 240);
}

void AddsCalling::Remove_Banner() {
    Request("Remove_Banner");
    HideEveryBanner();
    // With the style at 0, a banner failure that arrives later returns early in
    // Admob_Banner_Failed and does not bring up the in-house banner.
    PlayerPrefs::SetInt(progress::kBanner, 0);
    if (Switch(progress::kAmazonAds) == 1) RemoveDefaultBanner();
}

void AddsCalling::Admob_Banner_Failed() {
    Request("Admob_Banner_Failed");
    // The in-house banner stands in only while banners are wanted and kPop is 1.
    if (Switch(progress::kBanner) == 0 || Switch(progress::kPop) != 1) return;
    // Must come before the next line: Hidee also switches "Ban(Clone)" off, so the reverse order
    // would hide the replacement just shown.
    HideEveryBanner();
    SetFirstChildActive("Ban(Clone)", true);
}

void AddsCalling::Open_PrivacyPolicy() {
    Request("Open_PrivacyPolicy");
    const std::string& address = engine::ServiceSettings::Current().values().privacyPolicyUrl;
    // With no address configured the request is recorded but no page opens.
    if (!address.empty()) engine::Browser::OpenURL(address);
}
