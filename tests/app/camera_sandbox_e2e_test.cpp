// Plays the camera sandbox headless: a drag turns the orbit camera, the
// cut-away blends onto the laptop and back, and a drag during the cut-away,
// which holds the controls, turns nothing; the cut-scene button plays a
// timeline that the skip button ends early.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

class CameraSandboxTest : public GameProcessTest {
protected:
    struct View {
        std::vector<float> position, rotation;
        float fov = 0;
        json dump;
    };
    // The sandbox played with `script` for `seconds`; the main camera's view at the end.
    View PlayFor(double seconds, const std::string& script = kScript) {
        const Outcome run = RunGame(Common() + " --scene CameraSandbox --seconds " + std::to_string(seconds) +
                                    " --script " + Write("script.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        View v;
        v.dump = ReadDump();
        const json& camera = v.dump["camera"];
        v.position = camera["position"].get<std::vector<float>>();
        v.rotation = camera["rotation"].get<std::vector<float>>();
        v.fov = camera["fieldOfView"];
        return v;
    }
    static float Distance(const std::vector<float>& a, const std::vector<float>& b) {
        float sum = 0;
        for (std::size_t i = 0; i < 3; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
        return std::sqrt(sum);
    }
    static bool Logged(const View& v, const std::string& text) {
        for (const auto& l : v.dump["log"])
            if (l["text"] == text) return true;
        return false;
    }

    static constexpr const char* kScript =
        "at 0.5 drag 500 360 800 360 0.5\n"  // a look drag on the touch-controls rig
        "at 1.5 tap @HUD/Focus\n"            // in over 1.5 s, on for 2.5 s, out over 1.5 s
        "at 2.0 drag 500 360 900 360 0.5\n"  // looking during the cut-away does nothing
        "at 2.8 axis \"Mouse X\" 1\n"        // nor does the look axis itself
        "at 3.9 axis \"Mouse X\" 0\n";
    const std::vector<float> kFocusCamera{2.1f, 1.75f, 1.9f};
};

TEST_F(CameraSandboxTest, LookTurnsTheOrbitAndTheCutAwayBlendsThereAndBack) {
    const View before = PlayFor(0.4);
    EXPECT_NEAR(before.rotation[1], 20, 0.01f) << "the orbit camera's start";
    const View turned = PlayFor(1.4);
    EXPECT_GT(turned.rotation[1], 50) << "the drag turned the orbit camera round the technician";
    EXPECT_FLOAT_EQ(turned.fov, 55);
    EXPECT_FALSE(Logged(turned, "Focus start"));

    const View blendingIn = PlayFor(2.3);
    EXPECT_TRUE(Logged(blendingIn, "Focus start"));
    EXPECT_TRUE(Contains(blendingIn.dump["active_objects"], "HUD/Focused"));
    EXPECT_GT(Distance(blendingIn.position, turned.position), 1.0f) << "on its way";
    EXPECT_GT(Distance(blendingIn.position, kFocusCamera), 1.0f) << "not there yet";
    EXPECT_GT(blendingIn.fov, 40);
    EXPECT_LT(blendingIn.fov, 55);

    const View focused = PlayFor(3.4);
    EXPECT_LT(Distance(focused.position, kFocusCamera), 1e-3f) << "the blend is over and the shake has died away";
    EXPECT_FLOAT_EQ(focused.fov, 40);

    const View blendingOut = PlayFor(4.9);
    EXPECT_TRUE(Logged(blendingOut, "Focus end"));
    EXPECT_FALSE(Contains(blendingOut.dump["active_objects"], "HUD/Focused"));
    EXPECT_GT(Distance(blendingOut.position, kFocusCamera), 1.0f);
    EXPECT_GT(Distance(blendingOut.position, turned.position), 0.1f);

    const View back = PlayFor(6.5);
    EXPECT_LT(Distance(back.position, turned.position), 0.01f) << "back where it was: no turning while the controls were taken";
    EXPECT_NEAR(back.rotation[1], turned.rotation[1], 0.01f);
    EXPECT_FLOAT_EQ(back.fov, 55);
}

// The cut-scene holds the view on its shots for six seconds, logs its cue near
// the end and gives the player camera back; the skip jumps to its last tenth.
TEST_F(CameraSandboxTest, TheCutSceneShowsItsShotsAndTheSkipEndsItEarly) {
    const std::vector<float> kWideShot{6.5f, 2.8f, -3};
    const View wide = PlayFor(3.4, "at 0.5 tap @HUD/Cutscene\n");
    EXPECT_TRUE(Logged(wide, "Cut-scene start"));
    EXPECT_TRUE(Contains(wide.dump["active_objects"], "HUD/CutsceneBanner"));
    EXPECT_TRUE(Contains(wide.dump["active_objects"], "HUD/Skip"));
    EXPECT_FALSE(Contains(wide.dump["active_objects"], "HUD/Cutscene")) << "the sandbox's buttons make way";
    EXPECT_LT(Distance(wide.position, kWideShot), 1e-3f);

    const View ended = PlayFor(9, "at 0.5 tap @HUD/Cutscene\n");
    EXPECT_TRUE(Logged(ended, "Cut-scene cue"));
    EXPECT_TRUE(Logged(ended, "Cut-scene end"));
    for (const char* gone : {"Cutscene", "HUD/CutsceneBanner", "HUD/Skip"})
        EXPECT_FALSE(Contains(ended.dump["active_objects"], gone)) << gone;
    EXPECT_FLOAT_EQ(ended.fov, 55) << "back on the player camera";
    EXPECT_TRUE(Contains(ended.dump["active_objects"], "HUD/Cutscene"));

    const View skipped = PlayFor(2.3, "at 0.5 tap @HUD/Cutscene\nat 2 tap @HUD/Skip\n");
    EXPECT_TRUE(Logged(skipped, "Cut-scene end"));
    EXPECT_FALSE(Logged(skipped, "Cut-scene cue")) << "the skip jumps over the cue";
    EXPECT_FALSE(Contains(skipped.dump["active_objects"], "Cutscene"));
}

}  // namespace
