// The facade's switches, the wrappers' fallbacks over a table of network
// outcomes, and how a covering ad takes the game's time and sound and gives them back.

#include <ostream>

#include "ads_analytics/adds_calling.h"
#include "ads_fixture.h"
#include "progress/progress_keys.h"

namespace ads_testing {
namespace {

using F = AdFormat;
using O = AdOutcome;

// One row of a scenario: what the named network answers when asked for this format.
struct NetworkAnswer {
    const char* network;
    F format;
    O outcome;
};

// One scenario for the wrappers. The answers and the two stored switches go in, request is the
// call under test, and shown and bigAd are what must come out.
struct FallbackCase {
    const char* name;
    std::vector<NetworkAnswer> answers;  // every other network has nothing loaded
    int pop;
    int amazon;
    // A plain function pointer is enough because the wrappers are static and take no arguments.
    void (*request)();
    std::vector<std::string> shown;  // what the networks showed, in order
    bool bigAd;                      // the in-house full-screen ad came up
};

// GoogleTest finds this through argument-dependent lookup and prints the case by its name in
// messages.
void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

// Joins the ads fixture to a FallbackCase parameter, so the test body below runs once for each row
// of the table.
class FallbackTest : public AdsTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, RequestEndsWhereTheNetworksSay) {
    const FallbackCase& c = GetParam();
    // Outcomes have to be in place before Bootstrap, because the networks make their first loads
    // during it.
    for (const auto& a : c.answers) Outcome(a.network, a.format, a.outcome);
    InHouseAds();
    Bootstrap(false, false, false, c.amazon == 1);
    // Show_Ads needs this switch at 1: the case NothingWithoutSecondaryAds has an AdMob ad loaded
    // but pop 0, and expects nothing to be shown.
    PlayerPrefs::SetInt(progress::kPop, c.pop);
    c.request();
    // Comparing the whole ordered list also catches an extra ad shown after the right one.
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(BigAdShowing(), c.bigAd);
    Frames(400);  // every covering ad closes by itself without a window
    EXPECT_FALSE(networks().covering());
}

// The rows follow the order in which Show_Ads tries its sources: Audience Network, AdMob,
// ironSource, AppLovin, the video network and last the in-house ad. Rows with two answers prove
// which one goes first; rows with one prove that the request gets that far when earlier sources
// have nothing. An ad that loads but fails to show ends the request. With amazon at 1, only AdMob
// is used and the in-house ad stays away. The closing lambda builds test names, so case names must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Waterfall, FallbackTest,
    ::testing::Values(
        FallbackCase{"AudienceNetworkFirst", {{"facebook", F::Interstitial, O::Loaded}, {"admob", F::Interstitial, O::Loaded}},
                     1, 0, AddsCalling::Show_Ads, {"facebook interstitial"}, false},
        FallbackCase{"NothingWithoutSecondaryAds", {{"admob", F::Interstitial, O::Loaded}}, 0, 0, AddsCalling::Show_Ads,
                     {}, false},
        FallbackCase{"AdmobNext", {{"admob", F::Interstitial, O::Loaded}, {"ironsource", F::Rewarded, O::Loaded}}, 1, 0,
                     AddsCalling::Show_Ads, {"admob interstitial"}, false},
        FallbackCase{"IronSourceVideoBeforeItsInterstitial",
                     {{"ironsource", F::Rewarded, O::Loaded}, {"ironsource", F::Interstitial, O::Loaded}}, 1, 0,
                     AddsCalling::Show_Ads, {"ironsource rewarded"}, false},
        FallbackCase{"IronSourceInterstitial", {{"ironsource", F::Interstitial, O::Loaded}}, 1, 0, AddsCalling::Show_Ads,
                     {"ironsource interstitial"}, false},
        FallbackCase{"AppLovinIncentivised", {{"applovin", F::Rewarded, O::Loaded}, {"applovin", F::Interstitial, O::Loaded}},
                     1, 0, AddsCalling::Show_Ads, {"applovin rewarded"}, false},
        FallbackCase{"AppLovinPreloaded", {{"applovin", F::Interstitial, O::Loaded}}, 1, 0, AddsCalling::Show_Ads,
                     {"applovin interstitial"}, false},
        FallbackCase{"VideoNetworkLast", {{"video", F::Rewarded, O::Loaded}}, 1, 0, AddsCalling::Show_Ads,
                     {"video rewarded"}, false},
        FallbackCase{"InHouseWhenNoNetworkHasAnAd", {}, 1, 0, AddsCalling::Show_Ads, {}, true},
        FallbackCase{"FailedShowFallsNoFurther", {{"facebook", F::Interstitial, O::FailsToShow}}, 1, 0,
                     AddsCalling::Show_Ads, {}, false},
        FallbackCase{"RewardedFromAudienceNetwork", {{"facebook", F::Rewarded, O::Rewarded}}, 0, 0,
                     AddsCalling::Show_Rewarded_Ads, {"facebook rewarded"}, false},
        FallbackCase{"RewardedFallsBackOnTheWaterfall", {{"applovin", F::Interstitial, O::Loaded}}, 1, 0,
                     AddsCalling::Show_Rewarded_Ads, {"applovin interstitial"}, false},
        FallbackCase{"AmazonShowsOnlyAdmob", {{"facebook", F::Interstitial, O::Loaded}, {"applovin", F::Interstitial, O::Loaded}},
                     1, 1, AddsCalling::Show_Ads, {}, false},
        FallbackCase{"AmazonAdmob", {{"admob", F::Interstitial, O::Loaded}, {"facebook", F::Rewarded, O::Loaded}}, 1, 1,
                     AddsCalling::Show_Rewarded_Ads, {"admob interstitial"}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// Activating an object that carries Adds must turn its four flags into stored preferences.
TEST_F(AdsTest, BootstrapWritesTheSwitches) {
    struct Case {
        bool smart, top, family, amazon;
        int banner, isFamily, amazonAds;
    };
    // The smart banner wins over the top one: both flags give 1, the top flag alone gives 2 and
    // neither gives 0.
    for (const Case& c : {Case{true, true, true, false, 1, 1, 0}, Case{false, true, false, false, 2, 0, 0},
                          Case{false, false, true, true, 0, 0, 1}}) {
        // Any value other than 1 would do here; it proves that the bootstrap itself writes the 1
        // checked below.
        PlayerPrefs::SetInt(progress::kShowAds, 7);
        // The object starts inactive so that the flags can be set before activation makes the
        // component read them.
        Object& ads = Make("Boot", nullptr, false);
        Adds& adds = ads.AddComponent<Adds>();
        adds.SmartBanner = c.smart, adds.TopBanner = c.top, adds.IsFamily = c.family, adds.IsAmazon = c.amazon;
        ads.SetActive(true);
        EXPECT_EQ(PlayerPrefs::GetInt(progress::kBanner), c.banner);
        EXPECT_EQ(PlayerPrefs::GetInt(progress::kIsFamily), c.isFamily);
        EXPECT_EQ(PlayerPrefs::GetInt(progress::kAmazonAds), c.amazonAds);
        EXPECT_EQ(PlayerPrefs::GetInt(progress::kShowAds), 1);
    }
}

// A stored 0 uses up a single request: the first call shows nothing and puts the switch back to 1,
// and the second shows the ad that was loaded all along.
TEST_F(AdsTest, ShowAdsZeroSkipsOneRequest) {
    Outcome("facebook", F::Interstitial, O::Loaded);
    Bootstrap();
    PlayerPrefs::SetInt(progress::kShowAds, 0);
    AddsCalling::Show_Ads();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(PlayerPrefs::GetInt(progress::kShowAds), 1);
    AddsCalling::Show_Ads();
    EXPECT_EQ(Shown(), std::vector<std::string>{"facebook interstitial"});
}

// Runs a rewarded ad and then an interstitial, since both cover the game and must hand back what
// they took.
TEST_F(AdsTest, CoveringAdPausesTimeAndSoundAndGivesThemBack) {
    Outcome("facebook", F::Rewarded, O::Rewarded);
    Outcome("facebook", F::Interstitial, O::Closed);
    Bootstrap();
    // A scale of 0.5 tells giving back the saved value apart from simply resetting it to 1.
    engine_->time().timeScale = 0.5f;
    AddsCalling::Show_Rewarded_Ads();
    ASSERT_TRUE(networks().covering());
    EXPECT_EQ(engine_->time().timeScale, 0);
    EXPECT_TRUE(AudioSource::pause());
    // Stays short of the three seconds, so the Close that follows must have no effect.
    Frames(60);
    networks().Close();  // the close button shows after three seconds
    EXPECT_TRUE(networks().covering());
    Frames(300);  // the five-second countdown
    EXPECT_FALSE(networks().covering());
    EXPECT_EQ(engine_->time().timeScale, 0.5f);
    EXPECT_FALSE(AudioSource::pause());
    // Exactly one record: the reward is given once for the ad that ran to its end.
    EXPECT_EQ(NetworkRecords("rewarded"), std::vector<std::string>{"facebook rewarded"});

    AudioSource::SetPause(true);  // the player's own sound switch survives an ad
    AddsCalling::Show_Ads();
    Frames(240);
    EXPECT_FALSE(networks().covering());
    EXPECT_TRUE(AudioSource::pause());
    EXPECT_EQ(NetworkRecords("closed"), std::vector<std::string>{"facebook interstitial"});
}

// The reload is checked indirectly: the second interstitial can only show if a new one was loaded
// after the first.
TEST_F(AdsTest, LoadsAreLoggedAndReloadedAfterEachShow) {
    Outcome("facebook", F::Interstitial, O::Loaded);
    // Only the Audience Network interstitial has an ad, so this one start produces both the
    // success message and the failure messages checked below.
    Bootstrap();
    EXPECT_TRUE(Logged("Interstitial ad loaded."));
    EXPECT_TRUE(Logged("RewardedVideo ad failed to load with error: No fill"));
    EXPECT_TRUE(Logged("AdmobScript- OnAdFailedToLoad() was fired "));
    AddsCalling::Show_Ads();
    // Lets the first ad close by itself before the second request is made.
    Frames(240);
    AddsCalling::Show_Ads();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"facebook interstitial", "facebook interstitial"}));
}

