/*
 * Two facades of the same shape, each with its own static slot and its own source for the tracking
 * id. Their Update methods test the stored edition flag for opposite values, so a flag of 0 or 1
 * affects one of them and another value affects neither.
 */
#include "cross_promotion/store_analytics.h"

#include "ads_analytics/add_ids.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_service.h"
#include "platform/storage/key_value_store.h"
#include "progress/progress_keys.h"

using namespace engine;

bool FirstSceneLoaded() {
    const auto& build = Engine::Current().scenes().buildList();
    const Scene* active = SceneManager::GetActiveScene();
    // Scenes are compared by name; no active scene or an empty build list counts as false.
    return active && !build.empty() && active->name() == build.front();
}

Handle<GoogleAnalytics>& GoogleAnalytics_Amazon::instance() {
    static Handle<GoogleAnalytics> slot;
    return slot;
}

std::string GoogleAnalytics_Amazon::TrackingId() const { return AddIds::AmazonPropertyID; }

void GoogleAnalytics_Amazon::Update() {
    // Runs on every update, so an id set while the first scene is active is overwritten again.
    if (FirstSceneLoaded() && PlayerPrefs::GetInt(progress::kAmazonAds) == 0) propertyID = kPlaceholderTrackingId;
}

Handle<GoogleAnalytics>& GoogleAnalytics_Android::instance() {
    static Handle<GoogleAnalytics> slot;
    return slot;
}

std::string GoogleAnalytics_Android::TrackingId() const { return AddIds::propertyID; }

void GoogleAnalytics_Android::Update() {
    if (FirstSceneLoaded() && PlayerPrefs::GetInt(progress::kAmazonAds) == 1) propertyID = kPlaceholderTrackingId;
}
