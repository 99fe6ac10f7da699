/*
 * Runs a real engine inside each test and reads the results back from what its services recorded.
 * The constructor builds the engine with one empty scene; a test then sets the networks' outcomes
 * and the preferences, builds objects with Make() or Bootstrap(), and moves time on with Frames().
 * Effects are checked through the request log, the captured log text and the names of active
 * objects. Outcomes belong before Bootstrap(), because that call already runs a frame.
 */
#pragma once
// A running game with the ad bootstrap and every ad-network wrapper on one
// object, stand-in networks that answer as each test sets them, and the
// in-house ad objects the fallbacks reach for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/ad_view_test.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/adds.h"
#include "ads_analytics/interstitial_ad_test.h"
#include "ads_analytics/rewarded_video_ad_test.h"
#include "ads_analytics/video_ads_helper.h"
#include "app/register_types.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/request_log.h"
#include "platform/ads/service_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/storage/key_value_store.h"

namespace ads_testing {

using namespace engine;

class AdsTest : public ::testing::Test {
protected:
    // The pause is cleared here before the engine exists and again after it is gone, so a pause
    // set by one test does not carry into the next.
    AdsTest() {
        app::RegisterGameTypes();
        AudioSource::SetPause(false);
        log_ = std::make_shared<CaptureSink>();
        EngineConfig config;
        config.contentRoot = GM_CONTENT_DIR;  // the in-house ad templates
        config.seed = 1;
        // The sink is shared with the engine, so Logged() can search the text while the engine
        // writes to it.
        config.logSinks = {log_};
        engine_ = std::make_unique<Engine>(std::move(config));
        scene_ = &engine_->world().CreateScene("Screen");
    }
    ~AdsTest() override {
        // The engine goes first, so a pause set while its objects are torn down is still cleared
        // by the next line.
        engine_.reset();
        AudioSource::SetPause(false);
    }

    ServiceSettings& settings() { return ServiceSettings::Of(*engine_); }
    AdNetworks& networks() { return AdNetworks::Of(*engine_); }
    void Outcome(const char* network, AdFormat format, AdOutcome outcome) {
        settings().SetOutcome(network, format, outcome);
    }

    // A root goes into scene_, while a child follows its parent and ignores scene_. Pass active as
    // false to add and configure components before the object is switched on.
    Object& Make(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object* made = parent ? &Object::Create(name, parent->transform())
                              : &engine_->world().AddRoot(*scene_, std::make_unique<Object>(name));
        made->SetActive(active);
        return *made;
    }

    // The bootstrap and the wrappers, started; `configure` sets the bootstrap's switches first.
    Adds& Bootstrap(bool smart = false, bool top = false, bool family = false, bool amazon = false) {
        // Held inactive until the switches are set and the wrappers added, so none of them starts
        // with a sibling missing or a switch unset.
        Object& ads = Make("Ads", nullptr, false);
        Adds& adds = ads.AddComponent<Adds>();
        adds.SmartBanner = smart;
        adds.TopBanner = top;
        adds.IsFamily = family;
        adds.IsAmazon = amazon;
        ads.AddComponent<InterstitialAdTest>();
        ads.AddComponent<RewardedVideoAdTest>();
        ads.AddComponent<AdViewTest>();
        ads.AddComponent<AdmobScript>();
        ads.AddComponent<VideoAdsHelper>();
        ads.SetActive(true);
        Frames(1);
        return adds;
    }

    // "Big(Clone)" with its fallback part three children down, and "Ban(Clone)" with its banner graphic.
    Object& InHouseAds() {
        Object& big = Make("Big(Clone)");
        Object& canvas = Make("Canvas", &big);
        Object& panel = Make("Panel", &canvas);
        // Inactive, so BigAdShowing() stays false until a fallback switches it on; the banner
        // graphic below works the same way.
        Make("Ad", &panel, false);
        Object& ban = Make("Ban(Clone)");
        Make("Banner", &ban, false);
        return big;
    }
    bool BigAdShowing() { return engine_->world().Find("Ad") != nullptr; }
    bool InHouseBannerShowing() { return engine_->world().Find("Banner") != nullptr; }

    // The second argument is the length of one frame, not the total: Frames(150) at the default
    // step is 2.5 seconds of game time.
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
    }
    // What the networks showed, as "network format".
    std::vector<std::string> Shown() const { return NetworkRecords("shown"); }
    // Keeps the order of the log. If the log service does not exist, the result is an empty list
    // rather than a failure.
    std::vector<std::string> NetworkRecords(const std::string& detail) const {
        std::vector<std::string> out;
        if (auto* recorded = engine_->FindService<RequestLog>())
            for (const auto& r : recorded->requests())
                if (r.service == "ad-network" && r.detail == detail) out.push_back(r.name);
        return out;
    }
    // For a browser request the address is in the detail, whereas network records carry their text
    // in the name.
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        if (auto* recorded = engine_->FindService<RequestLog>())
            for (const auto& r : recorded->requests())
                if (r.service == "browser") out.push_back(r.detail);
        return out;
    }
    bool Logged(const std::string& text) const { return log_->Contains(text); }
    // How many active objects carry `name` (the world's Find returns only one).
    int CountNamed(const std::string& name) const {
        int count = 0;
        std::vector<Scene*> scenes = engine_->world().scenes();
        // Objects kept across scene loads, such as the in-house banner, live outside the listed
        // scenes. Roots alone are compared, so a child with the same name is not counted.
        scenes.push_back(&engine_->world().keptScene());
        for (Scene* scene : scenes)
            for (Object* root : scene->GetRootGameObjects())
                if (root->activeInHierarchy() && root->name() == name) ++count;
        return count;
    }

    std::unique_ptr<Engine> engine_;
    std::shared_ptr<CaptureSink> log_;
    // Where Make() puts new roots. The world owns the scene, and a test may point this at another
    // one.
    Scene* scene_ = nullptr;
};

}  // namespace ads_testing