TEST_F(AdsTest, StorePagesFollowTheEdition) {
    struct Case {
        int amazon, family;
        std::vector<std::string> opened;
    };
    const std::string play = "https://play.google.com/store/apps/details?id=com.brightvale.gearmonger";
    const std::string amazon = "amzn://apps/android?p=com.brightvale.gearmonger";
    // With amazon at 0, the family value picks the page: 0 opens the developer's page, 1 the
    // game's own page and 2 nothing. With amazon at 1 and family 0, the link uses the other
    // store's scheme.
    for (const Case& c : {Case{0, 0, {"https://play.google.com/store/apps/developer?id=Brightvale"}},
                          Case{0, 1, {play}}, Case{0, 2, {}}, Case{1, 0, {amazon}}}) {
        // The preferences are written directly, without a bootstrap, so that the family value 2
        // can be tried as well.
        PlayerPrefs::SetInt(progress::kAmazonAds, c.amazon);
        PlayerPrefs::SetInt(progress::kIsFamily, c.family);
        // Opened pages pile up over the loop, so only the entries added after this count are
        // compared.
        const auto before = Opened().size();
        AddsCalling::More_Games();
        const auto all = Opened();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.opened)
            << "AmazonAds " << c.amazon << ", IsFamily " << c.family;
    }
}

