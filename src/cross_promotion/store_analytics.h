#pragma once
// The analytics facades of the two store editions: the cross-promotion page
// reports shown and clicked apps to the one of the running edition. While the
// first scene is loaded, the other edition's facade has an all-zero tracking id.

#include "ads_analytics/google_analytics.h"

class GoogleAnalytics_Amazon : public GoogleAnalytics {
public:
    static engine::Handle<GoogleAnalytics>& instance();
    static void Bind(engine::TypeBuilder<GoogleAnalytics_Amazon>&) {}

protected:
    std::string TrackingId() const override;
    engine::Handle<GoogleAnalytics>& Slot() const override { return instance(); }
    void Update() override;
};

class GoogleAnalytics_Android : public GoogleAnalytics {
public:
    static engine::Handle<GoogleAnalytics>& instance();
    static void Bind(engine::TypeBuilder<GoogleAnalytics_Android>&) {}

protected:
    std::string TrackingId() const override;
    engine::Handle<GoogleAnalytics>& Slot() const override { return instance(); }
    void Update() override;
};

// True while the first scene of the build list is the active scene.
bool FirstSceneLoaded();
inline constexpr const char* kPlaceholderTrackingId = "UA-000000000-00";
