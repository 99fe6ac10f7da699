// Drives the gearmonger executable headless, as level designers and CI do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

using HeadlessRunnerTest = GameProcessTest;

// Drives the executable from the command line and judges it by its exit code, its printed output
// and the JSON dump it leaves. The first tests cover scripted input, the saved store, run length
// and limits on the demo scene; the next ones cover the failures, where 2 means bad arguments or
// scripts and 1 means broken content. The gameplay tests at the end play real levels through a
// small fixture. Runs within one test use the same data folder unless told otherwise, so a later
// run starts from what an earlier one saved, and the order of runs matters.
TEST_F(HeadlessRunnerTest, ScriptDrivesTheDemoSceneAndTheDumpShowsTheResult) {
    // Mixes both ways to time an input, by seconds and by frame number; the three presses together
    // must bring the counter to 3.
    const fs::path script = Write("press.txt", "at 0.5 key Space\nframe 60 key Space\nat 1.5 key Space\n");
    Outcome run = RunGame(Common() + " --scene EngineDemo --script " + script.string() + " --set-string Player=Ada");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("press 3"), std::string::npos) << "the log goes to standard output";

    const json dump = ReadDump();
    EXPECT_EQ(dump["scenes"], json::array({"EngineDemo"}));
    EXPECT_TRUE(Contains(dump["active_objects"], "Board/Done"));
    EXPECT_FALSE(Contains(dump["active_objects"], "Clock")) << "the goal's event list switched it off";
    EXPECT_EQ(dump["texts"]["Board/Presses"], "Presses: 3");
    EXPECT_EQ(dump["store"]["DemoPresses"], 3);
    EXPECT_EQ(dump["store"]["Player"], "Ada");
    EXPECT_TRUE(LoggedLine(dump, "tick 1"));

    // A second run with the same data folder keeps the store.
    run = RunGame(Common() + " --scene EngineDemo --frames 1");
    // This run has neither script nor presets, so the 3 below can only come from the store the
    // first run saved.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadDump()["store"]["DemoPresses"], 3);
}

TEST_F(HeadlessRunnerTest, DamagedStoreIsReportedAndTheGameStartsFromDefaults) {
    // The text breaks off inside a key, so it is not valid JSON. It has to be written before the
    // game starts, at the place Common's default data folder points to.
    Write("data/store.json", "{\"format\": \"gearmonger-key-value-store\", \"entr");
    Outcome run = RunGame(Common() + " --scene EngineDemo --frames 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("store.json"), std::string::npos) << run.output;
    const json dump = ReadDump();
    EXPECT_EQ(dump["store"], json::object());
    bool reported = false;
    // Any error line will do; the file's name is already checked in the printed output.
    for (const auto& line : dump["log"]) reported |= line["level"] == "error";
    EXPECT_TRUE(reported);
    int setAside = 0;
    // Each comparison adds 0 or 1, so this counts the files with "damaged" in their name; exactly
    // one is expected.
    for (const auto& entry : fs::directory_iterator(dir_ / "data"))
        setAside += entry.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_EQ(setAside, 1) << "the damaged file is kept beside the new store";
}

TEST_F(HeadlessRunnerTest, LengthAndPresetIntegers) {
    // 2.5 s in frames of 0.5 s is 5 frames: long enough for the tick at 2 s, too short for one at
    // 3 s.
    Outcome run = RunGame(Common() + " --scene EngineDemo --seconds 2.5 --frame-time 0.5 --set-int DemoPresses=2");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = ReadDump();
    EXPECT_EQ(dump["store"]["DemoPresses"], 2);
    const json* tick = LoggedLine(dump, "tick 2");
    ASSERT_TRUE(tick);
    // The tolerance is one frame, since a line can only be written on a frame.
    EXPECT_NEAR((*tick)["time"].get<double>(), 2.0, 0.5) << "each line carries the play time it was written at";
    EXPECT_FALSE(LoggedLine(dump, "tick 3"));
}

TEST_F(HeadlessRunnerTest, APressCounterAtTheIntegerLimitStaysThere) {
    const fs::path script = Write("press.txt", "at 0.5 key Space\n");
    // 2147483647 is the largest 32-bit signed integer, so one more press would overflow it; both
    // the store and the text on the board must keep the value.
    Outcome run = RunGame(Common() + " --scene EngineDemo --script " + script.string() + " --set-int DemoPresses=2147483647");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadDump()["store"]["DemoPresses"], 2147483647);
    EXPECT_EQ(ReadDump()["texts"]["Board/Presses"], "Presses: 2147483647");
}

TEST_F(HeadlessRunnerTest, TheEdgesOfTheRangesRun) {
    // A 10 s frame runs its 500 physics steps and finishes; the shortest frame runs too.
    for (const std::string args : {"--frame-time 10 --frames 3", "--frame-time 0.0001 --frames 2", "--frames 0"}) {
        // A non-fatal check follows, so one failing set of arguments does not hide the others. The
        // 500 steps of a 10 s frame come to 0.02 s each.
        Outcome run = RunGame(Common() + " --scene EngineDemo " + args);
        EXPECT_EQ(run.exitCode, 0) << args << "\n" << run.output;
    }
}