TEST_F(AdsTest, BannerFailureBringsTheInHouseBannerUntilBannersAreRemoved) {
    // Audience Network is given no outcome and so has nothing loaded, which sends the request on
    // to AdMob.
    Outcome("admob", F::Banner, O::NotLoaded);
    InHouseAds();
    Bootstrap(false, true);
    PlayerPrefs::SetInt(progress::kPop, 1);
    AddsCalling::Top_Banner();  // Audience Network fails, then AdMob's top banner fails
    EXPECT_TRUE(InHouseBannerShowing());

    AddsCalling::Remove_Banner();
    EXPECT_FALSE(InHouseBannerShowing());
    EXPECT_EQ(PlayerPrefs::GetInt(progress::kBanner), 0);
    // A failure reported after the removal must not bring the in-house banner back.
    AddsCalling::Admob_Banner_Failed();
    EXPECT_FALSE(InHouseBannerShowing());
}

TEST_F(AdsTest, BannersShowInTheirPlaces) {
    Outcome("facebook", F::Banner, O::Loaded);
    Outcome("admob", F::Banner, O::Loaded);
    Bootstrap(true);
    AddsCalling::Top_Banner();
    // ASSERT ends the test here on a missing entry, since at() on the next line would throw.
    ASSERT_TRUE(networks().banners().count("facebook"));
    EXPECT_EQ(networks().banners().at("facebook").position, BannerPosition::Top);
    // Asked twice: first without the secondary-ads switch, when nothing may appear, then with it
    // at 1.
    AddsCalling::Pannels_Banner();
    EXPECT_FALSE(networks().banners().count("defaultBanner")) << "the panel banner waits for the secondary ads";
    PlayerPrefs::SetInt(progress::kPop, 1);
    AddsCalling::Pannels_Banner();
    ASSERT_TRUE(networks().banners().count("defaultBanner"));
    EXPECT_EQ(networks().banners().at("defaultBanner").position, BannerPosition::MiddleLeft);
    AdmobScript::instance()->BannerBC();
    EXPECT_EQ(networks().banners().at("admob").position, BannerPosition::Bottom);
    EXPECT_EQ(networks().banners().at("admob").width, 0) << "smart size";
    // The checks after this cover the Audience Network and AdMob banners; nothing is asserted
    // about the panel banner.
    AddsCalling::Remove_Banner();
    EXPECT_FALSE(networks().banners().count("facebook"));
    EXPECT_FALSE(networks().banners().count("admob"));
}

// An option has the form network=outcome or network.format=outcome, and both forms are tried.
TEST_F(AdsTest, AdOptionsAreCheckedWhole) {
    std::string error;
    // Without a format the outcome is set for the network as a whole; the banner serves as the
    // sample.
    EXPECT_TRUE(settings().ApplyAdOption("ironsource=loaded", error));
    EXPECT_EQ(settings().OutcomeOf("ironsource", F::Banner), O::Loaded);
    EXPECT_TRUE(settings().ApplyAdOption("video.rewarded=closed", error));
    EXPECT_EQ(settings().OutcomeOf("video", F::Rewarded), O::Closed);
    // One bad option for each way to fail: unknown network, unknown format, unknown outcome and no
    // outcome at all.
    for (const char* bad : {"chartboost=loaded", "admob.video=loaded", "admob.banner=maybe", "admob.banner"}) {
        EXPECT_FALSE(settings().ApplyAdOption(bad, error)) << bad;
        // The message must contain the rejected option in full, so that its reader can tell which
        // one was wrong.
        EXPECT_NE(error.find(bad), std::string::npos);
    }
}

}  // namespace
}  // namespace ads_testing
