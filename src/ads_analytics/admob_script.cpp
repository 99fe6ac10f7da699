/*
 * Loads and shows AdMob interstitials and banners, and tries other networks when no AdMob
 * interstitial is ready. RequestInterstitial remembers the unit and starts a load;
 * ShowAdmobInterstitial uses up a ready ad and requests the next. The banner placements all go
 * through Banner, which takes its size from the stored style and sets kPak to 1 so that Hidee
 * knows there is something to take down. The instance and the current ads sit in static slots,
 * shared by the whole program and not tied to one object.
 */
#include "ads_analytics/admob_script.h"

#include "ads_analytics/add_ids.h"
#include "ads_analytics/adds_calling.h"
#include "ads_analytics/video_ads_helper.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

namespace {

constexpr const char* kAdmob = "admob";
constexpr const char* kIronSource = "ironsource";
constexpr const char* kAppLovin = "applovin";
constexpr const char* kDefaultBanner = "defaultBanner";

void Fired(const char* event) { Debug::Log(std::string("AdmobScript") + event); }

// ironSource keeps a rewarded video loaded by itself.
bool IronSourceRewardedAvailable() {
    // Starts a load if none is ready, then asks again at once. The second answer is true only if
    // the load finished within the call; otherwise the caller moves on to the next network, and
    // the video may be ready for a later call.
    AdNetworks& networks = AdNetworks::Current();
    if (!networks.IsReady(kIronSource, AdFormat::Rewarded)) networks.Load(kIronSource, AdFormat::Rewarded);
    return networks.IsReady(kIronSource, AdFormat::Rewarded);
}

}  // namespace

Handle<AdmobScript>& AdmobScript::instance() {
    static Handle<AdmobScript> slot;
    return slot;
}
// The slot outlives the component that filled it, which is why Awake empties it for a new
// instance.
std::optional<ShownBanner>& AdmobScript::bannerView() {
    static std::optional<ShownBanner> view;
    return view;
}
std::optional<AdUnit>& AdmobScript::interstitial() {
    static std::optional<AdUnit> ad;
    return ad;
}
std::optional<AdUnit>& AdmobScript::reward() {
    static std::optional<AdUnit> ad;
    return ad;
}

void AdmobScript::Awake() {
    World& world = Engine::Current().world();
    // A second copy leaves here before it can touch the shared slots, so the first instance keeps
    // its banner. An instance that is already registered passes the test.
    if (instance() && instance().get() != this) {
        world.DestroyImmediate(gameObject());
        return;
    }
    instance() = this;
    bannerView().reset();
    world.DontDestroyOnLoad(gameObject());
}

void AdmobScript::Start() {
    RequestInterstitial();
    // The store may still hold a 1 from an earlier banner; left there, it would make the first
    // Hidee or Banner call hide a banner that this instance never asked for.
    PlayerPrefs::SetInt(progress::kPak, 0);
}

void AdmobScript::RequestInterstitial() {
    // The edition is read on each request, so a change of kAmazonAds takes effect with the next
    // load.
    const std::string unit =
        PlayerPrefs::GetInt(progress::kAmazonAds) != 0 ? AddIds::AdmobInterstitialId_Amazon : AddIds::AdmobInterstitialId;
    interstitial() = AdUnit{kAdmob, AdFormat::Interstitial, unit};
    AdNetworks::Current().Load(kAdmob, AdFormat::Interstitial,
                               {[] { Fired("- OnAdLoaded() was fired "); },
                                [](const std::string&) { Fired("- OnAdFailedToLoad() was fired "); }});
}

bool AdmobScript::ShowAdmobInterstitial() {
    // False tells showInterstitial to try the other networks. No new load is requested on this
    // path.
    if (!AdNetworks::Current().IsReady(kAdmob, AdFormat::Interstitial)) return false;
    // Taken from the last request; the unit is empty if there was none.
    const std::string unit = interstitial() ? interstitial()->placement : "";
    if (AdNetworks::Current().Show(kAdmob, AdFormat::Interstitial, unit, [](AdEnd) {
            Fired("- OnCloseAd() was fired ");
        }) == ShowResult::Shown)
        Fired("- OnAdOpening() was fired ");
    // Requests the next ad as soon as this one has been used. The result is true because an ad was
    // ready, even if Show reported something other than Shown.
    RequestInterstitial();
    return true;
}

