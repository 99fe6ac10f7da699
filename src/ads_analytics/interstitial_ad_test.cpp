/*
 * Supplies the shared Audience Network base class with the interstitial format, its log texts and
 * its placement id. Start publishes the object in the static slot and asks for the first ad.
 */
#include "ads_analytics/interstitial_ad_test.h"

#include "ads_analytics/add_ids.h"

InterstitialAdTest::InterstitialAdTest()
    : AudienceNetworkAd(engine::AdFormat::Interstitial,
                        {"Interstitial ad loaded.", "Interstitial ad failed to load with error: ",
                         "Interstitial ad logged impression.", "InterstitialAdTest was destroyed!"}) {}

engine::Handle<InterstitialAdTest>& InterstitialAdTest::instance() {
    static engine::Handle<InterstitialAdTest> slot;
    return slot;
}

void InterstitialAdTest::Start() {
    // The newest instance to start takes the slot over; an earlier one is not destroyed here.
    instance() = this;
    LoadInterstitial();
}

void InterstitialAdTest::LoadInterstitial() { LoadAd(AddIds::FBInit); }

void InterstitialAdTest::Bind(engine::TypeBuilder<InterstitialAdTest>& t) {
    t.op("ShowInterstitial", &InterstitialAdTest::ShowInterstitial)
        .op("LoadInterstitial", &InterstitialAdTest::LoadInterstitial);
}
