// Plays the path sandbox headless: a tap shows the way on the navigation
// mesh, the guide runs it with its trail, another button takes it away.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

struct Point {
    float x, y, z;
};

class PathSandboxTest : public GameProcessTest {
protected:
    json Play(const std::string& script, const std::string& seconds) {
        const Outcome run = RunGame(Common() + " --scene PathSandbox --script " + Write("script.txt", script).string() +
                                    " --seconds " + seconds);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadDump();
    }
    static bool Active(const json& dump, const std::string& path) { return Contains(dump["active_objects"], path); }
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
