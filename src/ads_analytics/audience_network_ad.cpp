/*
 * Runs the cycle of loading, showing and reloading one Facebook ad, for the format and log texts
 * given by the subclass. The success callback of LoadAd sets isLoaded; ShowAd clears it again and
 * loads the same placement anew.
 */
#include "ads_analytics/audience_network_ad.h"

#include "ads_analytics/admob_script.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

void AudienceNetworkAd::LoadAd(const std::string& placement) {
    ad_ = AdUnit{"facebook", format_, placement};
    // A load may finish after the component is gone; the handle then gives null and only the text
    // is logged.
    Handle<AudienceNetworkAd> self(this);
    AdNetworks::Current().Load("facebook", format_,
                               {[self, text = texts_.loaded] {
                                    Debug::Log(text);
                                    if (auto* ad = self.get()) ad->isLoaded = true;
                                },
                                [text = texts_.failed](const std::string& error) { Debug::Log(text + error); }});
}

void AudienceNetworkAd::ShowAd() {
    // Copied because LoadAd takes a reference and replaces ad_, which owns the original string.
    const std::string placement = ad_ ? ad_->placement : "";
    if (isLoaded) {
        if (AdNetworks::Current().Show("facebook", format_, placement) == ShowResult::Shown)
            Debug::Log(texts_.impression);
        // Cleared even when Show did not report Shown, so each load allows a single attempt.
        isLoaded = false;
    } else if (PlayerPrefs::GetInt(progress::kPop) == 1) {
        if (auto admob = AdmobScript::instance()) admob->showInterstitial();
    } else {
        return;
    }
    LoadAd(placement);
}

void AudienceNetworkAd::OnDestroy() {
    ad_.reset();
    Debug::Log(texts_.destroyed);
}
