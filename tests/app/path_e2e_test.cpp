// Plays the path sandbox headless: a tap shows the way on the navigation
// mesh, the guide runs it with its trail, another button takes it away.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Point {
    float x, y, z;
};

class PathSandboxTest : public ::testing::Test {
protected:
    PathSandboxTest() {
        dir_ = fs::temp_directory_path() / ("gm-path-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~PathSandboxTest() override { fs::remove_all(dir_); }

    json Play(const std::string& script, const std::string& seconds) {
        const fs::path scriptFile = dir_ / "script.txt";
        std::ofstream(scriptFile) << script;
        const std::string command = std::string(GM_GEARMONGER) + " --headless --scene PathSandbox --data-dir " +
                                    (dir_ / "data").string() + " --dump " + (dir_ / "dump.json").string() +
                                    " --script " + scriptFile.string() + " --seconds " + seconds + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        std::ifstream in(dir_ / "dump.json");
        return json::parse(in);
    }
    static bool Active(const json& dump, const std::string& path) {
        for (const auto& p : dump["active_objects"])
            if (p == path) return true;
        return false;
    }
    // The ribbon's points, from its dump text "N points (x, y, z) ...".
    static std::vector<Point> Ribbon(const json& dump) {
        std::vector<Point> points;
        if (!dump["texts"].contains("PathLine")) return points;
        std::string text = dump["texts"]["PathLine"].get<std::string>();
        for (char& c : text)
            if (c == '(' || c == ')' || c == ',') c = ' ';
        std::istringstream in(text);
        std::size_t count = 0;
        std::string word;
        in >> count >> word;
        Point p{};
        while (in >> p.x >> p.y >> p.z) points.push_back(p);
        EXPECT_EQ(points.size(), count) << text;
        return points;
    }

    fs::path dir_;
};

TEST_F(PathSandboxTest, ATapShowsTheWayAroundTheBenchAndTheGuideRunsIt) {
    const json dump = Play("at 0.5 tap @HUD/ShowPath\n", "1.0");
    const auto ribbon = Ribbon(dump);
    ASSERT_GE(ribbon.size(), 3u) << "the bench is in the way";
    EXPECT_NEAR(ribbon.front().x, -7, 0.1);  // from the technician ...
    EXPECT_NEAR(ribbon.front().z, -2, 0.1);
    EXPECT_NEAR(ribbon.back().x, 8, 0.1);  // ... to the door
    EXPECT_NEAR(ribbon.back().z, 5, 0.1);
    for (const Point& p : ribbon) EXPECT_NEAR(p.y, 0.05, 0.1) << "lies on the floor";
    EXPECT_TRUE(Active(dump, "Guide"));
    EXPECT_EQ(dump["texts"]["Guide/Trail"].get<std::string>().rfind("emitting", 0), 0u);
    EXPECT_TRUE(dump["log"].empty()) << dump["log"];
}

TEST_F(PathSandboxTest, TappingTheDoorShowsTheWayToo) {
    // A press on the door's collider, seen through the main camera.
    const json dump = Play("at 0.5 tap @Door\n", "1.0");
    const auto ribbon = Ribbon(dump);
    ASSERT_GE(ribbon.size(), 3u);
    EXPECT_NEAR(ribbon.back().x, 8, 0.1);
    EXPECT_TRUE(Active(dump, "Guide"));
}

TEST_F(PathSandboxTest, TheGuideStopsNearTheDoorAndThePathCanBeHidden) {
    const json arrived = Play("at 0.5 tap @HUD/ShowPath\n", "7.0");
    EXPECT_EQ(arrived["texts"]["Guide/Trail"].get<std::string>().rfind("emitting", 0), std::string::npos);
    EXPECT_TRUE(Active(arrived, "PathLine"));

    const json hidden = Play("at 0.5 tap @HUD/ShowPath\nat 6.0 tap @HUD/HidePath\n", "7.0");
    EXPECT_FALSE(Active(hidden, "PathLine"));
    EXPECT_TRUE(hidden["log"].empty()) << hidden["log"];
}

}  // namespace
