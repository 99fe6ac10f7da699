// Each selection style, headless from the main menu: the setting picks the
// screen Play opens, the player picks a level there with the pointer, and the
// gameplay scene comes in with that level chosen for the screen's mode.

#include <gtest/gtest.h>

#include <string>

#include "game_process.h"

namespace {

using namespace game_process;

struct Style {
    int style;
    const char* scene;
    int mode;
    const char* unlocked;  // "UnlockedLevels<mode>=N"
    const char* choose;    // script lines from 4.5 s on
    int level;
};

class SelectionEndToEndTest : public GameProcessTest {};

TEST_F(SelectionEndToEndTest, EachStyleStartsTheChosenLevel) {
    const Style styles[] = {
        {1, "LevelList", 2, "UnlockedLevels2=3", "at 4.5 tap @\"Canvas/Level 3\"\nat 5.5 tap @Canvas/Start\n", 2},
        {2, "LaptopLevelList", 1, "UnlockedLevels1=3", "at 4.5 tap @\"Canvas/Level 2\"\nat 5.5 tap @Canvas/Start\n", 1},
        {3, "LevelGrid", 0, "UnlockedLevels0=2", "at 4.5 tap @\"Canvas/Level 3\"\nat 5.5 tap @Canvas/Start\n", 2},
        {4, "LevelCarousel", 2, "UnlockedLevels2=2", "at 4.5 swipe 900 360 400 360 1.5\nat 7.5 tap @Canvas/Select\n", 1},
        {5, "LevelPages", 0, "UnlockedLevels0=2", "at 4.5 tap @Canvas/Next\nat 6 tap @Canvas/Select\n", 1},
    };
    for (const Style& s : styles) {
        SCOPED_TRACE(s.scene);
        const std::string script = std::string("at 0.5 tap @Canvas/Menu/Play\n") + s.choose;
        const std::string args = Common(std::string("data-") + s.scene) + " --scene MainMenu --seconds 13" +
                                 " --set-int Language=1 --set-int login=1 --set-string name=Ada" +
                                 " --set-int SelectionStyle=" + std::to_string(s.style) + " --set-int " + s.unlocked +
                                 " --script " + Write("script.txt", script).string();
        fs::remove(dir_ / "dump.json");
        const Outcome run = RunGame(args);
        ASSERT_EQ(0, run.exitCode) << run.output;
        const json dump = ReadDump();
        for (const auto& line : dump["log"]) EXPECT_NE(line["level"], "error") << line["text"];
        // The level's room is the active scene, loaded beside the gameplay scene.
        EXPECT_TRUE(Contains(dump["scenes"], "Gameplay")) << dump["scenes"] << run.output;
        EXPECT_EQ(s.mode, dump["store"].value("Mode", -1));
        EXPECT_EQ(s.level, dump["store"].value("Activity" + std::to_string(s.mode), -1));
    }
}

}  // namespace
