// services.json: the stand-ins' settings, read field by field.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/ads/service_settings.h"

namespace engine::testing {
namespace {

class ServiceSettingsTest : public EngineTest {
protected:
    // Passes the text through a real file, because the reader takes a path and names that file in
    // its errors. Those go to the engine's log, where the test picks them up with Errors().
    ServiceSettingsValues Read(const std::string& text) {
        const auto file = std::filesystem::temp_directory_path() / ("gm-services-" + std::to_string(::getpid()) + ".json");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the reader opens the file.
        std::ofstream(file) << text;
        auto values = ServiceSettings::Read(file, engine().log());
        std::filesystem::remove(file);
        return values;
    }
};

TEST_F(ServiceSettingsTest, GoodFieldsAreTakenAndBadOnesNamedWithTheirFile) {
    // One outcome here is acceptable, the facebook interstitial. "loaded" is a valid outcome, but
    // "video" is no format, so that entry is dropped as well.
    const auto values = Read(R"({"ads": {"facebook": {"interstitial": "closed", "video": "loaded"},
                                         "admob": {"banner": "maybe"}, "chartboost": {}},
                                 "analyticsEndpoint": 7, "installedApps": ["com.a"], "adCloseSeconds": 30})");
    EXPECT_EQ(values.adOutcomes.at({"facebook", AdFormat::Interstitial}), AdOutcome::Closed);
    EXPECT_EQ(values.adOutcomes.size(), 1u);
    EXPECT_EQ(values.installedApps, std::vector<std::string>{"com.a"});
    EXPECT_EQ(values.analyticsEndpoint, "") << "a wrong type keeps the default";
    // The 30 is cut to 5 without an error: the four expected below all belong to other fields.
    EXPECT_EQ(values.adCloseSeconds, 5) << "the close button comes within five seconds";
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 4u);
    for (const auto& e : errors) EXPECT_NE(e.find("gm-services-"), std::string::npos) << e;
    // The JSON library keeps object keys sorted, so admob and chartboost are reported before
    // facebook although the text begins with facebook.
    EXPECT_NE(errors[0].find("ads.admob.banner: the outcome must be one of loaded,"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("ads.chartboost: not an ad network"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("ads.facebook.video: not a format"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("field \"analyticsEndpoint\" has the wrong type"), std::string::npos) << errors[3];

    // Errors pile up over the test, so the newest is taken from the back.
    Read("not json");
    EXPECT_NE(Errors().back().find("not a JSON object; the service settings keep their defaults"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
