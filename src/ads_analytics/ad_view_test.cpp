/*
 * Keeps one Facebook banner and shows it again when the screen changes orientation. ShowBannerTop
 * fills adView before the load starts, and the load callbacks and Update then act according to
 * whether it is still filled. Dispose hides the banner and empties adView, which also cancels the
 * showing of a load still under way.
 */
#include "ads_analytics/ad_view_test.h"

#include "ads_analytics/add_ids.h"
#include "ads_analytics/admob_script.h"
#include "ads_analytics/in_house_objects.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_state.h"

using namespace engine;

namespace {
constexpr const char* kFacebook = "facebook";
}

Handle<AdViewTest>& AdViewTest::instance() {
    static Handle<AdViewTest> slot;
    return slot;
}

bool AdViewTest::Landscape() {
    const Vector2 size = Engine::Current().input().screenSize();
    // A square screen counts as landscape: 1920 by 1080 and 800 by 800 give true, 1080 by 1920
    // gives false.
    return size.x >= size.y;
}

void AdViewTest::Awake() {
    // Taken before the first Update; otherwise a start in portrait would differ from the default
    // `true` and pass for a rotation.
    currentDeviceOrientation = Landscape();
    Engine::Current().world().DontDestroyOnLoad(gameObject());
}

void AdViewTest::Start() { instance() = this; }

void AdViewTest::Update() {
    if (Landscape() == currentDeviceOrientation) return;
    currentDeviceOrientation = Landscape();
    if (adView) {
        adView->position = currentAdViewPosition;
        AdNetworks::Current().ShowBanner(kFacebook, *adView);
    }
}

void AdViewTest::Dispose() {
    if (!adView) return;
    AdNetworks::Current().HideBanner(kFacebook);
    adView.reset();
}

void AdViewTest::Hidee() {
    if (auto admob = AdmobScript::instance()) admob->Hidee();
    AdNetworks::Current().HideBanner("ironsource");
    SetFirstChildActive("Ban(Clone)", false);
    Dispose();
}

void AdViewTest::ShowBannerTop() {
    Dispose();
    adView = ShownBanner{kFacebook, AddIds::FBBanner, BannerPosition::Top, 320, 50};
    currentAdViewPosition = BannerPosition::Top;
    // The callbacks can run after this component is gone, so they hold a handle and check it
    // instead of using `this`.
    Handle<AdViewTest> self(this);
    AdNetworks::Current().Load(kFacebook, AdFormat::Banner,
                               {[self] {
                                    Debug::Log("Banner loaded.");
                                    auto* view = self.get();
                                    // Hidee may have run while the banner was loading; adView is
                                    // then empty and the banner must stay away.
                                    if (!view || !view->adView) return;
                                    AdNetworks::Current().ShowBanner(kFacebook, *view->adView);
                                    Debug::Log("Banner logged impression.");
                                },
                                [self](const std::string&) {
                                    // Emptied so that a later rotation does not show a banner that
                                    // never loaded. The AdMob fallback below runs even if this
                                    // component is gone.
                                    if (auto* view = self.get()) view->adView.reset();
                                    if (auto admob = AdmobScript::instance()) admob->BannerTC();
                                }});
}

void AdViewTest::Bind(TypeBuilder<AdViewTest>& t) {
    t.op("Hidee", &AdViewTest::Hidee).op("ShowBannerTop", &AdViewTest::ShowBannerTop);
}
