// Every `./scripts/play` example in the README and the docs runs as written
// (headless, on the built game): each keeps its progress in a scratch folder,
// and its script finds every object it names.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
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

// Every object path of a scene or template file (names from the root joined
// by "/"), template instances with their template's children.
void CollectPaths(const json& object, const std::string& prefix, const fs::path& content, std::set<std::string>& paths) {
    const std::string path = prefix.empty() ? object.value("name", "") : prefix + "/" + object.value("name", "");
    paths.insert(path);
    std::vector<json> children = object.value("children", std::vector<json>{});
    if (object.contains("template")) {
        std::ifstream in(content / "templates" / (object["template"].get<std::string>() + ".json"));
        const json templ = json::parse(in);
        for (const json& root : templ.at("objects"))
            for (const json& child : root.value("children", std::vector<json>{})) children.push_back(child);
    }
    for (const json& child : children) CollectPaths(child, path, content, paths);
}

TEST_F(DocsExamplesTest, TheHeadlessGuideNamesOnlyObjectsTheScenesHave) {
    const fs::path repo(GM_REPO_DIR), content = repo / "content";
    std::set<std::string> paths;
    for (const auto& entry : fs::directory_iterator(content / "scenes")) {
        std::ifstream in(entry.path());
        const json scene = json::parse(in);
        for (const json& root : scene.at("objects")) CollectPaths(root, "", content, paths);
    }
    std::ifstream in(repo / "docs" / "headless.md");
    const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::regex reference(R"(@"([^"]+)\"|@([A-Za-z][A-Za-z0-9_/]*))");
    int named = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), reference); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (path == "Obj" || path == "Path/To/Object") continue;  // placeholders of the syntax
        ++named;
        EXPECT_TRUE(paths.count(path)) << "docs/headless.md names " << path << ", which no scene has";
    }
    EXPECT_GT(named, 5);
}

}  // namespace
