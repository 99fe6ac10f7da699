// The first level of each mode is walked: the technician crosses its room to
// the bench under the orbit camera and the volume in front of the bench cuts to
// the device behind a fade. Then a placeholder level's repair card finishes the
// level; a real level's repair is played by its own script (tests/levels/).
// Played headless with the rig's stick as a script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

// Push the stick forward for two seconds: from the start to the bench is about two metres.
constexpr const char* kWalkToTheBench =
    "at 1    axis Vertical 1\n"
    "at 3    axis Vertical 0\n";

class WalkLevelTest : public GameProcessTest {
protected:
    json Play(int mode, const std::string& script, const std::string& length) {
        const Outcome run = RunGame(Common() + " --scene Gameplay --set-int Mode=" + std::to_string(mode) +
                                    " --script " + Write("walk.txt", script).string() + " " + length);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadDump();
    }
    static std::vector<std::string> Lines(const json& dump) {
        std::vector<std::string> lines;
        for (const auto& line : dump["log"]) {
            EXPECT_NE(line["level"], "error") << line["text"];
            lines.push_back(line["text"]);
        }
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

struct Room {
    int mode;
    const char* modeName;  // as the levels and the log name it
    const char* scene;
    const char* levelTemplate;  // the real level that replaces the card once it exists
};

TEST_F(WalkLevelTest, WalkingToTheBenchCutsToTheDeviceAndTheCardFinishesTheLevel) {
    const Room rooms[] = {{0, "PC", "PCWorkshop", "LevelPC1"},
                          {1, "Laptop", "LaptopOffice", "LevelLaptop1"},
                          {2, "Mobile Phone", "PhoneCounter", "LevelPhone1"}};
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.scene);
        const auto content = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "content";
        const bool card = !std::filesystem::exists(content / "templates" / (std::string(room.levelTemplate) + ".json"));
        const std::string level = std::string("Modes/") + room.modeName + "/Level 1";
        const std::string cutAway = std::string(room.modeName) + " Level 1: cut-away to the device";
        const std::string back = std::string(room.modeName) + " Level 1: back from the cut-away";

        // Standing still: the room is there, the prompt says where to go, nothing fires.
        json dump = Play(room.mode, "", "--seconds 6");
        EXPECT_EQ(dump["scenes"], json::array({room.scene, "Gameplay"}));
        EXPECT_NE(dump["texts"].value("HUD/Help/Text", ""), "") << "a prompt to walk over";
        EXPECT_TRUE(Contains(dump["active_objects"], level + "/Bench Trigger"));
        EXPECT_FALSE(Contains(dump["active_objects"], level + "/Card"));
        EXPECT_FALSE(Has(Lines(dump), cutAway));

        // Walking there: the cut-away and its end fire once, the fader has run, the card finishes the level.
        const std::string finish = card ? "at 6.5 tap @\"" + level + "/Card/Finish\"\n" : "";
        dump = Play(room.mode, std::string(kWalkToTheBench) + finish, "--seconds 8");
        const std::vector<std::string> lines = Lines(dump);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), cutAway), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), back), 1);
        EXPECT_FALSE(Contains(dump["active_objects"], level + "/Bench Trigger")) << "the volume works once";
        EXPECT_TRUE(Contains(dump["active_objects"], "Fader/Overlay")) << "the fade ran";
        if (!card) continue;
        EXPECT_TRUE(Has(lines, "Level 1 Activity Completed"));
        EXPECT_TRUE(Contains(dump["active_objects"], "HUD/MissionComplete"));
        EXPECT_EQ(dump["store"]["UnlockedLevels" + std::to_string(room.mode)], 1);
    }
}

}  // namespace
