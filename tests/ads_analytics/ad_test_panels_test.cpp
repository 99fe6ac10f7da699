// The developer test scene's ad panels in the immediate-mode pass.

#include <algorithm>

#include "ads_analytics/ad_test_panels.h"
#include "ads_fixture.h"
#include "platform/gui/immediate_gui.h"

namespace ads_testing {
namespace {

// Exactly one match counts, so a label drawn twice gives false just as a missing one does.
bool Drew(const ImmediateGui& gui, const std::string& label) {
    return std::count(gui.drawn().begin(), gui.drawn().end(), label) == 1;
}

TEST_F(AdsTest, TestPanelsSwitchAndFireTheirAdPaths) {
    // Set before Bootstrap() runs its frame, so the answer is in place when the wrappers start.
    Outcome("ironsource", AdFormat::Interstitial, AdOutcome::Loaded);
    Scene& test = engine_->world().CreateScene("Test");
    engine_->world().SetActiveScene(test);
    // Make() puts roots into scene_; without this the ad objects would land in "Screen" while
    // "Test" is the active scene.
    scene_ = &test;
    Bootstrap();
    ImmediateGui& gui = ImmediateGui::Of(*engine_);
    Object& game = Make("Game Ads");
    game.AddComponent<ShowGameAds>();
    // Starts inactive so that its Show_IronSource button is absent until Show_Indie_Ads is
    // clicked.
    Object& indie = Make("Indie Ads", nullptr, false);
    indie.AddComponent<ShowIndieAds>();
    auto& demo = Make("Ad Tests").AddComponent<admobdemo>();
    demo.ShowGameAds = &game;
    demo.ShowIndieAds = &indie;
    Frames(1);
    for (const char* label : {"Show_Ads", "Show_Rewarded_Ads", "Show_Amazon_Ads", "Load_FB_Native_Scene",
                              "Show_Game_Ads", "Show_Indie_Ads"})
        EXPECT_TRUE(Drew(gui, label)) << label;
    EXPECT_FALSE(Drew(gui, "Show_IronSource"));

    gui.Click("Show_Ads");
    Frames(1);
    auto* requests = engine_->FindService<RequestLog>();
    // Just the newest record is compared, so requests logged during the bootstrap do not matter.
    EXPECT_EQ(requests->requests().back().name, "Show_Ads");

    gui.Click("Show_Indie_Ads");
    Frames(2);
    EXPECT_TRUE(indie.activeSelf());
    EXPECT_FALSE(game.activeSelf());
    EXPECT_TRUE(Drew(gui, "Show_IronSource"));
    EXPECT_FALSE(Drew(gui, "Show_Ads"));
    gui.Click("Show_IronSource");
    Frames(1);
    // The whole list is compared, so an extra ad shown by the bootstrap or by the Show_Ads click
    // would fail here too.
    EXPECT_EQ(Shown(), std::vector<std::string>{"ironsource interstitial"});
}

TEST_F(AdsTest, TheSwitchPanelDrawsOnlyInTheTestScene) {
    ImmediateGui& gui = ImmediateGui::Of(*engine_);
    Make("Ad Tests").AddComponent<admobdemo>();
    Frames(1);
    EXPECT_TRUE(gui.drawn().empty()) << "the scene is \"Screen\"";
}

}  // namespace
}  // namespace ads_testing
