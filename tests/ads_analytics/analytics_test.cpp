// The analytics requests against a local server: the fields, their order and
// escaping, the per-edition tracking id, and nothing sent without an endpoint.

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "../support/local_server.h"
#include "ads_analytics/add_ids.h"
#include "ads_analytics/google_analytics.h"
#include "ads_fixture.h"
#include "platform/input/input_state.h"
#include "platform/net/web_requests.h"
#include "progress/progress_keys.h"

namespace ads_testing {
namespace {

class AnalyticsTest : public AdsTest {
protected:
    // The frame lets the component start, so the endpoint, the preferences and the property ids
    // have to be set before this call.
    GoogleAnalytics& Facade() {
        Object& o = Make("Analytics");
        auto& facade = o.AddComponent<GoogleAnalytics>();
        Frames(1);
        return facade;
    }
    // The targets the server saw, once `count` arrived (or after about five seconds).
    std::vector<std::string> Arrived(std::size_t count) {
        for (int i = 0; i < 1000 && server_.Targets().size() < count; ++i) {
            // Frames keep the engine's side of the requests moving while the sleep gives the
            // server real time. On a timeout the shorter list is returned and the caller's check
            // reports it.
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return server_.Targets();
    }
    // Builds the part of the query shared by all report types, ending in "&" so that the caller
    // can append the fields of its own type. The client id is random, so it is read from the
    // facade's own report: counting v, ul, t, sr, an, a, tid and aid from 0, cid is field 8.
    std::string Fixed(const GoogleAnalytics& facade, const std::string& type, const std::string& tid) {
        const Vector2 screen = engine_->input().screenSize();
        return "/collect?v=1&ul=en-us&t=" + type + "&sr=" + std::to_string(static_cast<int>(screen.x)) + "x" +
               std::to_string(static_cast<int>(screen.y)) + "&an=1&a=448166238&tid=" + tid + "&aid=1&cid=" +
               facade.ReportQuery("", {})[8].second + "&_u=.sB&av=1.0.0&_v=ma1b3&";
    }

    testing_support::LocalServer server_;
};

TEST_F(AnalyticsTest, ScreenViewsAndEventsArriveWithTheirFieldsInOrder) {
    server_.server().Get("/collect", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
    settings().values().analyticsEndpoint = server_.Start();
    GoogleAnalytics& facade = Facade();
    EXPECT_EQ(facade.ReportQuery("", {})[8].second.size(), 32u) << "a random client id";
    // The two bytes are one accented letter in UTF-8 and must come out escaped byte by byte, as
    // %C3%A9. The "&" must become %26, or the server would read the "x" as a new field.
    facade.LogScreen("Level Skiped = 3 \xC3\xA9&x");
    facade.LogEvent("Ads", "Shown & closed");
    // The two run at once: either may arrive first.
    EXPECT_THAT(Arrived(2), ::testing::UnorderedElementsAre(
                                Fixed(facade, "appview", "UA-000000000-00") +
                                    "cd=Level%20Skiped%20%3D%203%20%C3%A9%26x&qt=2500&z=185",
                                Fixed(facade, "event", "UA-000000000-00") + "ec=Ads&ea=Shown%20%26%20closed&qt=2500&z=185"));
}

TEST_F(AnalyticsTest, TheAmazonEditionReportsUnderItsOwnId) {
    server_.server().Get("/collect", [](const httplib::Request&, httplib::Response& r) { r.status = 204; });
    settings().values().analyticsEndpoint = server_.Start();
    // The id is a static shared with the other tests, so it is put back as soon as the facade has
    // started. The check after that shows the facade holds its own copy.
    const std::string saved = AddIds::AmazonPropertyID;
    AddIds::AmazonPropertyID = "UA-111111111-11";
    // Chooses the Amazon edition, and has to be stored before the facade starts.
    PlayerPrefs::SetInt(progress::kAmazonAds, 1);
    GoogleAnalytics& facade = Facade();
    AddIds::AmazonPropertyID = saved;
    EXPECT_EQ(facade.propertyID, "UA-111111111-11");
    facade.LogScreen("RU");
    const auto targets = Arrived(1);
    // Stops the test here if nothing arrived, since the next line reads the first element.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_NE(targets[0].find("&tid=UA-111111111-11&"), std::string::npos) << targets[0];
}

TEST_F(AnalyticsTest, WithoutAnEndpointReportsAreOnlyRecorded) {
    GoogleAnalytics& facade = Facade();
    facade.LogScreen("In Main Menu");
    EXPECT_TRUE(Logged("[analytics] LogScreen: In Main Menu"));
    EXPECT_EQ(engine_->FindService<WebRequests>(), nullptr) << "no request was made";
}

}  // namespace
}  // namespace ads_testing