TEST_F(HeadlessRunnerTest, BadArgumentsAndScriptsAreUsageErrors) {
    const fs::path badScript = Write("bad.txt", "at 1 key Space\nat x key Space\nat 2 jump\n");
    // Each row pairs arguments with a piece of the message they must cause. The wording separates
    // text that is no valid number (2.5 frames) from a number out of range (10000001 frames). Some
    // rows sit just past a limit: 18446744073709551616 is 2 to the power 64, one more than an
    // unsigned 64-bit integer holds. Others are wrong only in combination: 100000 s at 0.001 s a
    // frame are each in range, but make 100000000 frames.
    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--frames 3 --seconds 2", "--seconds"},
        {"--set-int Level=two", "--set-int needs KEY=INTEGER"},
        {"--set-string =x", "--set-string needs KEY=VALUE"},
        {"--frame-time -1", "--frame-time"},
        {"--no-such-flag", "no-such-flag"},
        {"--script " + badScript.string(), "bad.txt:2"},
        // Numbers outside their documented ranges, or no numbers at all.
        {"--frames 99999999999999999999999", "--frames needs a whole number"},
        {"--frames 10000001", "--frames must be 0 to 10000000"},
        {"--frames -1", "--frames must be 0 to 10000000"},
        {"--frames 2.5", "--frames needs a whole number"},
        {"--seconds nan", "--seconds needs a number, got 'nan'"},
        {"--seconds inf", "--seconds needs a number"},
        {"--seconds 1e308", "--seconds must be 0 to 100000"},
        {"--seconds -0.5", "--seconds must be 0 to 100000"},
        {"--frame-time 1e20", "--frame-time must be 0.0001 to 10"},
        {"--frame-time 1e6", "--frame-time must be 0.0001 to 10"},
        {"--frame-time 1e-300", "--frame-time must be 0.0001 to 10"},
        {"--frame-time nan", "--frame-time needs a number of seconds"},
        {"--frame-time 0", "--frame-time must be 0.0001 to 10"},
        {"--seconds 100000 --frame-time 0.001", "is more than 10000000 frames"},
        {"--seed -1", "--seed needs a whole number"},
        {"--seed 18446744073709551616", "--seed needs a whole number"},
        {"--at nan --screenshot x.png", "--at needs game seconds"},
        // Paths and names: empty, missing or of the wrong kind.
        {"--data-dir ''", "--data-dir needs a value, got an empty one"},
        {"--scene ''", "--scene needs a value, got an empty one"},
        {"--script ''", "--script needs a value, got an empty one"},
        {"--script " + dir_.string(), "is a folder, not an input script"},
        {"--script " + (dir_ / "none.txt").string(), "no input script"},
        {"--content /nonexistent", "--content: no content folder '/nonexistent'"},
        {"--content " + dir_.string(), "has no build.json"},
    };
    for (const auto& c : cases) {
        // Rows that begin with --data-dir bring their own, so Common, which would add a second
        // one, is left out. The command goes through a shell, which turns the quoted '' into an
        // empty argument.
        const bool ownDataDir = c.args.rfind("--data-dir", 0) == 0;
        Outcome run = RunGame((ownDataDir ? "--headless " : Common() + " ") + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        // The exit code alone would not show that the right argument was blamed.
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
    EXPECT_NE(RunGame(Common() + " --script " + badScript.string()).output.find("bad.txt:3"), std::string::npos)
        << "every bad line is reported";
}

TEST_F(HeadlessRunnerTest, ContentErrorsExitWithTheLoadersMessage) {
    // Only Broken gets a scene file, and its one component has a type the game does not know. The
    // message must name both the file and the type.
    Write("content/build.json", R"({"scenes": ["Broken", "Fine"]})");
    Write("content/scenes/Broken.json", R"({"objects": [{"name": "A", "components": [{"type": "No::Such"}]}]})");
    Outcome run = RunGame(Common() + " --content " + (dir_ / "content").string() + " --frames 1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Broken.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("No::Such"), std::string::npos) << run.output;

    // Elsewhere is not in the scene list of build.json, so this fails on the scene's name.
    run = RunGame(Common() + " --content " + (dir_ / "content").string() + " --scene Elsewhere --frames 1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Elsewhere"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// Plays the Gameplay scene with a script and presets. Unlike a fixture that numbers its folders,
// each call here uses the default data folder, so a second Play in a test continues from the first
// one's progress. The caller checks the exit code and reads the dump before the next run replaces
// it.
class GameplayTest : public HeadlessRunnerTest {
protected:
    Outcome Play(const std::string& script, const std::string& presets) {
        return RunGame(Common() + " --scene Gameplay " + presets + " --script " + Write("play.txt", script).string());
    }
    // Joins name and detail with a space, in the order of the dump. A request without detail
    // therefore keeps a trailing space, as in "Show_Ads ".
    static std::vector<std::string> RequestNames(const json& dump) {
        std::vector<std::string> names;
        for (const auto& r : dump["requests"]) names.push_back(r["name"].get<std::string>() + " " + r["detail"].get<std::string>());
        return names;
    }
};

// The first level is walked: over to the bench, and its card comes up after the cut-away there.
constexpr const char* kFinishAndNext =
    "at 1 axis Vertical 1\n"
    "at 3 axis Vertical 0\n"
    "at 6 tap @\"Modes/Laptop/Level 1/Card/Finish\"\n"
    "at 7 tap @HUD/MissionComplete/Next\n";

TEST_F(GameplayTest, FinishingALevelUnlocksTheNextAndNextPlaysIt) {
    // Only the mode is preset; with no Activity1 in the store, play starts at level 1.
    Outcome run = Play(kFinishAndNext, "--set-int Mode=1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    json dump = ReadDump();
    // Compares the whole store, so an unexpected extra key fails too. Activity1 counts from 0:
    // after "Next" it is 1, which is level 2. The 100 coins are the first level's pay.
    EXPECT_EQ(dump["store"],
              (json{{"Mode", 1}, {"Activity1", 1}, {"UnlockedLevels1", 1}, {"Show_Ads", 1}, {"Coins", 100}}));
    EXPECT_TRUE(Contains(dump["active_objects"], "Modes/Laptop/Level 2/Card"));
    EXPECT_FALSE(Contains(dump["active_objects"], "Modes/Laptop/Level 1"));
    EXPECT_FALSE(Contains(dump["active_objects"], "HUD/MissionComplete")) << "a fresh level scene";
    EXPECT_EQ(dump["texts"]["Modes/Laptop/Level 2/Card/Task"], "Replace the swollen battery");
    EXPECT_EQ(RequestNames(dump), std::vector<std::string>{"Show_Ads "});
    EXPECT_TRUE(LoggedLine(dump, "Level 1 Activity Completed"));

    // The same data folder again: the level is remembered. Skip asks first; nothing happens on "Keep playing".
    run = Play("at 1 tap @HUD/Skip\nat 1.5 tap @HUD/SkipConfirm/Cancel\n", "");
    // The presets were empty, so level 2 comes up only because the first run saved it.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = ReadDump();
    EXPECT_EQ(dump["store"]["UnlockedLevels1"], 1);
    EXPECT_FALSE(Contains(dump["active_objects"], "HUD/SkipConfirm"));
    EXPECT_FALSE(Contains(dump["active_objects"], "HUD/MissionComplete"));
    EXPECT_EQ(RequestNames(dump), std::vector<std::string>{}) << "no video was asked for";

    // Confirmed, skipping unlocks the one after and pays and shows this level's own reward.
    run = Play("at 1 tap @HUD/Skip\nat 1.5 tap @HUD/SkipConfirm/Confirm\n", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    dump = ReadDump();
    EXPECT_EQ(dump["store"]["UnlockedLevels1"], 2);
    // Skipping raises the unlocked count from 1 to 2, but the current level stays, as "Next" was
    // not tapped.
    EXPECT_EQ(dump["store"]["Activity1"], 1);
    // 100 from the first run plus 150 for level 2; the cancelled skip in between paid nothing.
    EXPECT_EQ(dump["store"]["Coins"], 100 + 150);
    EXPECT_TRUE(Contains(dump["active_objects"], "HUD/MissionComplete"));
    EXPECT_EQ(dump["texts"]["HUD/MissionComplete/Reward"], "X150") << "level 2 pays 150";
    // The level in the logged request counts from 0, so 1 is level 2. The order of the two
    // requests is checked as well.
    EXPECT_EQ(RequestNames(dump), (std::vector<std::string>{"LogScreen Level Skiped = 1", "Show_Rewarded_Ads "}));
}

TEST_F(GameplayTest, NextAfterTheLastLevelLeavesForTheLevelSelection) {
    // Activity0=4 is level 5 of mode 0, the last one.
    Outcome run = Play("at 1 tap @\"Modes/PC/Level 5/Card/Finish\"\nat 2 tap @HUD/MissionComplete/Next\n",
                       "--set-int Mode=0 --set-int Activity0=4 --set-int UnlockedLevels0=4");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json dump = ReadDump();
    EXPECT_EQ(dump["scenes"][0], "LevelSelection");
    // With no sixth level to move to, the index stays at 4, while the unlocked count still rises
    // from 4 to 5 to mark the last level as finished.
    EXPECT_EQ(dump["store"]["Activity0"], 4);
    EXPECT_EQ(dump["store"]["UnlockedLevels0"], 5);
}

}  // namespace