void AdmobScript::showInterstitial() {
    if (ShowAdmobInterstitial()) return;
    // The other networks are used only when kPop is 1; otherwise the call ends without an ad.
    if (PlayerPrefs::GetInt(progress::kPop) != 1) return;
    // Scheduled before a network is chosen, so an ironSource interstitial is requested for later
    // whichever branch wins.
    Invoke("Load", 2);
    AdNetworks& networks = AdNetworks::Current();
    // The first network with a ready ad wins: ironSource rewarded, ironSource interstitial,
    // AppLovin rewarded, AppLovin interstitial, then the video helper. Changing the order of the
    // branches changes which ads players see.
    if (IronSourceRewardedAvailable()) {
        networks.Show(kIronSource, AdFormat::Rewarded, "DefaultRewardedVideo");
    } else if (networks.IsReady(kIronSource, AdFormat::Interstitial)) {
        networks.Show(kIronSource, AdFormat::Interstitial, "DefaultInterstitial");
        Invoke("Load", 2);
    } else if (networks.IsReady(kAppLovin, AdFormat::Rewarded)) {
        networks.Show(kAppLovin, AdFormat::Rewarded, "incentivised");
        networks.Load(kAppLovin, AdFormat::Rewarded);
    } else if (networks.IsReady(kAppLovin, AdFormat::Interstitial)) {
        networks.Show(kAppLovin, AdFormat::Interstitial, "preloaded");
    } else if (auto video = VideoAdsHelper::instance()) {
        video->ShowAd("rewardedVideo");
    }
}

// The result is dropped, so with no AdMob ad ready nothing is shown and no other network is tried.
void AdmobScript::showInterstitial_Amazon() { ShowAdmobInterstitial(); }

void AdmobScript::Load() { AdNetworks::Current().Load(kIronSource, AdFormat::Interstitial); }

void AdmobScript::Hidee() {
    // kPak is 1 from a Banner call until the next Hidee, so repeated calls do nothing more.
    if (PlayerPrefs::GetInt(progress::kPak) != 1) return;
    AdNetworks::Current().HideBanner(kAdmob);
    PlayerPrefs::SetInt(progress::kPak, 0);
}

void AdmobScript::Banner(BannerPosition position) {
    // Takes down the earlier banner before another is requested, possibly at a different position.
    if (PlayerPrefs::GetInt(progress::kPak) == 1) Hidee();
    const int style = PlayerPrefs::GetInt(progress::kBanner);
    if (style == 1) bannerView() = ShownBanner{kAdmob, AddIds::AdmobBannerId, position, 0, 50};  // smart: full width
    else if (style == 2) bannerView() = ShownBanner{kAdmob, AddIds::AdmobBannerId, position, 320, 50};
    if (bannerView()) {
        // The callback holds its own copy of the banner, so a later Banner call that changes
        // bannerView does not alter what this load shows.
        AdNetworks::Current().Load(kAdmob, AdFormat::Banner,
                                   {[view = *bannerView()] { AdNetworks::Current().ShowBanner(kAdmob, view); },
                                    [](const std::string&) {
                                        Fired("- OnAdFailedToLoad() was fired ");
                                        // Hands the failure to the facade, which decides from the
                                        // stored switches whether the in-house banner steps in.
                                        AddsCalling::Admob_Banner_Failed();
                                    }});
    }
    // Set whether or not a load was started: it says that Banner has run, not that a banner is on
    // screen.
    PlayerPrefs::SetInt(progress::kPak, 1);
}

void AdmobScript::BannerTC() { Banner(BannerPosition::Top); }
void AdmobScript::BannerTL() { Banner(BannerPosition::TopLeft); }
void AdmobScript::BannerTR() { Banner(BannerPosition::TopRight); }
void AdmobScript::BannerBL() { Banner(BannerPosition::BottomLeft); }
void AdmobScript::BannerBR() { Banner(BannerPosition::BottomRight); }
void AdmobScript::BannerBC() { Banner(BannerPosition::Bottom); }

void AdmobScript::Bind(TypeBuilder<AdmobScript>& t) {
    // "Load" must match the name that showInterstitial passes to Invoke.
    t.op("showInterstitial", &AdmobScript::showInterstitial)
        .op("showInterstitial_Amazon", &AdmobScript::showInterstitial_Amazon)
        .op("RequestInterstitial", &AdmobScript::RequestInterstitial)
        .op("Load", &AdmobScript::Load)
        .op("Hidee", &AdmobScript::Hidee)
        .op("BannerTC", &AdmobScript::BannerTC)
        .op("BannerTL", &AdmobScript::BannerTL)
        .op("BannerTR", &AdmobScript::BannerTR)
        .op("BannerBL", &AdmobScript::BannerBL)
        .op("BannerBR", &AdmobScript::BannerBR)
        .op("BannerBC", &AdmobScript::BannerBC);
}

void ShowDefaultBanner(const std::string& unit, BannerPosition position, float width, float height) {
    // Captures by value because `unit` is a reference that may no longer be valid when the load
    // completes. A failed load has no handler, so the banner just does not appear.
    AdNetworks::Current().Load(kAdmob, AdFormat::Banner, {[=] {
        // Loaded through AdMob but shown under its own name, so RemoveDefaultBanner has to use
        // that name, and AdmobScript::Hidee, which hides "admob", does not address it.
        AdNetworks::Current().ShowBanner(kDefaultBanner, ShownBanner{kAdmob, unit, position, width, height});
    }, {}});
}

void RemoveDefaultBanner() { AdNetworks::Current().HideBanner(kDefaultBanner); }
