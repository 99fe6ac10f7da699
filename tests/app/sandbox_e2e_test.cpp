// Plays the interactions sandbox headless with input scripts, as a level
// designer would, and checks what the dump shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

class SandboxTest : public GameProcessTest {
protected:
    // Runs the sandbox with `script`; returns the dump.
    json Play(const std::string& script) {
        const Outcome run = RunGame(Common() + " --scene Sandbox --script " + Write("script.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output_ = run.output;
        return ReadDump();
    }
    std::string output_;  // what the run printed to the terminal
    static bool Active(const json& dump, const std::string& path) { return Contains(dump["active_objects"], path); }
    static std::vector<std::string> Log(const json& dump) {
        std::vector<std::string> lines;
        for (const auto& l : dump["log"]) lines.push_back(l["level"].get<std::string>() + ": " + l["text"].get<std::string>());
        return lines;
    }
};

TEST_F(SandboxTest, TapsAndSwipesDriveEveryGadget) {
    const json dump = Play(
        "at 0.5 tap @HUD/TapButton\n"
        "at 0.7 tap @HUD/TapButton\n"
        "at 0.9 tap @HUD/TapButton\n"
        "at 1.1 tap @HUD/TapButton\n"          // four quarters fill the top bar
        "at 1.5 swipe 200 250 200 600 0.2\n"   // up: the auto bar fills on its own
        "at 2.0 swipe 300 300 900 300 0.2\n"   // right, four times: three lines, then the end
        "at 2.5 swipe 300 300 900 300 0.2\n"
        "at 3.0 swipe 300 300 900 300 0.2\n"
        "at 3.5 swipe 300 300 900 300 0.2\n"
        "at 4.0 swipe 900 300 850 300 0.2\n"   // too short: a tap
        "at 4.5 swipe 900 300 300 300 0.2\n"   // left, twice: the lock opens on the second
        "at 5.0 swipe 900 300 300 300 0.2\n"
        "at 5.5 swipe 600 600 600 200 0.2\n"   // down: the help text
        "at 6.0 tap @HUD/Scan\n");

    EXPECT_TRUE(Active(dump, "HUD/TapBar/Half"));
    EXPECT_TRUE(Active(dump, "HUD/TapBar/Full"));
    EXPECT_FALSE(Active(dump, "HUD/TapButton/Held")) << "the press was released";
    EXPECT_TRUE(Active(dump, "HUD/AutoBar/Done"));
    EXPECT_FALSE(Active(dump, "HUD/AutoBar/Hint")) << "the auto bar's start event hid it";
    for (const char* line : {"HUD/Terminal/Line1", "HUD/Terminal/Line2", "HUD/Terminal/Line3", "HUD/Terminal/Ready"})
        EXPECT_TRUE(Active(dump, line)) << line;
    EXPECT_TRUE(Active(dump, "HUD/Lock/Open"));
    EXPECT_FALSE(Active(dump, "HUD/Action")) << "the HUD hides its action button";

    const json& texts = dump["texts"];
    EXPECT_EQ(texts["HUD/Terminal/Line2"], "3 bad sectors found");
    EXPECT_EQ(texts["HUD/Help/Text"], "Tap to fill the top bar, swipe up for the auto bar, right for the terminal, "
                                      "left twice to unlock");
    const std::string infected = texts["HUD/Scan/Count"];
    EXPECT_TRUE(infected.size() == 1 && infected[0] >= '3' && infected[0] <= '8') << infected;
    EXPECT_GT(std::stof(texts["Meter"].get<std::string>()), 1.0f) << "the tool reading rises once the bar is full";

    EXPECT_EQ(Log(dump), (std::vector<std::string>{
                             "log: Activity 0", "log: Tap", "log: Tap", "log: Tap", "log: Tap", "log: Up Swipe",
                             "log: Right Swipe", "log: Right Swipe", "log: Right Swipe", "log: Right Swipe",
                             "log: Tap", "log: Left Swipe", "log: Left Swipe", "log: Down Swipe", "log: Tap"}));
}

TEST_F(SandboxTest, AHeldPressShowsOnTheButtonAndTwoTapsHalfFillTheBar) {
    const json dump = Play(
        "at 0.5 tap @HUD/TapButton\n"
        "at 0.7 tap @HUD/TapButton\n"
        "at 1.0 press @HUD/TapButton\n"
        "at 3.0 key Space\n"                  // the up-swipe shortcut
        "at 3.2 key P\n");                    // the left-swipe shortcut: one lock action only
    EXPECT_TRUE(Active(dump, "HUD/TapButton/Held"));
    EXPECT_TRUE(Active(dump, "HUD/TapBar/Half"));
    EXPECT_FALSE(Active(dump, "HUD/TapBar/Full")) << "a press clicks only when released";
    EXPECT_TRUE(Active(dump, "HUD/AutoBar/Done"));
    EXPECT_FALSE(Active(dump, "HUD/Lock/Open"));
    EXPECT_EQ(dump["texts"]["Meter"], "0");
}

TEST_F(SandboxTest, OnlyThePlungerInjects) {
    const json dump = Play("at 0.5 drag @Workbench/Fan @Workbench/Syringe/Tip 1.0\n");
    EXPECT_FALSE(Active(dump, "Workbench/Injected")) << "the fan held against the tip is no injection";
}

TEST_F(SandboxTest, APartDraggedOntoItsSlotFitsAndAPushedPlungerInjects) {
    const json dump = Play(
        "at 0.5 drag @Workbench/Fan @Workbench/FanSlot 1.0\n"       // the slot's trigger takes the part
        "at 3.0 swipe @Workbench/Syringe/Plunger 0 -150 1.0\n");    // down the screen: pushed to its end
    EXPECT_TRUE(Active(dump, "Workbench/Fitted"));
    EXPECT_FALSE(Active(dump, "HUD/Pointer")) << "the fit hides the tutorial pointer";
    EXPECT_TRUE(Active(dump, "Workbench/Injected"));
    EXPECT_FALSE(Active(dump, "Workbench/Pushing")) << "released";
    EXPECT_EQ(dump["sounds"]["Success"]["played"], json::array({"success", "success"})) << "one for each step done";

    std::vector<std::string> plunger;
    for (const std::string& line : Log(dump))
        if (line.rfind("log: P ", 0) == 0 || line.rfind("log: Distance = ", 0) == 0) plunger.push_back(line);
    ASSERT_GE(plunger.size(), 2u);
    EXPECT_EQ(plunger.front(), "log: P (1026.6, 360.0, 0.0)") << "the press on the plunger, in pixels";
    EXPECT_EQ(plunger.back(), "log: Distance = 0");
    // The terminal shows the reading once, not once a frame.
    std::size_t printed = 0;
    for (std::size_t at = output_.find("Distance = "); at != std::string::npos; at = output_.find("Distance = ", at + 1))
        ++printed;
    EXPECT_GT(plunger.size(), 10u);
    EXPECT_EQ(printed, 1u) << output_;
    for (const std::string& line : Log(dump)) EXPECT_EQ(line.rfind("log: ", 0), 0u) << line;
}

TEST_F(SandboxTest, APartDroppedBesideItsSlotAndAShortPushChangeNothing) {
    const json dump = Play(
        "at 0.5 drag @Workbench/Fan 640 100 0.5\n"
        "at 2.0 swipe @Workbench/Syringe/Plunger 0 -20 0.3\n"
        "at 3.0 press @Workbench/Syringe/Plunger\n");               // held to the end of the run
    EXPECT_FALSE(Active(dump, "Workbench/Fitted"));
    EXPECT_TRUE(Active(dump, "HUD/Pointer"));
    EXPECT_FALSE(Active(dump, "Workbench/Injected"));
    EXPECT_TRUE(Active(dump, "Workbench/Pushing"));
    std::string lastDistance;
    for (const std::string& line : Log(dump))
        if (line.rfind("log: Distance = ", 0) == 0) lastDistance = line;
    EXPECT_EQ(lastDistance.rfind("log: Distance = -", 0), 0u) << lastDistance;
}

TEST_F(SandboxTest, ADockedToolDraggedAwayFliesBackToItsDock) {
    const json dump = Play(
        "at 0.5 drag @Workbench/Screwdriver 700 150 0.5\n"
        "at 3.0 press 1203 562\n");  // its dock on screen: only a tool that flew back is there to press
    EXPECT_TRUE(Active(dump, "Workbench/ToolHeld"));
    for (const std::string& line : Log(dump)) EXPECT_EQ(line.rfind("log: ", 0), 0u) << line;
}

}  // namespace
