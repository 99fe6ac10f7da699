// Escape as a phone's back button, headless, in every screen it acts on: it
// closes what was opened last, pauses a level, leaves the selection, and on
// the main menu asks before the app ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

class BackKeyEndToEndTest : public GameProcessTest {
protected:
    // Each run on a data folder of its own.
    json Play(const std::string& args, const std::string& script) {
        const Outcome run = RunGame(Common("data" + std::to_string(runs_++)) + " " + args + " --script " + Write("script.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output_ = run.output;
        return ReadDump();
    }
    static bool Shows(const json& dump, const std::string& path) { return Contains(dump["active_objects"], path); }
    std::string output_;
    int runs_ = 0;
};

struct BackCase {
    const char* name;
    std::string args;
    const char* script;
    std::vector<std::string> shown, hidden;
    const char* scene;
};

TEST_F(BackKeyEndToEndTest, EscapeClosesOpensOrLeavesWhatIsOnTop) {
    const std::string loggedIn = "--set-int login=1 --set-int Language=1 --set-string name=Ada";
    const std::vector<BackCase> cases = {
        {"a level pauses", "--scene Gameplay", "at 1 key Escape\n", {"HUD/Paused"}, {}, "Gameplay"},
        {"the pause panel closes again", "--scene Gameplay", "at 1 key Escape\nat 1.5 key Escape\n", {},
         {"HUD/Paused"}, "Gameplay"},
        // Skipped, so that it is finished whatever the level asks of the player; PC level 3 opens
        // with no cut-scene, which would put the HUD's Skip away.
        {"a finished level leaves to the menu", "--scene Gameplay --set-int Activity0=2",
         "at 1 tap @HUD/Skip\nat 1.5 tap @HUD/SkipConfirm/Confirm\nat 3 key Escape\n", {}, {}, "MainMenu"},
        {"the selection goes back to the menu", "--scene LevelSelection", "at 0.5 key Escape\nat 4 key Escape\n", {},
         {}, "MainMenu"},
        {"the menu asks before quitting", "--scene MainMenu " + loggedIn, "at 1 key Escape\n",
         {"Canvas/Quit"}, {}, "MainMenu"},
        {"the question closes with back", "--scene MainMenu " + loggedIn, "at 1 key Escape\nat 1.5 key Escape\n",
         {}, {"Canvas/Quit"}, "MainMenu"},
        {"the language screen closes with back", "--scene MainMenu", "at 1 key Escape\n", {"Canvas/Login"},
         {"Canvas/Language", "Canvas/Quit"}, "MainMenu"},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        const json dump = Play(c.args + " --seconds 6", c.script);
        EXPECT_TRUE(Contains(dump["scenes"], c.scene)) << dump["scenes"];  // a level's room is loaded beside it
        for (const std::string& path : c.shown) EXPECT_TRUE(Shows(dump, path)) << path;
        for (const std::string& path : c.hidden) EXPECT_FALSE(Shows(dump, path)) << path;
    }
}

TEST_F(BackKeyEndToEndTest, QuitOnTheQuestionEndsTheApp) {
    const json dump = Play("--scene MainMenu --set-int login=1 --set-int Language=1 --seconds 30",
                           "at 1 key Escape\nat 1.5 tap @Canvas/Quit/Leave\n");
    EXPECT_NE(output_.find("Quitting"), std::string::npos) << output_;
    EXPECT_LT(dump["time"].get<double>(), 3.0) << "the run ended at the tap, not after 30 seconds";
}

}  // namespace
