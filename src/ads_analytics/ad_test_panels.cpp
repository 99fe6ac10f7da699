/*
 * Lets a developer fire ad requests by hand from on-screen buttons. Enabling a panel registers its
 * OnGUI with the immediate-mode GUI and disabling it removes the entry, so switching an object on
 * or off is what shows or hides its panel. admobdemo uses this to swap the two panel objects. A
 * button press either goes through AddsCalling, which applies the stored switches, or straight to
 * AdNetworks and the wrapper instances.
 */
#include "ads_analytics/ad_test_panels.h"

#include "ads_analytics/adds_calling.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/google_analytics.h"
#include "ads_analytics/video_ads_helper.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_service.h"
#include "platform/gui/immediate_gui.h"

using namespace engine;

namespace {

bool Button(float x, float y, float w, float h, const char* label) {
    return ImmediateGui::Current().Button({x, y, w, h}, label);
}

// Each handle is checked by itself, so one that resolves to nothing is skipped and the other
// object is still switched.
void Switch(Handle<Object>& on, Handle<Object>& off) {
    if (Object* o = on.get()) o->SetActive(true);
    if (Object* o = off.get()) o->SetActive(false);
}

}  // namespace

// The load is requested in any case; the screen is reported only when both an analytics instance
// and an active scene exist.
void LoadNativeAdScene() {
    SceneManager::LoadScene("NativeAdScene");
    // The load takes effect at the end of the frame: the name is still the panel's scene.
    if (auto analytics = GoogleAnalytics::instance())
        if (const Scene* scene = SceneManager::GetActiveScene()) analytics->LogScreen(scene->name());
}

void ImmediatePanel::OnEnable() {
    // The callback holds a raw `this`, so OnDisable has to remove the entry before the component
    // goes away. Both calls use the component itself as the key.
    ImmediateGui::Current().Add(*this, [this] { OnGUI(); });
}

void ImmediatePanel::OnDisable() { ImmediateGui::Current().Remove(*this); }

void admobdemo::OnGUI() {
    const Scene* scene = SceneManager::GetActiveScene();
    if (!scene || scene->name() != "Test") return;
    if (Button(700, 0, 200, 50, "Show_Game_Ads")) Switch(ShowGameAds, ShowIndieAds);
    if (Button(950, 0, 200, 50, "Show_Indie_Ads")) Switch(ShowIndieAds, ShowGameAds);
}

void admobdemo::Bind(TypeBuilder<admobdemo>& t) {
    t.field("ShowGameAds", &admobdemo::ShowGameAds).field("ShowIndieAds", &admobdemo::ShowIndieAds);
}

void ShowGameAds::OnGUI() {
    if (Button(700, 150, 500, 70, "Show_Ads")) AddsCalling::Show_Ads();
    if (Button(700, 225, 500, 70, "Show_Rewarded_Ads")) AddsCalling::Show_Rewarded_Ads();
    if (Button(700, 300, 500, 70, "Show_Amazon_Ads")) AddsCalling::Amazon_Show_Ads();
    if (Button(700, 375, 500, 70, "Load_FB_Native_Scene")) LoadNativeAdScene();
}

void ShowIndieAds::OnGUI() {
    AdNetworks& networks = AdNetworks::Current();
    if (Button(700, 75, 500, 70, "Show_Admob"))
        if (auto admob = AdmobScript::instance()) admob->showInterstitial();
    if (Button(700, 150, 500, 70, "Show_Video"))
        if (auto video = VideoAdsHelper::instance()) video->ShowAd();
    if (Button(700, 300, 500, 70, "Show_Applovin")) {
        // A rewarded video is preferred and the next one is requested right after it. The
        // interstitial is tried only when no rewarded video is ready, and with neither ready the
        // press does nothing.
        if (networks.IsReady("applovin", AdFormat::Rewarded)) {
            networks.Show("applovin", AdFormat::Rewarded, "incentivised");
            networks.Load("applovin", AdFormat::Rewarded);
        } else if (networks.IsReady("applovin", AdFormat::Interstitial)) {
            networks.Show("applovin", AdFormat::Interstitial, "preloaded");
        }
    }
    if (Button(700, 375, 500, 70, "Show_Banners")) {
        // The bottom banner follows the stored banner style, while the panel banner needs kPop at
        // 1, so one press can request both.
        if (auto admob = AdmobScript::instance()) admob->BannerBC();
        AddsCalling::Pannels_Banner();
    }
    if (Button(700, 525, 500, 70, "Show_IronSource")) {
        if (networks.IsReady("ironsource", AdFormat::Interstitial)) {
            networks.Show("ironsource", AdFormat::Interstitial, "DefaultInterstitial");
            Invoke("Load", 2);
        } else {
            if (!networks.IsReady("ironsource", AdFormat::Rewarded)) networks.Load("ironsource", AdFormat::Rewarded);
            networks.Show("ironsource", AdFormat::Rewarded, "DefaultRewardedVideo");
        }
        // Runs on each press, whichever branch was taken above. The banner is shown from the
        // success callback, so it appears only once its load has succeeded; a failed load has no
        // handler. The callback captures nothing and so does not depend on this panel still
        // existing.
        networks.Load("ironsource", AdFormat::Banner, {[] {
            AdNetworks::Current().ShowBanner("ironsource", ShownBanner{"ironsource", "", BannerPosition::Top, 320, 50});
        }, {}});
    }
    if (Button(700, 600, 500, 70, "Show_AdC_Amazon")) AddsCalling::Amazon_Show_Ads();
    if (Button(700, 675, 500, 70, "Load_FB_Native_Scene")) LoadNativeAdScene();
}

void ShowIndieAds::Load() { AdNetworks::Current().Load("ironsource", AdFormat::Interstitial); }

// This is the name that OnGUI passes to Invoke, so the two strings must be changed together.
void ShowIndieAds::Bind(TypeBuilder<ShowIndieAds>& t) { t.op("Load", &ShowIndieAds::Load); }
