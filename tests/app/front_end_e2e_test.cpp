// Plays the game from a fresh install through the front end, headless, as a
// player would: splash, main menu (log in), mode and level selection, every
// laptop level, and back to the selection; then starts it again on the same
// data folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

// The splash fills for 8 s; each menu transition takes about 2 s. The first level comes in at about
// 19 s and is walked: the technician crosses the room, and its repair (or its card) comes up after
// the cut-away at the bench. Every level is played with its own script where it has one, else its
// placeholder card is tapped; the next level comes in about 1.5 s after "Next".
std::string FreshInstall() {
    std::string script = R"(
at 9    tap @Canvas/Language/Confirm
at 10   tap @Canvas/Login/NameField
at 10.5 type Ada
at 11   tap @Canvas/Login/Login
at 12   tap @Canvas/Menu/Play
at 16   tap @Canvas/Laptop
at 16.5 tap @"Canvas/Laptop Levels/Level 1"
at 17   tap @Canvas/Start
)";
    double next = 0;
    for (int n = 1; n <= 5; ++n) {
        const std::string level = "Modes/Laptop/Level " + std::to_string(n);
        const double start = n == 1 ? 20.5 : next + 1.5;  // the level script's time 0
        const LevelScript own = ReadLevelScript("lap" + std::to_string(n), start);
        if (own.found) {
            script += own.lines;
            next = own.last + 3;
        } else {
            if (n == 1) script += "at 21.5 axis Vertical 1\nat 23.5 axis Vertical 0\n";
            const double finish = n == 1 ? 27 : next + 2;
            script += "at " + std::to_string(finish) + " tap @\"" + level + "/Card/Finish\"\n";
            next = finish + 1;
        }
        script += "at " + std::to_string(next) + " tap @HUD/MissionComplete/Next\n";
    }
    return script + "at " + std::to_string(next + 3) + " tap @Canvas/Laptop\n";
}

// The same data folder again: no login, no language screen, straight to play.
// The secondary ads are on since the first run, so the menu asks for a rating
// two seconds in; the dialog stays over the next screen until answered.
constexpr const char* kSecondRun = R"(
at 9    tap @Canvas/Menu/Play
at 12.5 tap @"Ad Overlay/Dialog/Panel/Later"
at 13   tap @Canvas/Laptop
)";

class FrontEndEndToEndTest : public GameProcessTest {
protected:
    // Runs the game headless from its first scene; the dump of the end state.
    json Play(const std::string& dataFolder, const std::string& script, const std::string& more = "") {
        fs::remove(dir_ / "dump.json");
        const std::string scriptArg = script.empty() ? "" : " --script " + Write("script.txt", script).string();
        const Outcome run = RunGame(Common(dataFolder) + scriptArg + " " + more);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        json result = ReadDump();
        for (const auto& line : result["log"]) EXPECT_NE(line["level"], "error") << line["text"];
        return result;
    }

    static bool Shows(const json& dump, const std::string& path) { return Contains(dump["active_objects"], path); }
    static std::vector<std::string> Lines(const json& dump) {
        std::vector<std::string> lines;
        for (const auto& line : dump["log"]) lines.push_back(line["text"]);
        return lines;
    }
    // The laptop's level buttons as the selection screen shows them: usable ones without their lock.
    static void ExpectLaptopLevels(const json& dump, int usable) {
        for (int n = 1; n <= 5; ++n) {
            const std::string button = "Canvas/Laptop Levels/Level " + std::to_string(n);
            EXPECT_TRUE(Shows(dump, button)) << button;
            EXPECT_EQ(Shows(dump, button + "/Lock"), n > usable) << button;
        }
    }
};

