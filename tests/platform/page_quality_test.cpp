// The quality the page's canvas starts with: the command line, the player's
// stored choice in the data folder, or the renderer, in that order.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"
#include "platform/web/page_quality.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PageQualityTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters inside pattern itself, which is why it gets the writable
    // buffer and why folder_ is set only afterwards.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gm-page-quality-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the file through the real store, so the format is the one PageStartQuality has to
    // read. The second entry makes sure the choice is looked up by key among others.
    void Store(int quality) {
        Log log;
        KeyValueStore store(folder_ / kKeyValueStoreFileName, log);
        store.SetInt(kRenderQualityKey, quality);
        store.SetString("name", "Ada");
        store.Save();
    }

    fs::path folder_;
};

TEST_F(PageQualityTest, CommandLineThenStoredChoiceThenRenderer) {
    struct Case {
        const char* what;
        std::optional<RenderQuality> commandLine;
        std::optional<int> stored;  // nothing: no choice stored
        bool software;
        RenderQuality expected;
        // Whether the renderer callback has to run. It must stay uncalled once the command line or
        // a stored choice has decided.
        bool asksRenderer;
    };
    const Case cases[] = {
        {"nothing chosen, graphics card", std::nullopt, std::nullopt, false, RenderQuality::High(), true},
        {"nothing chosen, software WebGL", std::nullopt, std::nullopt, true, RenderQuality::Low(), true},
        {"stored auto, software WebGL", std::nullopt, kAutoRenderQuality, true, RenderQuality::Low(), true},
        {"stored high on software WebGL", std::nullopt, 1, true, RenderQuality::High(), false},
        {"stored low on a graphics card", std::nullopt, 0, false, RenderQuality::Low(), false},
        {"command line low over stored high", RenderQuality::Low(), 1, false, RenderQuality::Low(), false},
        {"command line high over software", RenderQuality::High(), std::nullopt, true, RenderQuality::High(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever the row before stored has to go, or a row with no stored choice would still
        // find one.
        fs::remove(folder_ / kKeyValueStoreFileName);
        if (c.stored) Store(*c.stored);
        int asked = 0;
        // The callback counts its calls. Stored 1 on software WebGL must give High with asked
        // still 0, while stored auto falls through and gives Low with asked at 1.
        const RenderQuality quality = PageStartQuality(c.commandLine, folder_, [&] { ++asked; return c.software; });
        EXPECT_EQ(c.expected, quality);
        EXPECT_EQ(c.asksRenderer ? 1 : 0, asked);
    }
}

// A damaged or foreign store file (or a folder in its place) counts as no choice and is left where it is
// for the store itself to set aside and report.
TEST_F(PageQualityTest, UnreadableStoreIsTheAutomaticChoiceAndStaysUntouched) {
    // Three of these texts hold a value that a careless reader could take as high: a foreign
    // format, a word and 1.5 cut down to 1. The callback reports software, so Low shows that the
    // value was ignored.
    const char* contents[] = {
        "{ not json",
        R"({"format": "something-else", "version": 1, "entries": {"gearmonger.renderQuality": 1}})",
        R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"gearmonger.renderQuality": "high"}})",
        R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"gearmonger.renderQuality": 1.5}})",
    };
    const fs::path file = folder_ / kKeyValueStoreFileName;
    for (const char* text : contents) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_EQ(RenderQuality::Low(), PageStartQuality(std::nullopt, folder_, [] { return true; }));
        std::ifstream in(file);
        EXPECT_EQ(std::string(text), std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // The name must be free before a folder can take it.
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(RenderQuality::Low(), PageStartQuality(std::nullopt, folder_, [] { return true; }));
    EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace engine
