// What the player sees and hears for what they did, headless: clicks, the
// success sound and the level's music; coins with their total on the menus;
// finished levels marked done, the chosen tile highlighted, and the end of a
// mode marked on the mission-complete panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

// Checks the feedback a player gets by running the built game on one scene and reading the dump it
// leaves at exit. Play presets saved values through the arguments, feeds a timed input script and
// hands back the parsed dump, which Shows and Played then query for visible objects and sounds.
// The dump holds only the end state, so a test that compares two moments or two levels makes two
// runs with a different length, script or preset. Every run gets a data folder of its own, so
// whatever progress it needs must be preset again.
class FeedbackEndToEndTest : public GameProcessTest {
protected:
    // The counter in the folder name gives data0, then data1, so no saved value leaks from one run
    // into the next. The script file is overwritten by each call, which is fine because RunGame
    // waits for the process to end.
    json Play(const std::string& args, const std::string& script) {
        const Outcome run =
            RunGame(Common("data" + std::to_string(runs_++)) + " " + args + " --script " + Write("s.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadDump();
    }
    static bool Shows(const json& dump, const std::string& path) { return Contains(dump["active_objects"], path); }
    // The source is looked up first because reading a missing key of a const json is undefined
    // behaviour.
    static bool Played(const json& dump, const std::string& source, const std::string& clip) {
        return dump["sounds"].contains(source) && Contains(dump["sounds"][source]["played"], clip);
    }
    int runs_ = 0;
};

TEST_F(FeedbackEndToEndTest, ALevelPlaysItsMusicClicksOnButtonsAndSoundsItsSuccess) {
    // The second level, whose card shows at once (the first is walked to its bench first).
    const json dump = Play("--scene Gameplay --set-int Mode=1 --set-int Activity1=1 --seconds 3",
                           "at 0.3 tap @HUD/Pause\nat 0.6 tap @HUD/Paused/Resume\nat 1.2 tap @\"Modes/Laptop/Level 2/Card/Finish\"\n");
    // Fatal, because the next check indexes this entry of a const json.
    ASSERT_TRUE(dump["sounds"].contains("Music")) << dump["sounds"].dump();
    EXPECT_TRUE(dump["sounds"]["Music"]["playing"]) << "the level's music";
    EXPECT_TRUE(Played(dump, "Music", "level_music"));
    EXPECT_TRUE(Played(dump, "Success", "success")) << "the level is done";
    EXPECT_TRUE(Played(dump, "HUD", "click")) << "the pause button clicks";
    EXPECT_TRUE(Played(dump, "Modes/Laptop/Level 2", "click")) << "the level's own button clicks";
}

TEST_F(FeedbackEndToEndTest, MenusShowTheCoinTotalAndTheSelectionMarksDoneAndChosenLevels) {
    // With 2 unlocked, levels 1 and 2 count as done, and level 3 is open but not done.
    const std::string progress = "--set-int Coins=250 --set-int UnlockedLevels1=2 --set-int login=1 --set-int Language=1";
    const json menu = Play("--scene MainMenu --seconds 1 " + progress, "");
    EXPECT_EQ(menu["texts"]["Canvas/Menu/Coins/Total"], "250");

    const json selection = Play("--scene LevelSelection --seconds 2 " + progress,
                                "at 0.5 tap @Canvas/Laptop\nat 1 tap @\"Canvas/Laptop Levels/Level 2\"\n");
    EXPECT_EQ(selection["texts"]["Canvas/Coins/Total"], "250");
    const std::string levels = "Canvas/Laptop Levels/Level ";
    EXPECT_TRUE(Shows(selection, levels + "1/Done"));
    EXPECT_TRUE(Shows(selection, levels + "2/Done"));
    EXPECT_FALSE(Shows(selection, levels + "3/Done")) << "unlocked, not done yet";
    EXPECT_TRUE(Shows(selection, levels + "2/Chosen")) << "the tapped tile is highlighted";
    EXPECT_FALSE(Shows(selection, levels + "1/Chosen"));
}

TEST_F(FeedbackEndToEndTest, FinishingAModesLastLevelHasItsOwnMomentAndPaysItsReward) {
    const std::string finish = "at 1 tap @\"Modes/Laptop/Level 5/Card/Finish\"\n";
    // Activity1 counts from 0, so 4 is level 5, the mode's last; 40 coins plus the reward of 300
    // make 340.
    const json last = Play("--scene Gameplay --set-int Mode=1 --set-int Activity1=4 --set-int Coins=40 --seconds 2", finish);
    EXPECT_TRUE(Shows(last, "HUD/MissionComplete/Laptop Done"));
    EXPECT_EQ(last["texts"]["HUD/MissionComplete/Reward"], "X300");
    EXPECT_EQ(last["store"]["Coins"], 340);

    // The counter-case: level 4 is finished the same way but is not the last.
    const json before = Play("--scene Gameplay --set-int Mode=1 --set-int Activity1=3 --seconds 2",
                             "at 1 tap @\"Modes/Laptop/Level 4/Card/Finish\"\n");
    EXPECT_FALSE(Shows(before, "HUD/MissionComplete/Laptop Done"));
}

TEST_F(FeedbackEndToEndTest, TheLoginWarningGoesOnceTypingStarts) {
    const std::string refused = "at 1 tap @Canvas/Login/Login\n";
    const json warned = Play("--scene MainMenu --set-int Language=1 --seconds 2", refused);
    EXPECT_TRUE(Shows(warned, "Canvas/Login/Warning"));
    // The refused login is repeated because this run starts without the first one's state.
    const json typing = Play("--scene MainMenu --set-int Language=1 --seconds 3",
                             refused + "at 1.5 tap @Canvas/Login/NameField\nat 2 type A\n");
    EXPECT_FALSE(Shows(typing, "Canvas/Login/Warning"));
    EXPECT_FALSE(typing["store"].contains("name")) << "typing stores nothing until the player logs in";
}

TEST_F(FeedbackEndToEndTest, TheLoadingBarMovesDuringTheWaitAndTheWaitIsKept) {
    const std::string play = "at 0.5 tap @Canvas/Menu/Play\n";
    const std::string menu = "--scene MainMenu --set-int login=1 --set-int Language=1 ";
    // The tap comes at 0.5 s, so this run stops 0.8 s into the wait and the 3 s run 2.5 s after
    // the tap.
    const json waiting = Play(menu + "--seconds 1.3", play);
    EXPECT_EQ(waiting["scenes"], json::array({"MainMenu"})) << "the screen's wait still runs";
    EXPECT_TRUE(Shows(waiting, "Canvas/Loading"));
    const std::string shown = waiting["texts"]["Canvas/Loading/Percent"];
    EXPECT_NE(shown, "0%") << "the bar creeps during the wait";
    // stoi stops at the percent sign, so "12%" reads as 12.
    EXPECT_LT(std::stoi(shown), 30) << "but only a little before anything loads";
    const json loaded = Play(menu + "--seconds 3", play);
    EXPECT_EQ(loaded["scenes"], json::array({"LevelSelection"}));
}

}  // namespace
