// Every `./scripts/play` example in the README and the docs runs as written
// (headless, on the built game): each keeps its progress in a scratch folder,
// and its script finds every object it names.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

std::vector<std::string> ExampleCommands(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> commands;
    std::string line;
    while (std::getline(in, line)) {
        // Command lines of code blocks, not mentions in the text.
        const auto at = line.find_first_not_of(' ');
        if (at != std::string::npos && line.compare(at, 15, "./scripts/play ") == 0 &&
            line.find("--headless") != std::string::npos)
            commands.push_back(line.substr(at));
    }
    return commands;
}

class DocsExamplesTest : public GameProcessTest {};

TEST_F(DocsExamplesTest, EveryPlayExampleUsesAScratchFolderAndRunsClean) {
    const fs::path repo(GM_REPO_DIR);
    std::vector<fs::path> files = {repo / "README.md"};
    for (const auto& entry : fs::directory_iterator(repo / "docs"))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    int ran = 0;
    for (const fs::path& file : files)
        for (std::string command : ExampleCommands(file)) {
            SCOPED_TRACE(file.filename().string() + ": " + command);
            const std::regex dataDir(R"(--data-dir (\S+))");
            std::smatch m;
            if (!std::regex_search(command, m, dataDir)) {
                ADD_FAILURE() << "writes to the player's own data folder";
                continue;
            }
            // Run it from the repository, in this test's folder instead of the example's.
            command = std::regex_replace(command, dataDir, "--data-dir " + (dir_ / ("data" + std::to_string(ran))).string());
            command = std::regex_replace(command, std::regex(R"(--dump \S+)"), "--dump " + (dir_ / "dump.json").string());
            command = std::regex_replace(command, std::regex(R"(docs/examples/)"), (repo / "docs" / "examples").string() + "/");
            const Outcome run = RunGame(command.substr(std::string("./scripts/play ").size()));
            EXPECT_EQ(run.exitCode, 0) << run.output;
            const json dump = ReadDump();
            for (const auto& line : dump["log"]) EXPECT_NE(line["level"], "error") << line["text"];
            ++ran;
        }
    EXPECT_GE(ran, 6) << "the README's and docs' examples were found";
}

}  // namespace
