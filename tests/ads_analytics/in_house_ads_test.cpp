// The main menu's in-house ads, the banner's refresh, the panel ads and the
// rate-us prompt with its no-internet message.

#include "ads_analytics/bundle_id_list.h"
#include "ads_analytics/main_menu_ih.h"
#include "ads_analytics/native_ads_controller.h"
#include "ads_analytics/popup_view.h"
#include "ads_fixture.h"
#include "platform/ads/native_dialogs.h"
#include "progress/progress_keys.h"

namespace ads_testing {
namespace {

// Finds children as well as roots, by name and while active. It asks the current engine because a
// free function cannot reach the fixture's.
bool Active(const char* name) { return Engine::Current().world().Find(name) != nullptr; }

TEST_F(AdsTest, MainMenuMakesTheInHouseAdsOfItsEdition) {
    struct Case {
        int family, amazon;
        std::vector<std::string> made;
        std::vector<std::string> absent;
    };
    // The family edition goes without the big and in-house ads, and the Amazon edition has AdC in
    // place of FAN. A name in neither list is not checked, such as Inhouse_Ads(Clone) for Amazon.
    for (const Case& c : {Case{0, 0, {"Big(Clone)", "Inhouse_Ads(Clone)", "Ban(Clone)", "FAN(Clone)"}, {"AdC(Clone)"}},
                          Case{1, 0, {"Ban(Clone)", "FAN(Clone)"}, {"Big(Clone)", "Inhouse_Ads(Clone)"}},
                          Case{0, 1, {"Big(Clone)", "Ban(Clone)", "AdC(Clone)"}, {"FAN(Clone)"}}}) {
        Scene& scene = engine_->world().CreateScene("Menu");
        engine_->world().SetActiveScene(scene);
        // Both preferences are written in every round, before the component is added, so no value
        // is left over from the round before.
        PlayerPrefs::SetInt(progress::kIsFamily, c.family);
        PlayerPrefs::SetInt(progress::kAmazonAds, c.amazon);
        // Added to the new scene directly, because Make() would put it in "Screen", where
        // unloading this scene would not remove it.
        engine_->world().AddRoot(scene, std::make_unique<Object>("Menu")).AddComponent<MainMenuIH>();
        Frames(1);
        for (const auto& name : c.made) EXPECT_TRUE(Active(name.c_str())) << name << " family " << c.family;
        for (const auto& name : c.absent) EXPECT_FALSE(Active(name.c_str())) << name << " family " << c.family;
        EXPECT_EQ(Active("Slot 1"), c.family == 0);
        // The banner is kept across loads: clear it with the scene for the next case.
        while (Object* banner = engine_->world().Find("Ban(Clone)")) engine_->world().DestroyImmediate(*banner);
        engine_->world().UnloadScene(scene);
        Frames(1);
    }
}

TEST_F(AdsTest, LeavingTheMenuSwitchesTheSecondaryAdsOnAndTheBannerRenewsEveryMinute) {
    Bootstrap(false, true);  // standard-size banners; no network has one
    Object& menu = Make("Menu");
    menu.AddComponent<MainMenuIH>();
    Frames(1);
    EXPECT_TRUE(Active("Banner")) << "the in-house banner on the menu";
    EXPECT_TRUE(Active("Slot 3"));
    // No frame runs between this and the checks below, so the preference, the slots and the banner
    // must all change within the call itself.
    menu.SetActive(false);
    EXPECT_EQ(PlayerPrefs::GetInt(progress::kPop), 1);
    EXPECT_FALSE(Active("Slot 3"));
    EXPECT_FALSE(Active("Banner")) << "a network banner was asked for instead";

    // 61 * 60 frames of 1/60 second make 61 seconds, just past the one-minute refresh.
    Frames(61 * 60);  // the banner's refresh; the networks still have none, so the in-house one comes back
    // Counted rather than looked up: Find would also succeed if the old banner had been left
    // beside its replacement. The second wait shows that the refresh repeats without piling
    // banners up.
    EXPECT_EQ(CountNamed("Ban(Clone)"), 1);
    EXPECT_TRUE(Active("Banner"));
    Frames(61 * 60);
    EXPECT_EQ(CountNamed("Ban(Clone)"), 1);
}

TEST_F(AdsTest, PanelAdsComeAndGoWithTheirPanel) {
    Outcome("admob", AdFormat::Banner, AdOutcome::Loaded);
    Bootstrap();
    Object& holder = Make("2");
    // The slots start inactive, so one that is found active was switched on by the panel.
    for (const char* slot : {"A", "B", "C"}) Make(slot, &holder, false);
    struct Case {
        int family, banner;
        std::vector<std::string> shown;
        bool panelBanner;
    };
    // The value that leaving the menu stores, as the test above checks.
    PlayerPrefs::SetInt(progress::kPop, 1);
    // Banner value 0 shows slots A and B, and 2 shows C. With the family flag set, the same 2
    // shows no slot and a network banner appears instead.
    for (const Case& c : {Case{0, 0, {"A", "B"}, false}, Case{0, 2, {"C"}, false}, Case{1, 2, {}, true}}) {
        PlayerPrefs::SetInt(progress::kIsFamily, c.family);
        PlayerPrefs::SetInt(progress::kBanner, c.banner);
        // Inactive until its component is in place, so the ads come from SetActive(true) alone.
        // The checks follow without a frame, so showing and hiding must both be immediate.
        Object& panel = Make("Panel", nullptr, false);
        panel.AddComponent<NativeAdsController>();
        panel.SetActive(true);
        for (const char* slot : {"A", "B", "C"})
            EXPECT_EQ(Active(slot), std::count(c.shown.begin(), c.shown.end(), slot) == 1) << slot;
        EXPECT_EQ(networks().banners().count("defaultBanner") == 1, c.panelBanner);
        panel.SetActive(false);
        for (const char* slot : {"A", "B", "C"}) EXPECT_FALSE(Active(slot));
        EXPECT_FALSE(networks().banners().count("defaultBanner"));
        // Removed at once so that the next round's panel is the only one.
        engine_->world().DestroyImmediate(panel);
    }
}

TEST_F(AdsTest, RateUsPromptWaitsForTheSecondaryAdsAndRatingOpensTheStore) {
    NativeDialogs& dialogs = NativeDialogs::Of(*engine_);
    Make("Menu").AddComponent<PopupView>();
    // 150 frames are 2.5 seconds, the same wait that brings the prompt up once the preference is
    // 1, so the silence here is not just a wait cut short.
    Frames(150);
    EXPECT_EQ(dialogs.showing(), nullptr) << "\"POP\" is still 0";

    PlayerPrefs::SetInt(progress::kPop, 1);
    Make("Menu again").AddComponent<PopupView>();
    Frames(150);
    const NativeDialog* dialog = dialogs.showing();
    // The dialog is dereferenced next, so the test must stop here if there is none.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title, "Like this game?");
    ASSERT_EQ(dialog->buttons.size(), 2u) << "no decline button";
    EXPECT_EQ(dialog->buttons[0].first, "Rate Now");
    EXPECT_EQ(dialog->buttons[1].first, "Later");
    // Answers by position in the button list, where 0 is "Rate Now".
    dialogs.Answer(0);
    EXPECT_TRUE(Logged("Rate Button pressed"));
    EXPECT_EQ(Opened(), std::vector<std::string>{
                            "https://play.google.com/store/apps/details?id=com.brightvale.gearmonger"});
}

TEST_F(AdsTest, NoInternetMessageShowsOncePerRun) {
    // The flag belongs to the class and outlives an engine, so it is set before the test and put
    // back at the end; otherwise the order of the tests could decide whether the message appears.
    PopupView::internet() = true;
    settings().values().internet = false;
    NativeDialogs& dialogs = NativeDialogs::Of(*engine_);
    Make("Menu").AddComponent<PopupView>();
    Frames(2);
    ASSERT_NE(dialogs.showing(), nullptr);
    EXPECT_EQ(dialogs.showing()->title, "No Internet!");
    dialogs.Answer(0);
    EXPECT_TRUE(Logged("Ok button Clicked"));
    Make("Menu again").AddComponent<PopupView>();
    Frames(2);
    // The connection is still off, so it is the message having been shown once that keeps it away.
    EXPECT_EQ(dialogs.showing(), nullptr);
    PopupView::internet() = true;
}

}  // namespace
}  // namespace ads_testing
