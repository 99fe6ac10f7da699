/*
 * Checks that text scripts of timed input become actions, and that playing those actions yields
 * the pointer, touch, key, axis, button and text input a game would read. The parser turns each
 * line into an action or an error message that carries the file name and line number. The player
 * is then called once per frame with the frame number and start time, and feeds what is due into
 * the input state before that state is sampled. ScriptRun does this stepping for most player tests
 * and supplies screen points for named objects from a map that a test can change between frames.
 */
#include "platform/app/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace engine {
namespace {

// These four build expected values for the tables below. A start condition or point has room for
// both of its forms, and the form not in use is left at zero or empty.
ScriptWhen At(double seconds) { return {ScriptWhen::Kind::AtTime, seconds, 0}; }
ScriptWhen Frame(std::int64_t frame) { return {ScriptWhen::Kind::AtFrame, 0, frame}; }
ScriptPoint Px(float x, float y) { return {{x, y}, {}}; }
ScriptPoint On(std::string path) { return {{0, 0}, std::move(path)}; }

// --- Parsing ---

TEST(InputScriptParse, EveryActionForm) {
    // A swipe is stored as a start and an offset. From a pixel start the script gives the end
    // point, so 100 100 400 120 becomes the offset 300 20; from an object the two numbers are
    // already the offset. A # begins a comment even right after a word, but not inside quotes, and
    // key names match in any case.
    const struct {
        std::string line;
        ScriptWhen when;
        ScriptCommand command;
    } cases[] = {
        {"at 1.5 press 100 200", At(1.5), PointerCommand{PointerStep::Press, Px(100, 200)}},
        {"frame 3 move @Canvas/Start", Frame(3), PointerCommand{PointerStep::Move, On("Canvas/Start")}},
        {"frame 0 release -4 2.5", Frame(0), PointerCommand{PointerStep::Release, Px(-4, 2.5f)}},
        {"at 0 tap @\"HUD/Help Button\"", At(0), TapCommand{On("HUD/Help Button")}},
        {"at 2 swipe 100 100 400 120 0.25", At(2), SwipeCommand{Px(100, 100), {300, 20}, 0.25}},
        {"at 2 swipe @Fan 0 -200 0.5", At(2), SwipeCommand{On("Fan"), {0, -200}, 0.5}},
        {"at 1 drag @Screw @Board/Slot 1.5", At(1), DragCommand{On("Screw"), On("Board/Slot"), 1.5}},
        {"at 1 drag 10 10 @Slot 0", At(1), DragCommand{Px(10, 10), On("Slot"), 0}},
        {"frame 10 key Space", Frame(10), KeyCommand{KeyStep::Tap, KeyCode::Space}},
        {"frame 10 keydown escape", Frame(10), KeyCommand{KeyStep::Down, KeyCode::Escape}},
        {"frame 10 keyup F11", Frame(10), KeyCommand{KeyStep::Up, KeyCode::F11}},
        {"frame 1 axis \"Mouse X\" -0.5", Frame(1), AxisCommand{"Mouse X", -0.5f}},
        {"frame 1 axis Horizontal 1", Frame(1), AxisCommand{"Horizontal", 1}},
        {"frame 1 button Jump down", Frame(1), ButtonCommand{"Jump", true}},
        {"frame 1 button \"Run\" up", Frame(1), ButtonCommand{"Run", false}},
        {"frame 4 touch 2 begin 10 20", Frame(4), TouchCommand{2, TouchStep::Begin, Px(10, 20)}},
        {"frame 4 touch 1 cancel @Fan", Frame(4), TouchCommand{1, TouchStep::Cancel, On("Fan")}},
        {"\tat  3\tpress 10 20   # comment", At(3), PointerCommand{PointerStep::Press, Px(10, 20)}},
        {"at 3 press 10 20# comment", At(3), PointerCommand{PointerStep::Press, Px(10, 20)}},
        {"at 3 tap @\"Panel #2\"\r", At(3), TapCommand{On("Panel #2")}},
        {"\xEF\xBB\xBF" "at 3 key A", At(3), KeyCommand{KeyStep::Tap, KeyCode::A}},  // byte order mark
        {"at 2 type Ada", At(2), TypeCommand{"Ada"}},
        {"at 2 type \"Ada Lovelace #1\"", At(2), TypeCommand{"Ada Lovelace #1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const InputScriptParse parsed = ParseInputScript(c.line, "script.txt");
        // The streamed part runs only when the check fails, so front() is not called on the empty
        // error list of a good line.
        ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
        ASSERT_EQ(parsed.script.actions.size(), 1u);
        const ScriptAction& action = parsed.script.actions[0];
        EXPECT_EQ(action.line, 1);
        EXPECT_EQ(action.when, c.when);
        EXPECT_TRUE(action.command == c.command);
    }
}

// Each line must give exactly one error and no action. Some messages follow from how words are
// counted: in "swipe @Fan 10 0.5" the numbers are taken as the offset, so the duration is missing,
// and in "drag @A 2" the 2 is taken as the X of the end point. Words such as inf and nan are
// refused although many number readers accept them.
TEST(InputScriptParse, ErrorsSayWhatIsWrong) {
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"at 1 pres 10 10", "unknown action 'pres'"},
        {"when 1 press 1 1", "a line starts with 'at SECONDS' or 'frame N', not 'when'"},
        {"at soon press 1 1", "'at' needs a time in seconds (0 or more), not 'soon'"},
        {"at -1 press 1 1", "'at' needs a time in seconds (0 or more), not '-1'"},
        {"at inf press 1 1", "'at' needs a time in seconds (0 or more), not 'inf'"},
        {"frame 1.5 press 1 1", "'frame' needs a frame number (0 or more), not '1.5'"},
        {"frame", "'frame' needs a value"},
        {"at 1", "missing action after 'at 1'"},
        {"at 1 press", "press: missing position (X Y or @Object)"},
        {"at 1 press 10", "press: missing Y"},
        {"at 1 press ten 10", "press: X must be a number, not 'ten'"},
        {"at 1 press 1 2 3", "press: unexpected '3' at the end"},
        {"at 1 tap @", "tap: '@' needs an object path after it"},
        {"at 1 swipe 0 0 10 10", "swipe: missing the duration in seconds"},
        {"at 1 swipe 0 0 10 10 -1", "swipe: the duration must not be negative"},
        {"at 1 swipe @Fan 10 0.5", "swipe: missing the duration in seconds"},
        {"at 1 drag @A 2", "drag: missing Y"},
        {"at 1 key Esc", "key: unknown key 'Esc'"},
        {"at 1 keydown None", "keydown: unknown key 'None'"},
        {"at 1 button Jump pressed", "button: expected 'down' or 'up', not 'pressed'"},
        {"at 1 axis \"Mouse X 1", "unterminated quote"},
        {"at 1 axis \"\" 1", "axis: axis name must not be empty"},
        {"at 1 axis Horizontal nan", "axis: the value must be a number, not 'nan'"},
        {"at 1 touch x begin 1 1", "touch: the finger id must be a whole number, 0 or more, not 'x'"},
        {"at 1 touch 1 lift 1 1", "touch: expected 'begin', 'move', 'end' or 'cancel', not 'lift'"},
        {"at 1 type", "type: missing the text to type"},
        {"at 1 type \"\"", "type: the text to type must not be empty"},
        {"at 1 type Ada Lovelace", "type: unexpected 'Lovelace' at the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const InputScriptParse parsed = ParseInputScript(c.line, "script.txt");
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_EQ(parsed.errors[0], "script.txt:1: " + c.error);
        EXPECT_TRUE(parsed.script.actions.empty());
    }
}

TEST(InputScriptParse, ReportsEveryBadLineAndKeepsTheGoodOnes) {
    // Blank and comment lines count towards the line numbers, so the bad lines are 4, 6 and 8 and
    // the good ones 3 and 7. The last line must be read even though no newline ends it.
    const std::string text =
        "# a level check\n"
        "\n"
        "at 0.5 tap 10 10\n"
        "at 1 pres 10 10\n"
        "   # indented comment\n"
        "frame x key A\n"
        "frame 9 key A\n"
        "at 2 swipe 1 2 3";  // last line without a newline
    const InputScriptParse parsed = ParseInputScript(text, "levels/pc1.txt");
    EXPECT_EQ(parsed.errors, (std::vector<std::string>{
                                 "levels/pc1.txt:4: unknown action 'pres'",
                                 "levels/pc1.txt:6: 'frame' needs a frame number (0 or more), not 'x'",
                                 "levels/pc1.txt:8: swipe: missing Y2",
                             }));
    ASSERT_EQ(parsed.script.actions.size(), 2u);
    EXPECT_EQ(parsed.script.actions[0].line, 3);
    EXPECT_EQ(parsed.script.actions[1].line, 7);
    EXPECT_EQ(parsed.script.fileName, "levels/pc1.txt");
}

TEST(InputScriptParse, AHugeWordIsCutInItsMessage) {
    // The word is 5 * 2^20 = 5242880 letters long, while the whole message must stay under 1000
    // characters.
    const InputScriptParse parsed = ParseInputScript("at 1 key " + std::string(5 << 20, 'Q') + "\n", "big.txt");
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_LT(parsed.errors[0].size(), 1000u);
    // rfind with position 0 can match only at the start, so this checks that the cut message still
    // begins with the file and line.
    EXPECT_EQ(parsed.errors[0].rfind("big.txt:1: ", 0), 0u) << parsed.errors[0];
}

TEST(InputScriptParse, LoadsAFileAndNamesAMissingOne) {
    const auto folder = std::filesystem::temp_directory_path() / "gm_input_script_test";
    std::filesystem::create_directories(folder);
    const auto file = folder / "run.txt";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the script is loaded.
    std::ofstream(file) << "frame 1 key Space\nframe 2 nope\n";

    const InputScriptParse loaded = LoadInputScript(file);
    EXPECT_EQ(loaded.script.actions.size(), 1u);
    EXPECT_EQ(loaded.errors, (std::vector<std::string>{file.string() + ":2: unknown action 'nope'"}));

    // A file that cannot be read gives one error with the path but no line number, because no line
    // was reached.
    const auto missing = folder / "missing.txt";
    const InputScriptParse none = LoadInputScript(missing);
    EXPECT_EQ(none.errors, (std::vector<std::string>{missing.string() + ": cannot read the input script"}));
    std::filesystem::remove_all(folder);
}

// --- Playing ---

// What one frame's game code sees of the pointer.
struct PointerFrame {
    bool held = false;
    bool down = false;
    bool up = false;
    Vector2 position{0, 0};
    int touches = 0;
};

// Runs a script frame by frame the way the runner does: frame k starts at the
// sum of k float frame times, the script is fed, then input is sampled.
class ScriptRun {
public:
    explicit ScriptRun(const std::string& text, double frameTime = 1.0 / 60)
        : player_(Parsed(text)), frameTime_(static_cast<float>(frameTime)) {}
    // The resolver's lambda holds this object's address, so a copy would look up objects in the
    // old one. Deleting the copy also leaves the class without a move.
    ScriptRun(const ScriptRun&) = delete;  // the resolver points back here
    ScriptRun& operator=(const ScriptRun&) = delete;

    void Step() {
        const ScriptErrorSink sink = [this](const std::string& e) { errors.push_back(e); };
        // Feeding comes before sampling so that an action shows up in the frame it is due. The
        // counters advance only afterwards, which makes the first step frame 0 at time 0.
        player_.BeforeFrame(frame_, time_, input, resolver_, sink);
        input.BeginFrame();
        ++frame_;
        // The step is a float added to a double, so small errors build up as they do in a real
        // run: 50 steps of 0.02f give about 0.99999998, not 1.
        time_ += frameTime_;
    }

    PointerFrame StepPointer() {
        Step();
        return {input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
                input.mousePosition(), input.touchCount()};
    }

    // The frame in which `key` first reads as pressed, or -1.
    std::int64_t FrameKeyGoesDown(KeyCode key, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            // Step advances the counter, so the number is saved first; otherwise the result would
            // be one frame too high.
            const std::int64_t frame = frame_;
            Step();
            if (input.GetKeyDown(key)) return frame;
        }
        return -1;
    }

    bool Finished() const { return player_.Finished(); }

    InputState input;
    // The transparent comparison lets the resolver search with a string_view without building a
    // string.
    std::map<std::string, Vector2, std::less<>> objects;  // what the resolver finds
    std::vector<std::string> errors;

private:
    // This runs in the constructor's initializer list, before the other private members exist, so
    // it is static and uses none of them.
    static InputScript Parsed(const std::string& text) {
        InputScriptParse parsed = ParseInputScript(text, "s.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.errors.front();
        return std::move(parsed.script);
    }

    InputScriptPlayer player_;
    float frameTime_;
    std::int64_t frame_ = 0;
    double time_ = 0;
    // The map is read anew on each call, so a test that moves or erases an object between steps
    // changes what the player finds next.
    ScreenPointResolver resolver_ = [this](std::string_view path) -> std::optional<Vector2> {
        const auto found = objects.find(path);
        if (found == objects.end()) return std::nullopt;
        return found->second;
    };
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A timed action belongs to the first frame that starts at or after its time. With 60 frames a
// second, 0.105 falls between frame 6 at 0.1 and frame 7 at 0.117, so it runs in 7. The 0.02 case
// shows that a start short of the time by mere rounding still counts.
TEST(InputScriptPlayer, ActionsRunInTheirFrame) {
    const struct {
        std::string script;
        double frameTime;
        std::int64_t frame;
    } cases[] = {
        {"frame 0 keydown A", 1.0 / 60, 0},
        {"frame 5 keydown A", 1.0 / 60, 5},
        {"at 0 keydown A", 1.0 / 60, 0},
        {"at 0.1 keydown A", 1.0 / 60, 6},   // frame 6 starts at 0.1
        {"at 0.105 keydown A", 1.0 / 60, 7}, // first start after it
        {"at 1 keydown A", 0.02, 50},        // 50 float 0.02 s frames fall just short of 1
        {"at 5 keydown B\nframe 3 keydown A", 1.0 / 60, 3},  // lines need not be in time order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRun run(c.script, c.frameTime);
        EXPECT_EQ(run.FrameKeyGoesDown(KeyCode::A, 200), c.frame);
    }
}

TEST(InputScriptPlayer, ActionsDueTogetherRunInFileOrder) {
    // Both come due in frame 2 (it starts at 0.033 s). A move with nothing
    // pressed only moves the mouse; a move after the press drags the pointer.
    const struct {
        std::string script;
        Vector2 position;
    } cases[] = {
        {"at 0.03 move 50 50\nframe 2 press 10 10", {10, 10}},
        {"frame 2 press 10 10\nat 0.03 move 50 50", {50, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRun run(c.script);
        // Frames 0 and 1 start at 0 and 0.017, before either action is due, so nothing may be
        // pressed in them.
        run.Step();
        EXPECT_FALSE(run.StepPointer().held);
        const PointerFrame frame2 = run.StepPointer();
        // Both orders must show the press in this frame: a move that follows in the same frame
        // changes the position but does not hide the press.
        EXPECT_TRUE(frame2.down);
        EXPECT_EQ(frame2.position, c.position);
    }
}

// A tap or key takes two frames, down in the one it names and up in the next, so game code can see
// both changes. The script counts as finished only once the release has been fed.
TEST(InputScriptPlayer, TapAndKeyLastOneFrameEach) {
    ScriptRun run("frame 1 tap 100 200\nframe 1 key P");
    run.Step();
    EXPECT_FALSE(run.Finished());

    const PointerFrame pressed = run.StepPointer();
    EXPECT_TRUE(pressed.down);
    EXPECT_EQ(pressed.position, Vector2(100, 200));
    // This check stops the test on failure, because the lines after it read touch 0 and need it to
    // exist.
    ASSERT_EQ(run.input.touchCount(), 1);  // a phone's view of the same tap
    EXPECT_EQ(run.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(run.input.GetKeyDown(KeyCode::P));

    const PointerFrame released = run.StepPointer();
    EXPECT_TRUE(released.up);
    EXPECT_EQ(run.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(run.input.GetKeyUp(KeyCode::P));
    EXPECT_TRUE(run.Finished());

    EXPECT_EQ(run.StepPointer().touches, 0);
    EXPECT_TRUE(run.errors.empty());
}

TEST(InputScriptPlayer, SwipeMovesAlongTheLineAndHoldsTheEndBeforeReleasing) {
    ScriptRun run("frame 0 swipe 0 0 90 30 0.3", 0.1);
    // At 0.1 s a frame, a 0.3 s swipe covers a third of the way each time: press at 0 0, then 30
    // 10, 60 20 and 90 30.
    const std::vector<Vector2> path = {{0, 0}, {30, 10}, {60, 20}, {90, 30}};
    for (std::size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const PointerFrame f = run.StepPointer();
        EXPECT_TRUE(f.held);
        EXPECT_EQ(f.down, i == 0);
        ExpectNear(f.position, path[i]);
        EXPECT_EQ(run.input.GetTouch(0).phase, i == 0 ? TouchPhase::Began : TouchPhase::Moved);
    }
    // The lift comes one frame after the end point is reached and at the same place, so the last
    // movement and the release are seen separately.
    const PointerFrame end = run.StepPointer();
    EXPECT_TRUE(end.up);
    ExpectNear(end.position, {90, 30});
    EXPECT_TRUE(run.Finished());
    EXPECT_TRUE(run.errors.empty());
}

TEST(InputScriptPlayer, InstantSwipeStillMovesBeforeItLifts) {
    // Without a duration the whole offset is made in one step: press at 200 300 in frame 0, move
    // to 200 50 in frame 1, lift in frame 2. The move needs its own frame, or game code that reads
    // touch deltas would see no swipe.
    ScriptRun run("frame 0 swipe @Fan 0 -250 0");
    run.objects["Fan"] = {200, 300};
    EXPECT_TRUE(run.StepPointer().down);
    EXPECT_EQ(run.input.GetTouch(0).position, Vector2(200, 300));
    const PointerFrame moved = run.StepPointer();
    EXPECT_TRUE(moved.held);
    EXPECT_EQ(moved.position, Vector2(200, 50));
    EXPECT_EQ(run.input.GetTouch(0).deltaPosition, Vector2(0, -250));
    EXPECT_TRUE(run.StepPointer().up);
}

TEST(InputScriptPlayer, DragFollowsItsTargetObject) {
    ScriptRun run("frame 0 drag @Screw @Slot 0.2", 0.1);
    run.objects["Screw"] = {10, 10};
    run.objects["Slot"] = {110, 10};
    ExpectNear(run.StepPointer().position, {10, 10});
    ExpectNear(run.StepPointer().position, {60, 10});
    // Halfway through, the pointer was at 60 10, between 10 10 and 110 10. The target is looked up
    // again in the next frame, so the drag ends at the object's new place and not at the one it
    // had at the start.
    run.objects["Slot"] = {110, 110};  // the camera moved: the target's screen point too
    const PointerFrame arrived = run.StepPointer();
    EXPECT_TRUE(arrived.held);
    ExpectNear(arrived.position, {110, 110});
    const PointerFrame released = run.StepPointer();
    EXPECT_TRUE(released.up);
    ExpectNear(released.position, {110, 110});
    EXPECT_TRUE(run.errors.empty());
}

// An action that would start something is dropped when its object is missing, while one that ends
// something still takes place at the last known position. Otherwise a finger or the pointer would
// stay down for the rest of the run.
TEST(InputScriptPlayer, ObjectsThatCannotBeFoundAreReportedAndNothingSticks) {
    ScriptRun run(
        "frame 0 press @Missing\n"
        "frame 1 drag @Screw @Slot 1\n"
        "frame 5 touch 3 begin 5 5\n"
        "frame 6 touch 3 end @Gone\n"
        "frame 7 press 1 1\n"
        "frame 8 release @Gone\n",
        0.1);
    run.objects["Screw"] = {10, 10};
    run.objects["Slot"] = {110, 10};

    EXPECT_FALSE(run.StepPointer().held);  // frame 0: nothing pressed
    EXPECT_TRUE(run.StepPointer().down);   // frame 1: the drag starts
    // The drag lasts 1 s, or ten frames, so after one frame the pointer is still at its start. The
    // failed lookup in frame 2 must release it there, at 10 10.
    run.objects.erase("Slot");             // the target goes away mid-drag
    const PointerFrame dropped = run.StepPointer();
    EXPECT_TRUE(dropped.up);
    ExpectNear(dropped.position, {10, 10});  // released where it was

    // The finger goes down in frame 5 and is lifted in frame 6, so the loop stops exactly where
    // the Ended phase can be read.
    for (int frame = 3; frame <= 6; ++frame) run.Step();
    ASSERT_EQ(run.input.touchCount(), 1);
    EXPECT_EQ(run.input.GetTouch(0).phase, TouchPhase::Ended);  // lifted where the finger was
    EXPECT_EQ(run.input.GetTouch(0).position, Vector2(5, 5));

    run.Step();
    const PointerFrame released = run.StepPointer();
    EXPECT_TRUE(released.up);
    EXPECT_EQ(released.position, Vector2(1, 1));

    EXPECT_EQ(run.errors, (std::vector<std::string>{
                              "s.txt:1: press: no object 'Missing' on screen",
                              "s.txt:2: drag: no object 'Slot' on screen; released where the pointer was",
                              "s.txt:4: touch: no object 'Gone' on screen; lifted where the finger was",
                              "s.txt:6: release: no object 'Gone' on screen; released where the pointer was",
                          }));
    EXPECT_TRUE(run.Finished());
}

// The mouse pointer and finger 0 are the same thing, so only one of press, gesture or touch line
// may hold it at a time. A line that breaks this is reported with the line that holds the pointer,
// and changes nothing.
TEST(InputScriptPlayer, PointerMisuseIsReported) {
    ScriptRun run(
        "frame 0 release 1 1\n"
        "frame 1 press 1 1\n"
        "frame 2 tap 5 5\n"
        "frame 2 touch 0 begin 3 3\n"
        "frame 3 release 1 1\n"
        "frame 4 swipe 0 0 10 0 0\n"
        "frame 5 move 3 3\n"
        "frame 7 touch 0 begin 2 2\n"
        "frame 8 tap 1 1\n");
    // Frames 0 to 5 end in the middle of the swipe, which presses in frame 4, moves in 5 and lifts
    // in 6. The refused touch and tap must not have added a finger.
    for (int frame = 0; frame < 6; ++frame) run.Step();
    EXPECT_EQ(run.input.touchCount(), 1);  // only the swipe's finger
    // The swipe lifts in frame 6, so the touch line may take finger 0 in frame 7, and it is that
    // finger which makes the tap in frame 8 fail.
    for (int frame = 6; frame < 9; ++frame) run.Step();
    EXPECT_EQ(run.errors, (std::vector<std::string>{
                              "s.txt:1: release: nothing is pressed",
                              "s.txt:3: tap: the pointer is still held since line 2",
                              "s.txt:4: touch: finger 0 is the pointer, held since line 2",
                              "s.txt:7: move: the pointer is in the gesture of line 6",
                              "s.txt:9: tap: finger 0, the pointer, is down from a touch line",
                          }));
}

TEST(InputScriptPlayer, RigAxesAndButtons) {
    // A button needs an explicit up line, and an axis holds its value until another line sets it,
    // unlike a tap or key, which ends by itself.
    ScriptRun run("frame 1 axis \"Mouse X\" 0.5\nframe 1 button Jump down\nframe 2 button Jump up");
    run.Step();
    run.Step();
    EXPECT_EQ(run.input.GetAxis("Mouse X"), 0.5f);
    EXPECT_TRUE(run.input.GetButtonDown("Jump"));
    run.Step();
    EXPECT_TRUE(run.input.GetButtonUp("Jump"));
    EXPECT_EQ(run.input.GetAxis("Mouse X"), 0.5f);  // an axis keeps its value
    EXPECT_TRUE(run.Finished());
}

// Typed text goes to the input field that has the keyboard (a tap gives it one).
TEST(InputScriptPlayer, TypesIntoTheFocusedInputField) {
    Engine engine;
    Scene& scene = engine.world().CreateScene("Menu");
    InputField& field = engine.world().AddRoot(scene, std::make_unique<Object>("Name")).AddComponent<InputField>();
    InputField& other = engine.world().AddRoot(scene, std::make_unique<Object>("Other")).AddComponent<InputField>();
    InputScriptParse parsed = ParseInputScript("frame 1 type Ada\nframe 2 type \" Lovelace\"\nframe 3 type X\n", "s.txt");
    ASSERT_TRUE(parsed.ok());
    InputScriptPlayer player(std::move(parsed.script));
    std::vector<std::string> errors;
    const ScriptErrorSink sink = [&](const std::string& e) { errors.push_back(e); };
    // The script is fed before the engine runs its frame, the same order as in ScriptRun. The
    // resolver is left empty because these scripts name no objects.
    const auto step = [&](std::int64_t frame) {
        player.BeforeFrame(frame, static_cast<double>(frame) / 60, engine.input(), {}, sink);
        engine.Frame(1.0f / 60);
    };

    step(1);
    EXPECT_EQ(errors, std::vector<std::string>{"s.txt:1: type: no input field has the keyboard (tap one first)"});
    // The text of frame 1 was reported and dropped, not kept for later: once the field has the
    // keyboard it receives only " Lovelace", with the leading space that the quotes protect.
    field.ActivateInputField();
    step(2);
    field.DeactivateInputField();
    step(3);
    EXPECT_EQ(field.text, " Lovelace");
    EXPECT_EQ(other.text, "");
    EXPECT_EQ(errors.size(), 2u) << "nothing has the keyboard again";

    // A runner may take the text itself.
    InputScriptParse again = ParseInputScript("frame 4 type Ada\n", "s.txt");
    InputScriptPlayer taken(std::move(again.script));
    std::string typed;
    // No field has the keyboard at this point, so the text can arrive only through the callback,
    // which returns true to say that it has taken it.
    taken.BeforeFrame(4, 0.1, engine.input(), {}, sink, [&](std::string_view text) {
        typed += text;
        return true;
    });
    EXPECT_EQ(typed, "Ada");
    EXPECT_TRUE(taken.Finished());
}

}  // namespace
}  // namespace engine
