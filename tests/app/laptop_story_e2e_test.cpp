// The laptop's story level (level 5) played headless from its own script: the
// customer's cut-scene, skipped, ends at once; the customer explains the fault
// in the dialogue box; the repair's steps come in order and the technician's
// hand-over ends the level on the mission-complete panel. Unskipped, the
// cut-scene plays to its end before the customer speaks. The seated laptop
// levels put the technician on the office chair.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

constexpr const char* kLevel = "Modes/Laptop/Level 5";
constexpr const char* kArrived = "step: the customer brought the laptop in";

class LaptopStoryTest : public GameProcessTest {
protected:
    json Play(const std::string& script, double seconds, int level = 5) {
        const std::string index = std::to_string(level - 1);
        const Outcome run = RunGame(Common() + " --scene Gameplay --set-int Mode=1 --set-int Activity1=" + index +
                                    " --set-int UnlockedLevels1=" + index + " --seconds " + std::to_string(seconds) +
                                    " --script " + Write("lap.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        json dump = ReadDump();
        for (const auto& line : dump["log"]) EXPECT_EQ(line["level"], "log") << line["text"];
        return dump;
    }
    static std::vector<std::string> Steps(const json& dump) {
        std::vector<std::string> steps;
        for (const auto& line : dump["log"])
            if (line["text"].get<std::string>().rfind("step: ", 0) == 0) steps.push_back(line["text"]);
        return steps;
    }
    static double When(const json& dump, const std::string& text) {
        const json* line = LoggedLine(dump, text);
        return line ? (*line)["time"].get<double>() : -1;
    }
};

TEST_F(LaptopStoryTest, TheSkippedCutSceneLeadsToTheTalkTheRepairAndTheHandOver) {
    const LevelScript script = ReadLevelScript("lap5", 0);
    ASSERT_TRUE(script.found);
    const json dump = Play(script.lines, script.last + 3);

    EXPECT_EQ(Steps(dump), (std::vector<std::string>{
                               kArrived, "step: the customer explained the fault", "step: bezel unscrewed",
                               "step: bezel removed", "step: display cable unplugged", "step: cracked panel taken out",
                               "step: new panel fitted", "step: both latches clicked", "step: laptop handed back"}));
    const double skipped = When(dump, kArrived);
    EXPECT_GT(skipped, 3.5) << "the script skips at 3.5 s";
    EXPECT_LT(skipped, 3.7) << "the skip lands on the cut-scene's last tenth of a second";
    EXPECT_NE(LoggedLine(dump, "Level 5 Activity Completed"), nullptr);
    EXPECT_TRUE(Contains(dump["active_objects"], "HUD/MissionComplete"));
}

TEST_F(LaptopStoryTest, UnskippedTheCutScenePlaysOutThenTheCustomerSpeaks) {
    const json dump = Play("at 8.6 move 640 360\n", 9.2);
    EXPECT_GT(When(dump, kArrived), 7.5) << "the six and a half seconds after the level's start";
    const std::string box = std::string(kLevel) + "/DialogueBox/Box";
    EXPECT_TRUE(Contains(dump["active_objects"], box));
    EXPECT_EQ(dump["texts"][box + "/NamePlate/Name"], "Ms Lindqvist");
    const std::string line = dump["texts"][box + "/Line"];
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(std::string("Hi! I knocked my laptop off the sofa last night and the screen cracked.").rfind(line, 0), 0u)
        << "her first line, typed from its start: " << line;
}

// Every laptop level but the walked first one is played from the office chair.
TEST_F(LaptopStoryTest, TheTechnicianSitsOnTheChairAtTheDesk) {
    for (int level : {2, 3, 4, 5}) {
        const json dump = Play("at 2.5 move 640 360\n", 3, level);
        ASSERT_TRUE(dump.contains("player")) << "level " << level;
        EXPECT_EQ(dump["player"]["animatorState"], "Sit") << "level " << level;
        const json& at = dump["player"]["position"];
        EXPECT_NEAR(at[0].get<double>(), 0.2, 0.01) << "level " << level;
        EXPECT_NEAR(at[2].get<double>(), 2.0, 0.01) << "level " << level;
    }
}

}  // namespace
