// Broken content: each scene of tests/data/broken/ (and a few too big to
// commit, made here) must stop the headless game with exit 1 and a message
// naming the file and the place, never a crash, a sanitizer report or a hang.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

class BrokenContentTest : public GameProcessTest {
protected:
    // stem → the message it must give: "scenes/STEM.json: place: problem", the template's file
    // for a fault inside a template, or enough of a message whose place is long.
    std::vector<std::pair<std::string, std::string>> cases_;

    void SetUp() override {
        const fs::path broken = fs::path(GM_TEST_DATA) / "broken";
        fs::create_directories(dir_ / "content" / "scenes");
        fs::copy(broken / "templates", dir_ / "content" / "templates");
        std::ifstream expected(broken / "expected.txt");
        for (std::string line; std::getline(expected, line);) {
            const auto tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            const std::string stem = line.substr(0, tab);
            fs::copy_file(broken / (stem + ".json"), dir_ / "content" / "scenes" / (stem + ".json"));
            cases_.emplace_back(stem, line.substr(tab + 1));
        }
        const std::string huge(5 << 20, 'x');
        Add("huge-asset-path", R"({"objects": [{"name": "A", "components": [{"type": "Image", "fields": {"sprite": {"asset": "/)" +
                                   huge + R"("}}}]}]})",
            "A: Image.sprite: asset path '/xxxx");
        Add("huge-unknown-key", R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})", "A: unknown key 'xxxx");
        Add("huge-number", R"({"objects": [{"name": "A", "components": [{"type": "Demo::PressCounter", "fields": {"goal": )" +
                               std::string(100000, '9') + "}}]}]}",
            "line 1, column 93: number out of range: '9999");
        Add("json-nested-a-million-deep", R"({"objects": [{"name": "A", "tag": )" + std::string(1'000'000, '[') + "}]}",
            "nested deeper than 512 levels");

        std::string list = R"({"scenes": [)";
        for (std::size_t i = 0; i < cases_.size(); ++i) list += (i ? ", \"" : "\"") + cases_[i].first + "\"";
        Write("content/build.json", list + "]}");
    }

    void Add(const std::string& stem, const std::string& text, const std::string& expected) {
        Write("content/scenes/" + stem + ".json", text);
        cases_.emplace_back(stem, "scenes/" + stem + ".json: " + expected);
    }
};

TEST_F(BrokenContentTest, EveryBrokenSceneExitsOneNamingTheFileAndThePlace) {
    ASSERT_GE(cases_.size(), 40u) << "the corpus in tests/data/broken was not read";
    for (const auto& [stem, says] : cases_) {
        SCOPED_TRACE(stem);
        const Outcome run = RunGame(Common() + " --content " + (dir_ / "content").string() + " --scene " + stem +
                                        " --frames 3",
                                    "timeout 60");
        const std::string shown = run.output.substr(0, 2000);
        EXPECT_EQ(run.exitCode, 1) << shown;
        EXPECT_NE(run.output.find(says), std::string::npos) << "expected: " << says << "\n" << shown;
        EXPECT_LT(run.output.size(), 20'000u) << "a huge value was echoed whole";
    }
}

}  // namespace
