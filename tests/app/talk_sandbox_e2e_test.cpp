// Plays the talking sandbox headless with taps on the named buttons: the
// customer's three lines are typed into the box under the conversation
// camera, the technician answers, and then glides to the bench, reaches onto
// the new fan and lifts it; Escape closes the box early.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"

namespace {

using namespace game_process;

// Each test hands PlayFor a timed script, and PlayFor runs the game for a set number of seconds
// and returns the state dumped at the end. One run therefore shows a single moment, and a test
// that needs a later one plays again from the start with a longer run. Text and Active look things
// up in that dump. Scripts are joined from the talk and next pieces, and next needs its time put
// in front.
class TalkSandboxTest : public GameProcessTest {
protected:
    json PlayFor(double seconds, const std::string& script) {
        const Outcome run = RunGame(Common() + " --scene TalkSandbox --seconds " + std::to_string(seconds) +
                                    " --script " + Write("script.txt", script).string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        json dump = ReadDump();
        // Only plain "log" lines are accepted, so a single warning or error during the run fails
        // the test and shows its text.
        for (const auto& line : dump["log"]) EXPECT_EQ(line["level"], "log") << line["text"];
        return dump;
    }
    static std::string Text(const json& dump, const std::string& path) {
        // A path missing from the dump reads as an empty string, because operator[] on a const
        // json must not be given an absent key.
        return dump["texts"].contains(path) ? dump["texts"][path].get<std::string>() : "";
    }
    static bool Active(const json& dump, const std::string& path) { return Contains(dump["active_objects"], path); }

    static constexpr const char* kName = "DialogueBox/Box/NamePlate/Name";
    static constexpr const char* kLine = "DialogueBox/Box/Line";
    const std::string talk = "at 1.0 tap @HUD/Talk\n";
    // Carries no time of its own, so each use must be preceded by "at <seconds> ".
    const std::string next = "tap @DialogueBox/Box/Next\n";
};

TEST_F(TalkSandboxTest, TheCustomerExplainsLineByLineUnderTheConversationCamera) {
    const json typing = PlayFor(1.3, talk);
    EXPECT_EQ(Text(typing, kName), "Mrs Okafor");
    const std::string part = Text(typing, kLine);
    // An empty string is a prefix of everything, so the length is checked before the prefix test
    // below.
    EXPECT_GT(part.size(), 5u);
    // rfind with position 0 can match only at the start, so a result of 0 means the typed part is
    // a prefix of the full line.
    EXPECT_EQ(std::string("Hello! My computer keeps switching itself off after a few minutes.").rfind(part, 0), 0u)
        << "typed from the start: " << part;
    EXPECT_LT(part.size(), 30u) << "still typing a quarter of a second in";
    EXPECT_FALSE(Active(typing, "HUD/Talk")) << "the talk button is gone while talking";

    const json second = PlayFor(3.0, talk + "at 2.0 " + next);
    EXPECT_EQ(Text(second, kLine), "It gets really hot, and the fan inside has gone quiet.");
    EXPECT_NEAR(second["camera"]["fieldOfView"].get<float>(), 34, 0.01f) << "the conversation camera has the view";
}

TEST_F(TalkSandboxTest, TheTechnicianAnswersThenReachesOntoTheFan) {
    // The taps at 2, 3 and 4 step past the customer's three lines and the one at 6 dismisses the
    // reply. One script thus serves all three runs: 5.0 s ends while the reply is still open.
    const std::string script = talk + "at 2.0 " + next + "at 3.0 " + next + "at 4.0 " + next + "at 6.0 " + next;
    const json reply = PlayFor(5.0, script);
    EXPECT_EQ(Text(reply, kName), "Technician") << "the second conversation speaks with the player's character";
    EXPECT_EQ(Text(reply, kLine), "Sounds like the old fan has seized. Let me grab the new one.");

    const json picked = PlayFor(8.0, script);
    EXPECT_FALSE(Active(picked, "DialogueBox/Box")) << "the box closed";
    EXPECT_EQ(picked["player"]["animatorState"], "Reach");
    const auto at = picked["player"]["position"].get<std::vector<float>>();
    EXPECT_NEAR(at[0], 5.25f, 0.02f) << "glided to the bench";
    EXPECT_NEAR(at[2], -3.86f, 0.02f);
    EXPECT_TRUE(Active(picked, "HandCamera"));

    const json lifted = PlayFor(10.0, script);
    EXPECT_EQ(lifted["player"]["animatorState"], "Hold") << "it lifts the fan 2.5 s after reaching";
}

TEST_F(TalkSandboxTest, EscapeClosesTheBoxAndTheConversationEndsAsAfterItsLastLine) {
    // No tap on Next is scripted, so the reply can only have come from Escape ending the first
    // conversation.
    const json dump = PlayFor(4.0, talk + "at 2.0 key Escape\n");
    EXPECT_EQ(Text(dump, kName), "Technician") << "the customer's end events started the reply";
    EXPECT_TRUE(Active(dump, "DialogueBox/Box"));
}

}  // namespace
