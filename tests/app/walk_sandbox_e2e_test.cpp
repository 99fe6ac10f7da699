// Plays the walking sandbox headless with the rig's axis and button values:
// the technician climbs the stairs and the ramp onto the landing, stops at a
// pillar, and jumps and lands, and stands grounded at the end of each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

class WalkSandboxTest : public GameProcessTest {
protected:
    struct Player {
        std::vector<float> position, velocity;
        std::string state;
    };
    Player PlayFor(double seconds, const std::string& script) {
        const Outcome run = RunGame(Common() + " --scene WalkSandbox --seconds " + std::to_string(seconds) +
                                    " --script " + Write("script.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const json dump = ReadDump();
        for (const auto& line : dump["log"]) EXPECT_EQ(line["level"], "log") << line["text"];
        const json& p = dump["player"];
        return {p["position"].get<std::vector<float>>(), p["velocity"].get<std::vector<float>>(),
                p["animatorState"].get<std::string>()};
    }
    // Standing still on the ground: nothing moves it up or down and it plays no airborne state.
    static void ExpectGrounded(const Player& p) {
        EXPECT_NEAR(p.velocity[1], 0, 1e-4f);
        EXPECT_TRUE(p.state == "Idle" || p.state == "Walk" || p.state == "Land") << p.state;
    }
};

// The camera starts behind the technician looking along +z: "Vertical" walks
// along +z and "Horizontal" along +x until the look axis turns the camera.
TEST_F(WalkSandboxTest, ClimbsTheStairsOntoTheLanding) {
    const Player p = PlayFor(10.5, "at 0.5 axis Horizontal -1\n"   // over to the foot of the stairs
                                   "at 2.7 axis Horizontal 0\n"
                                   "at 2.8 axis \"Mouse X\" 0.75\n"  // the camera round to the stairs' side
                                   "at 3.3 axis \"Mouse X\" 0\n"
                                   "at 3.4 axis Horizontal -1\n"    // now along +z, up the six steps
                                   "at 10 axis Horizontal 0\n");
    EXPECT_NEAR(p.position[0], -3.1f, 0.2f);
    EXPECT_GT(p.position[2], 5.0f) << "on the landing past the top step";
    EXPECT_NEAR(p.position[1], 0.9f, 0.02f);
    ExpectGrounded(p);
}

TEST_F(WalkSandboxTest, WalksUpTheRampAndStopsAtThePillar) {
    const Player up = PlayFor(9, "at 0.5 axis Horizontal 1\n"
                                 "at 2.7 axis Horizontal 0\n"
                                 "at 2.7 axis Vertical 1\n"
                                 "at 8 axis Vertical 0\n");
    EXPECT_NEAR(up.position[0], 3, 0.2f);
    EXPECT_NEAR(up.position[1], 0.9f, 0.03f) << "at the top of the ramp";
    ExpectGrounded(up);

    const Player blocked = PlayFor(4, "at 0.5 axis Vertical 1\n");
    EXPECT_NEAR(blocked.position[2], 0.47f, 0.05f) << "the forward probe stops it short of the pillar";
    EXPECT_EQ(blocked.state, "Idle") << "blocked: it stops walking although the stick is pushed";
}

TEST_F(WalkSandboxTest, JumpsAndLandsBackOnTheFloor) {
    const std::string jump = "at 0.5 button Jump down\nat 0.6 button Jump up\n";
    const Player rising = PlayFor(0.7, jump);
    EXPECT_GT(rising.position[1], 0.4f);
    EXPECT_GT(rising.velocity[1], 0);
    EXPECT_EQ(rising.state, "Jump");

    const Player landed = PlayFor(2, jump);
    EXPECT_NEAR(landed.position[1], 0, 1e-3f);
    ExpectGrounded(landed);
}

}  // namespace