TEST_F(FrontEndEndToEndTest, FreshInstallStartsAtTheSplashAndPlaysTheLaptopModeThrough) {
    const json splash = Play("peek", "", "--seconds 4.5");
    EXPECT_EQ(splash["scenes"], json::array({"Splash"}));
    EXPECT_EQ(splash["texts"]["Canvas/Percent"], "56%") << "8 seconds to 100%";
    EXPECT_TRUE(Shows(splash, "BGM(Clone)")) << "the music object is made";

    // Stopped right after the first level came in.
    const json level = Play("peek", FreshInstall(), "--seconds 21");
    EXPECT_EQ(level["scenes"], json::array({"LaptopOffice", "Gameplay"})) << "the office is loaded beside the level";
    EXPECT_EQ(level["texts"].value("HUD/Help/Text", ""), "Walk over to the desk: push the stick at the bottom left (or W A S D)") << "the first level is walked";
    EXPECT_TRUE(Shows(level, "Modes/Laptop/Level 1/Bench Trigger"));
    EXPECT_TRUE(Shows(level, "BGM(Clone)")) << "the music object is kept across loads";
    EXPECT_FALSE(level["sounds"]["BGM(Clone)"]["playing"]) << "the menus' music waits in a level";
    EXPECT_TRUE(level["sounds"]["Music"]["playing"]) << "the level plays its own";

    const json end = Play("player", FreshInstall());
    EXPECT_EQ(end["scenes"], json::array({"LevelSelection"}));
    EXPECT_EQ(end["store"]["name"], "Ada");
    EXPECT_EQ(end["store"]["login"], 1);
    EXPECT_EQ(end["store"]["Language"], 1);
    EXPECT_EQ(end["store"]["Mode"], 1);
    EXPECT_EQ(end["store"]["Activity1"], 4);
    EXPECT_EQ(end["store"]["UnlockedLevels1"], 5);
    ExpectLaptopLevels(end, 5);
    EXPECT_TRUE(Shows(end, "Canvas/Mode Marker/Complete"));
    EXPECT_FALSE(Shows(end, "Canvas/Mode Marker/Not Complete"));
    const std::vector<std::string> lines = Lines(end);
    std::vector<std::string> levels;
    for (const auto& line : lines)
        if (line.find("Activity Completed") != std::string::npos) levels.push_back(line);
    EXPECT_EQ(levels, (std::vector<std::string>{"Level 1 Activity Completed", "Level 2 Activity Completed",
                                                "Level 3 Activity Completed", "Level 4 Activity Completed",
                                                "Level 5 Activity Completed"}));
    int screens = 0;
    for (const auto& r : end["requests"]) screens += r["name"] == "LogScreen";
    EXPECT_EQ(screens, 3) << "the main menu once, the selection screen twice";

    // Started again on the same data folder: the menu greets the player by name...
    const json menu = Play("player", "", "--seconds 10");
    EXPECT_EQ(menu["scenes"], json::array({"MainMenu"}));
    EXPECT_EQ(menu["texts"]["Canvas/Menu/Player/Name"], "Ada");
    EXPECT_FALSE(Shows(menu, "Canvas/Login")) << "the login panel went away";
    EXPECT_FALSE(Shows(menu, "Canvas/Language")) << "the language was confirmed once";

    // ...and the selection screen still has the laptop mode done.
    const json again = Play("player", kSecondRun);
    EXPECT_EQ(again["scenes"], json::array({"LevelSelection"}));
    ExpectLaptopLevels(again, 5);
    EXPECT_TRUE(Shows(again, "Canvas/Mode Marker/Complete"));
    EXPECT_TRUE(Shows(again, "Canvas/Laptop Levels/Level 1"));
}

TEST_F(FrontEndEndToEndTest, AFreshInstallHasOnlyTheFirstLevelOfAModeAndNoLoginWithoutAName) {
    const json end = Play("player", R"(
at 9    tap @Canvas/Language/Confirm
at 10   tap @Canvas/Login/Login
at 12   tap @Canvas/Menu/Play
)", "--seconds 13");
    EXPECT_EQ(end["scenes"], json::array({"MainMenu"})) << "the menu is not shown before a name is given";
    EXPECT_TRUE(Shows(end, "Canvas/Login/Warning"));
    EXPECT_FALSE(end["store"].contains("login"));

    const json selection = Play("fresh", R"(
at 9    tap @Canvas/Language/Confirm
at 10   tap @Canvas/Login/NameField
at 10.5 type Bo
at 11   tap @Canvas/Login/Login
at 12   tap @Canvas/Menu/Play
at 16   tap @"Canvas/Mobile Phone"
)");
    EXPECT_EQ(selection["scenes"], json::array({"LevelSelection"}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Shows(selection, "Canvas/Mobile Phone Levels/Level " + std::to_string(n) + "/Lock"), n > 1) << n;
    EXPECT_TRUE(Shows(selection, "Canvas/Mode Marker/Not Complete"));
    EXPECT_EQ(selection["store"]["Mode"], 2);
}

}  // namespace
