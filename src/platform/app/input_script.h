#pragma once
// The headless runner's input script: a text file of timed input actions
// (docs/headless.md, "Input scripts"), and the player that feeds them into an
// InputState as the frames pass.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/input/input_state.h"
#include "platform/math/types.h"

namespace engine {

// When an action runs: at a simulated unscaled time, or at a frame number.
struct ScriptWhen {
    enum class Kind { AtTime, AtFrame };
    Kind kind = Kind::AtFrame;
    double seconds = 0;       // AtTime
    std::int64_t frame = 0;   // AtFrame
    friend bool operator==(const ScriptWhen&, const ScriptWhen&) = default;
};

// Screen pixels from the bottom-left corner, or a named object's screen
// position, looked up when the action runs.
struct ScriptPoint {
    Vector2 pixels{0, 0};
    std::string objectPath;  // set: on that object ("Canvas/Start" for "@Canvas/Start")
    bool onObject() const { return !objectPath.empty(); }
    friend bool operator==(const ScriptPoint&, const ScriptPoint&) = default;
};

enum class PointerStep { Press, Move, Release };
enum class KeyStep { Tap, Down, Up };  // Tap: down this frame, up the next
enum class TouchStep { Begin, Move, End, Cancel };

struct PointerCommand {
    PointerStep step = PointerStep::Press;
    ScriptPoint at;
    friend bool operator==(const PointerCommand&, const PointerCommand&) = default;
};
struct TapCommand {
    ScriptPoint at;
    friend bool operator==(const TapCommand&, const TapCommand&) = default;
};
struct SwipeCommand {
    ScriptPoint from;
    Vector2 offset{0, 0};  // end = from + offset
    double seconds = 0;
    friend bool operator==(const SwipeCommand&, const SwipeCommand&) = default;
};
struct DragCommand {
    ScriptPoint from;
    ScriptPoint to;
    double seconds = 0;
    friend bool operator==(const DragCommand&, const DragCommand&) = default;
};
struct KeyCommand {
    KeyStep step = KeyStep::Tap;
    KeyCode key = KeyCode::None;
    friend bool operator==(const KeyCommand&, const KeyCommand&) = default;
};
struct AxisCommand {
    std::string name;
    float value = 0;
    friend bool operator==(const AxisCommand&, const AxisCommand&) = default;
};
struct ButtonCommand {
    std::string name;
    bool down = false;
    friend bool operator==(const ButtonCommand&, const ButtonCommand&) = default;
};
struct TouchCommand {
    int fingerId = 0;
    TouchStep step = TouchStep::Begin;
    ScriptPoint at;
    friend bool operator==(const TouchCommand&, const TouchCommand&) = default;
};
// Characters typed into the input field that has the keyboard.
struct TypeCommand {
    std::string text;
    friend bool operator==(const TypeCommand&, const TypeCommand&) = default;
};

using ScriptCommand = std::variant<PointerCommand, TapCommand, SwipeCommand, DragCommand, KeyCommand,
                                   AxisCommand, ButtonCommand, TouchCommand, TypeCommand>;

struct ScriptAction {
    ScriptWhen when;
    int line = 0;  // 1-based line in the script file
    ScriptCommand command;
};

struct InputScript {
    std::string fileName;              // as messages name it
    std::vector<ScriptAction> actions; // in file order
};

struct InputScriptParse {
    InputScript script;               // the lines that parsed
    std::vector<std::string> errors;  // "file:line: what is wrong", in line order
    bool ok() const { return errors.empty(); }
};

InputScriptParse ParseInputScript(std::string_view text, std::string fileName);
// Reads and parses a file; an unreadable file is one error naming it.
InputScriptParse LoadInputScript(const std::filesystem::path& file);

// The screen position of the object at a path, or nothing when there is no
// such object or it has no place on screen.
using ScreenPointResolver = std::function<std::optional<Vector2>(std::string_view objectPath)>;
using ScriptErrorSink = std::function<void(const std::string& message)>;
// Takes typed characters; false when nothing has the keyboard.
using ScriptTextSink = std::function<bool(std::string_view characters)>;

// Types into the focused InputField of the running engine's world; false when
// there is no engine or no field has the keyboard.
bool TypeIntoFocusedInputField(std::string_view characters);

// Plays a script into an InputState. The pointer actions (press, move,
// release, tap, swipe, drag) act as finger kScriptPointerFinger, which is also
// the pointer, as on a phone; a move while nothing is pressed only moves the
// mouse. Runtime faults (an object not found, a release with nothing pressed,
// a gesture while the pointer is held) go to the error sink as
// "file:line: what" and the run goes on.
class InputScriptPlayer {
public:
    static constexpr int kScriptPointerFinger = 0;

    explicit InputScriptPlayer(InputScript script);

    // Call before each frame samples its input, with the frame's own number
    // and unscaled time as game code reads them during it (Time.frameCount and
    // Time.unscaledTime once the frame has advanced: with the engine, the
    // current values plus one frame and plus the frame time). Runs the steps
    // of gestures already under way, then every action that has come due, in
    // file order: "frame N" when frame >= N, "at S" when unscaledTime >= S.
    // Typed text goes to `typeText`, or without one to TypeIntoFocusedInputField.
    void BeforeFrame(std::int64_t frame, double unscaledTime, InputState& input,
                     const ScreenPointResolver& resolve, const ScriptErrorSink& error,
                     const ScriptTextSink& typeText = {});

    // Every action has run and no gesture or key tap is still under way.
    bool Finished() const;

private:
    struct Context;
    struct Glide {
        int line = 0;
        Vector2 from{0, 0};
        Vector2 fixedEnd{0, 0};
        std::string endObject;  // set: a drag whose end follows that object
        double startTime = 0;
        double seconds = 0;
        bool reachedEnd = false;
    };
    struct HeldPointer {
        int line = 0;
        Vector2 position{0, 0};
    };

    void ContinueUnderway(Context& context);
    void StepGlide(Context& context);
    void Run(const ScriptAction& action, Context& context);
    void RunPointer(const PointerCommand& command, int line, Context& context);
    void RunTap(const TapCommand& command, int line, Context& context);
    void RunSwipe(const SwipeCommand& command, int line, Context& context);
    void RunDrag(const DragCommand& command, int line, Context& context);
    void RunKey(const KeyCommand& command, Context& context);
    void RunTouch(const TouchCommand& command, int line, Context& context);
    void RunType(const TypeCommand& command, int line, Context& context);
    bool StartPress(Vector2 position, int line, std::string_view what, Context& context);
    void ReleasePointer(Vector2 position, Context& context);
    std::optional<Vector2> Resolve(const ScriptPoint& point, int line, std::string_view what,
                                   Context& context, std::string_view onFailure = {}) const;
    bool Busy() const { return glide_.has_value() || releaseTapNextFrame_; }
    void Report(int line, const std::string& what, Context& context) const;
    bool Due(const ScriptWhen& when, std::int64_t frame, double unscaledTime) const;

    InputScript script_;
    std::vector<std::size_t> byTime_;   // indices of AtTime actions, soonest first
    std::vector<std::size_t> byFrame_;  // indices of AtFrame actions, soonest first
    std::size_t nextByTime_ = 0;
    std::size_t nextByFrame_ = 0;
    std::optional<HeldPointer> held_;
    std::optional<Glide> glide_;
    bool releaseTapNextFrame_ = false;
    std::vector<KeyCode> keyUpsNextFrame_;
    std::vector<std::pair<int, Vector2>> touchPositions_;  // explicit touches still down
};

}  // namespace engine
