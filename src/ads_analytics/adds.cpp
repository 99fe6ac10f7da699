/*
 * Prepares the state that the other ad classes read, in two stages. Awake applies the configured
 * identifiers, writes the switches into the store and starts ironSource; Start then brings up
 * AppLovin and asks AdmobScript for its first interstitial.
 */
#include "ads_analytics/adds.h"

#include "ads_analytics/add_ids.h"
#include "ads_analytics/admob_script.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/service_settings.h"
#include "platform/core/engine.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

void Adds::Awake() {
    Engine& engine = Engine::Current();
    // Has to come before the Initialise calls here and in Start, which read their keys from
    // AddIds.
    AddIds::ApplySettings(ServiceSettings::Of(engine).values().adIds, engine.log());
    // SmartBanner wins when both flags are set. AdmobScript::Banner reads the result: 1 for smart,
    // 2 for standard size.
    PlayerPrefs::SetInt(progress::kBanner, SmartBanner ? 1 : TopBanner ? 2 : 0);
    AdNetworks& networks = AdNetworks::Of(engine);
    networks.Initialise("ironsource", AddIds::Appkey);
    networks.Load("ironsource", AdFormat::Interstitial);
    PlayerPrefs::SetInt(progress::kIsFamily, IsFamily ? 1 : 0);
    PlayerPrefs::SetInt(progress::kAmazonAds, IsAmazon ? 1 : 0);
    // The Amazon edition overrides the family flag: with both set, kIsFamily ends as 0.
    if (IsAmazon) PlayerPrefs::SetInt(progress::kIsFamily, 0);
    PlayerPrefs::SetInt(progress::kShowAds, 1);
}

void Adds::Start() {
    Engine& engine = Engine::Current();
    engine.world().DontDestroyOnLoad(gameObject());
    // The desktop screen has no sleep timer to switch off.
    AdNetworks& networks = AdNetworks::Of(engine);
    networks.Initialise("applovin", AddIds::AppLovinSdkKey);
    networks.Load("applovin", AdFormat::Interstitial);
    networks.Load("applovin", AdFormat::Rewarded);
    // The instance is set in AdmobScript's own Awake; without one the request is skipped.
    if (auto admob = AdmobScript::instance()) admob->RequestInterstitial();
}

void Adds::Bind(TypeBuilder<Adds>& t) {
    t.field("SmartBanner", &Adds::SmartBanner)
        .field("TopBanner", &Adds::TopBanner)
        .field("IsFamily", &Adds::IsFamily)
        .field("IsAmazon", &Adds::IsAmazon);
}
