/*
 * Turns the text of an input script into a list of timed actions and plays them into an
 * InputState, frame by frame. When parsing, the first two words of a line give its time or frame,
 * the third picks the command, and Args reads the rest in order; a fault is thrown as LineFault
 * and collected, so later lines are still checked. The player keeps two sorted queues, by time and
 * by frame, with a cursor in each that BeforeFrame moves forward. Press, tap, swipe and drag share
 * one held pointer, so a second one is refused until the first lets go. Anything that lasts longer
 * than a frame leaves state behind, which the next BeforeFrame call continues before it runs newly
 * due actions.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/parse_number.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

// Frame start times are sums of float frame times; this keeps "at 0.1" from
// slipping a frame on rounding. Far below any real frame time.
constexpr double kTimeTolerance = 1e-6;

// A fault on one script line; caught per line so every line gets checked.
class LineFault : public std::runtime_error {
public:
    explicit LineFault(const std::string& what) : std::runtime_error(what) {}
};

// Merges several lambdas into one callable, so that std::visit picks the lambda by the type of the
// command held. A command type that no lambda accepts fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

// Splits a line into words; double quotes group words ("Mouse X") and '#'
// outside quotes starts a comment.
std::vector<std::string> Tokenize(std::string_view line) {
    // Quotes may open and close anywhere in a word and are dropped themselves: a"b c"d is the
    // single word ab cd. A bare "" yields an empty word, which is kept, so readers of the tokens
    // must expect empty strings. There is no escape, so a word cannot contain a double quote.
    std::vector<std::string> tokens;
    std::size_t i = 0;
    // Lines are split at '\n' only, so '\r' has to count as space or it would stick to the last
    // word of a line with Windows line ends.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        bool quoted = false;
        for (; i < line.size() && (quoted || !isSpace(line[i])); ++i) {
            if (line[i] == '"') {
                quoted = !quoted;
            } else if (line[i] == '#' && !quoted) {
                // Leaves i on the '#', so the word read so far is still stored and the check after
                // it ends the line: "5#x" gives the word 5.
                break;
            } else {
                token += line[i];
            }
        }
        if (quoted) throw LineFault("unterminated quote");
        tokens.push_back(std::move(token));
        if (i < line.size() && line[i] == '#') break;
    }
    return tokens;
}

// Refuses NaN and infinity as well as bad text. NaN compares false with everything, so it would
// slip through a range check such as seconds < 0.
std::optional<double> ToNumber(std::string_view text) {
    const auto value = ParseDouble(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The whole text must be one integer: "12a", "1.5", "+3", an empty word and values too large for
// 64 bits all give nullopt.
std::optional<std::int64_t> ToInteger(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The words after the action name, read in order.
class Args {
public:
    // Keeps a reference to the tokens, not a copy, so the vector must outlive this object. The
    // action name is used only as the prefix of error messages.
    Args(const std::vector<std::string>& tokens, std::size_t first, std::string action)
        : tokens_(tokens), next_(first), action_(std::move(action)) {}

    // Fail does not return, so the index below it is in range. The reference points into the token
    // vector and stays valid after further reads.
    const std::string& Word(std::string_view what) {
        if (next_ >= tokens_.size()) Fail("missing " + std::string(what));
        return tokens_[next_++];
    }

    double Number(std::string_view what) {
        const std::string& word = Word(what);
        const auto value = ToNumber(word);
        if (!value) Fail(std::string(what) + " must be a number, not " + Quote(word));
        return *value;
    }

    // For names that must have text; a script can produce an empty word by writing "".
    const std::string& Name(std::string_view what) {
        const std::string& word = Word(what);
        if (word.empty()) Fail(std::string(what) + " must not be empty");
        return word;
    }

    // Zero is accepted and means that a glide jumps to its end on the first step.
    double Seconds() {
        const double seconds = Number("the duration in seconds");
        if (seconds < 0) Fail("the duration must not be negative");
        return seconds;
    }

    // Consumes one word for "@Path" or two for "X Y", and fills only the matching half of the
    // ScriptPoint. A path with spaces works when quoted, as "@Menu/Play Button", because the
    // quotes are gone by now.
    ScriptPoint Point(std::string_view what) {
        if (next_ < tokens_.size() && !tokens_[next_].empty() && tokens_[next_][0] == '@') {
            std::string path = tokens_[next_++].substr(1);
            if (path.empty()) Fail("'@' needs an object path after it");
            return {{0, 0}, std::move(path)};
        }
        // Without this check a wholly absent point would be reported as a missing X; if just the
        // second number is absent, the message does name Y.
        if (next_ >= tokens_.size()) Fail("missing " + std::string(what) + " (X Y or @Object)");
        const float x = static_cast<float>(Number("X"));
        const float y = static_cast<float>(Number("Y"));
        return {{x, y}, {}};
    }

    // Called after the command has taken its words, so that surplus ones are an error and not
    // silently ignored.
    void End() const {
        if (next_ < tokens_.size()) Fail("unexpected " + Quote(tokens_[next_]) + " at the end");
    }

    // Being noreturn lets callers use a value right after their check without an else branch.
    [[noreturn]] void Fail(const std::string& what) const { throw LineFault(action_ + ": " + what); }

private:
    const std::vector<std::string>& tokens_;
    std::size_t next_;
    std::string action_;
};

// Needs at least one token, which holds because blank and comment-only lines are skipped before.
// Reads tokens 0 and 1 only.
ScriptWhen ParseWhen(const std::vector<std::string>& tokens) {
    const std::string& word = tokens[0];
    if (word != "at" && word != "frame") {
        throw LineFault("a line starts with 'at SECONDS' or 'frame N', not " + Quote(word));
    }
    if (tokens.size() < 2) throw LineFault("'" + word + "' needs a value");
    ScriptWhen when;
    if (word == "at") {
        const auto seconds = ToNumber(tokens[1]);
        if (!seconds || *seconds < 0) {
            throw LineFault("'at' needs a time in seconds (0 or more), not " + Quote(tokens[1]));
        }
        when.kind = ScriptWhen::Kind::AtTime;
        when.seconds = *seconds;
    } else {
        const auto frame = ToInteger(tokens[1]);
        if (!frame || *frame < 0) {
            throw LineFault("'frame' needs a frame number (0 or more), not " + Quote(tokens[1]));
        }
        when.kind = ScriptWhen::Kind::AtFrame;
        when.frame = *frame;
    }
    // Guarantees that token 2, the action name, exists when ParseLine reads it.
    if (tokens.size() < 3) throw LineFault("missing action after '" + word + " " + tokens[1] + "'");
    return when;
}

// None and Count are refused even if a name maps to them, as they are not keys that can be
// pressed.
KeyCode ParseKey(Args& args) {
    const std::string& name = args.Word("key name");
    const auto key = KeyCodeFromName(name);
    if (!key || *key == KeyCode::None || *key == KeyCode::Count) args.Fail("unknown key " + Quote(name));
    return *key;
}

// Each read on args consumes the next words of the line, so the order of the calls is the syntax
// of the command. Keep them as separate statements: as arguments of one function call they could
// be evaluated in any order.
ScriptCommand ParseCommand(const std::string& action, Args& args) {
    if (action == "press" || action == "move" || action == "release") {
        const PointerStep step = action == "press" ? PointerStep::Press
                                 : action == "move" ? PointerStep::Move
                                                    : PointerStep::Release;
        return PointerCommand{step, args.Point("position")};
    }
    if (action == "tap") return TapCommand{args.Point("position")};
    if (action == "swipe") {
        SwipeCommand swipe;
        swipe.from = args.Point("start");
        // From an object the two numbers are already an offset, since its position is unknown
        // until play. From pixels they are an end point, turned into an offset here: 100 200 to
        // 300 200 gives (200, 0).
        if (swipe.from.onObject()) {
            swipe.offset.x = static_cast<float>(args.Number("DX"));
            swipe.offset.y = static_cast<float>(args.Number("DY"));
        } else {
            const float x2 = static_cast<float>(args.Number("X2"));
            const float y2 = static_cast<float>(args.Number("Y2"));
            swipe.offset = Vector2{x2, y2} - swipe.from.pixels;
        }
        swipe.seconds = args.Seconds();
        return swipe;
    }
    if (action == "drag") {
        DragCommand drag;
        drag.from = args.Point("start");
        drag.to = args.Point("end");
        drag.seconds = args.Seconds();
        return drag;
    }
    if (action == "key") return KeyCommand{KeyStep::Tap, ParseKey(args)};
    if (action == "keydown") return KeyCommand{KeyStep::Down, ParseKey(args)};
    if (action == "keyup") return KeyCommand{KeyStep::Up, ParseKey(args)};
    if (action == "axis") {
        AxisCommand axis;
        axis.name = args.Name("axis name");
        axis.value = static_cast<float>(args.Number("the value"));
        return axis;
    }
    if (action == "button") {
        ButtonCommand button;
        button.name = args.Name("button name");
        const std::string& state = args.Word("'down' or 'up'");
        if (state != "down" && state != "up") args.Fail("expected 'down' or 'up', not " + Quote(state));
        button.down = state == "down";
        return button;
    }
    if (action == "touch") {
        TouchCommand touch;
        const std::string& id = args.Word("finger id");
        const auto finger = ToInteger(id);
        // The upper bound keeps the cast to int below from changing the value.
        if (!finger || *finger < 0 || *finger > std::numeric_limits<int>::max()) {
            args.Fail("the finger id must be a whole number, 0 or more, not " + Quote(id));
        }
        touch.fingerId = static_cast<int>(*finger);
        const std::string& step = args.Word("'begin', 'move', 'end' or 'cancel'");
        if (step == "begin") touch.step = TouchStep::Begin;
        else if (step == "move") touch.step = TouchStep::Move;
        else if (step == "end") touch.step = TouchStep::End;
        else if (step == "cancel") touch.step = TouchStep::Cancel;
        else args.Fail("expected 'begin', 'move', 'end' or 'cancel', not " + Quote(step));
        touch.at = args.Point("position");
        return touch;
    }
    // The text is a single word, so text with spaces needs quotes; otherwise End reports the
    // second word as unexpected.
    if (action == "type") return TypeCommand{args.Name("the text to type")};
    throw LineFault("unknown action " + Quote(action));
}

// For "at 1.5 tap 100 200", tokens 0 and 1 are the time, token 2 is the action and Args starts at
// 3. ParseWhen must come first, because its length checks are what make tokens[2] valid.
ScriptAction ParseLine(const std::vector<std::string>& tokens, int line) {
    ScriptAction action;
    action.line = line;
    action.when = ParseWhen(tokens);
    Args args(tokens, 3, tokens[2]);
    action.command = ParseCommand(tokens[2], args);
    args.End();
    return action;
}

}  // namespace

// A faulty line adds an error and no action, while good lines are kept. The script can therefore
// be incomplete when errors is not empty, and the caller has to look at both.
InputScriptParse ParseInputScript(std::string_view text, std::string fileName) {
    InputScriptParse result;
    result.script.fileName = std::move(fileName);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // some editors start files with it
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    std::size_t start = 0;
    // Without a further '\n', end is text.size() and start becomes one past it, which stops the
    // loop. Text that ends in '\n' gives one last empty line, which adds nothing.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        try {
            const auto tokens = Tokenize(line);
            if (!tokens.empty()) result.script.actions.push_back(ParseLine(tokens, lineNumber));
        } catch (const LineFault& fault) {
            result.errors.push_back(result.script.fileName + ":" + std::to_string(lineNumber) + ": " +
                                    CutForMessage(fault.what()));
        }
        start = end + 1;
    }
    return result;
}

InputScriptParse LoadInputScript(const std::filesystem::path& file) {
    // An unreadable file is returned as an ordinary parse error with no actions, so callers handle
    // both cases the same way.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        InputScriptParse result;
        result.script.fileName = file.string();
        result.errors.push_back(file.string() + ": cannot read the input script");
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseInputScript(text.str(), file.string());
}

// --- Player ---

bool TypeIntoFocusedInputField(std::string_view characters) {
    // Returns false when there is no current engine or no focused field. If several fields are
    // focused, only the first in hierarchy order gets the text.
    if (!Engine::HasCurrent()) return false;
    for (InputField* field : Engine::Current().world().LiveInHierarchyOrder<InputField>()) {
        if (!field->isFocused()) continue;
        field->Type(characters);
        return true;
    }
    return false;
}

// Bundles the arguments of one BeforeFrame call. Its references are valid only during that call,
// so it must not be stored.
struct InputScriptPlayer::Context {
    double time;
    InputState& input;
    const ScreenPointResolver& resolve;
    const ScriptErrorSink& error;
    const ScriptTextSink& typeText;
};

// The queues hold indices into script_.actions, not copies. An index doubles as the position in
// the file, which BeforeFrame uses to order actions that fall due together.
InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {
    for (std::size_t i = 0; i < script_.actions.size(); ++i) {
        const bool atTime = script_.actions[i].when.kind == ScriptWhen::Kind::AtTime;
        (atTime ? byTime_ : byFrame_).push_back(i);
    }
    const auto& actions = script_.actions;
    // Sorting lets BeforeFrame stop at the first action that is not due yet, since none after it
    // can be due either.
    std::stable_sort(byTime_.begin(), byTime_.end(), [&](std::size_t a, std::size_t b) {
        return actions[a].when.seconds < actions[b].when.seconds;
    });
    std::stable_sort(byFrame_.begin(), byFrame_.end(), [&](std::size_t a, std::size_t b) {
        return actions[a].when.frame < actions[b].when.frame;
    });
}

// Compares with >= because a time rarely falls exactly on a frame start: the action runs on the
// first frame at or after it. With the tolerance, a frame that starts at 0.0999999 through
// rounding still runs "at 0.1".
bool InputScriptPlayer::Due(const ScriptWhen& when, std::int64_t frame, double unscaledTime) const {
    if (when.kind == ScriptWhen::Kind::AtFrame) return frame >= when.frame;
    return unscaledTime + kTimeTolerance >= when.seconds;
}

// Work left from the previous frame goes first. That frees the pointer for a new press in this
// frame, and it gives a tap started below a full frame before its release. The other order would
// refuse a tap that directly follows another and release each tap in the frame it began. Call this
// once per frame.
void InputScriptPlayer::BeforeFrame(std::int64_t frame, double unscaledTime, InputState& input,
                                    const ScreenPointResolver& resolve, const ScriptErrorSink& error,
                                    const ScriptTextSink& typeText) {
    Context context{unscaledTime, input, resolve, error, typeText};
    ContinueUnderway(context);

    std::vector<std::size_t> due;
    const auto& actions = script_.actions;
    while (nextByTime_ < byTime_.size() && Due(actions[byTime_[nextByTime_]].when, frame, unscaledTime)) {
        due.push_back(byTime_[nextByTime_++]);
    }
    while (nextByFrame_ < byFrame_.size() && Due(actions[byFrame_[nextByFrame_]].when, frame, unscaledTime)) {
        due.push_back(byFrame_[nextByFrame_++]);
    }
    std::sort(due.begin(), due.end());  // indices are in file order
    for (const std::size_t index : due) Run(actions[index], context);
}

// Empty queues are not enough: the last action may need more frames. A tapped key, for example,
// gets its KeyUp one frame later, and stopping before that would leave it down.
bool InputScriptPlayer::Finished() const {
    return nextByTime_ == byTime_.size() && nextByFrame_ == byFrame_.size() && !Busy() &&
           keyUpsNextFrame_.empty();
}

// Ends what the previous frame started. Tapped keys go up now, so the frame in between saw them
// down.
void InputScriptPlayer::ContinueUnderway(Context& context) {
    for (const KeyCode key : keyUpsNextFrame_) context.input.KeyUp(key);
    keyUpsNextFrame_.clear();
    // held_ is used unchecked because RunTap sets this flag only after StartPress has filled it.
    if (releaseTapNextFrame_) {
        releaseTapNextFrame_ = false;
        ReleasePointer(held_->position, context);
    }
    if (glide_) StepGlide(context);
}

void InputScriptPlayer::StepGlide(Context& context) {
    Glide& glide = *glide_;
    if (glide.reachedEnd) {
        // The local glide refers into glide_, so it must not be touched after this reset.
        glide_.reset();
        ReleasePointer(held_->position, context);
        return;
    }
    Vector2 end = glide.fixedEnd;
    // The target is looked up again on every step, so a drag follows an object that moves. If it
    // disappears, the drag ends where the pointer last was, and the pointer is not left held.
    if (!glide.endObject.empty()) {
        const auto found = Resolve({{0, 0}, glide.endObject}, glide.line, "drag", context,
                                   "; released where the pointer was");
        if (!found) {
            glide_.reset();
            ReleasePointer(held_->position, context);
            return;
        }
        end = *found;
    }
    const double elapsed = context.time - glide.startTime;
    Vector2 position = end;
    // A duration of zero skips the division and goes straight to the end point. The tolerance
    // saves an extra frame when rounding leaves elapsed just short of the duration, and max keeps
    // the pointer from going behind its start.
    if (glide.seconds > 0 && elapsed + kTimeTolerance < glide.seconds) {
        const float fraction = static_cast<float>(std::max(0.0, elapsed / glide.seconds));
        position = glide.from + (end - glide.from) * fraction;
    } else {
        glide.reachedEnd = true;  // held on the end point for one frame, released the next
    }
    // Kept in step with what the input was told, because the release uses this position.
    held_->position = position;
    context.input.TouchMove(kScriptPointerFinger, position);
}

// Key, axis and button commands have no failure to report here, so they need no line number.
// Nothing resets an axis or button later; the script has to do that with another line.
void InputScriptPlayer::Run(const ScriptAction& action, Context& context) {
    const int line = action.line;
    InputState& input = context.input;
    std::visit(Overloaded{
                   [&](const PointerCommand& c) { RunPointer(c, line, context); },
                   [&](const TapCommand& c) { RunTap(c, line, context); },
                   [&](const SwipeCommand& c) { RunSwipe(c, line, context); },
                   [&](const DragCommand& c) { RunDrag(c, line, context); },
                   [&](const KeyCommand& c) { RunKey(c, context); },
                   [&](const AxisCommand& c) { input.SetAxis(c.name, c.value); },
                   [&](const ButtonCommand& c) { input.SetButton(c.name, c.down); },
                   [&](const TouchCommand& c) { RunTouch(c, line, context); },
                   [&](const TypeCommand& c) { RunType(c, line, context); },
               },
               action.command);
}

// A press stays held until a release line ends it, with moves in between. Its own conflicts are
// checked in StartPress, so the Busy test below covers only move and release.
void InputScriptPlayer::RunPointer(const PointerCommand& command, int line, Context& context) {
    if (command.step == PointerStep::Press) {
        const auto position = Resolve(command.at, line, "press", context);
        if (position) StartPress(*position, line, "press", context);
        return;
    }
    const char* what = command.step == PointerStep::Move ? "move" : "release";
    // A running tap, swipe or drag owns the pointer; a release here would clear held_ while that
    // gesture still relies on it.
    if (Busy()) {
        Report(line, std::string(what) + ": the pointer is in the gesture of line " +
                         std::to_string(held_->line),
               context);
        return;
    }
    if (command.step == PointerStep::Move) {
        const auto position = Resolve(command.at, line, what, context);
        if (!position) return;
        if (held_) {
            held_->position = *position;
            context.input.TouchMove(kScriptPointerFinger, *position);
        } else {
            context.input.PointerMove(*position);  // hover: nothing pressed
        }
        return;
    }
    if (!held_) {
        Report(line, "release: nothing is pressed", context);
        return;
    }
    // The release happens even if the target object is not found. Otherwise the pointer would stay
    // held and later gestures would be refused.
    const auto position = Resolve(command.at, line, what, context, "; released where the pointer was");
    ReleasePointer(position.value_or(held_->position), context);
}

// Presses now and leaves the release to the next BeforeFrame call. If the press is refused, the
// flag stays unset, so no release follows for a pointer this tap does not hold.
void InputScriptPlayer::RunTap(const TapCommand& command, int line, Context& context) {
    const auto position = Resolve(command.at, line, "tap", context);
    if (position && StartPress(*position, line, "tap", context)) releaseTapNextFrame_ = true;
}

// The end is fixed when the swipe starts, so it does not follow a start object that moves. The
// first step comes on the next frame, as ContinueUnderway has already run for this one.
void InputScriptPlayer::RunSwipe(const SwipeCommand& command, int line, Context& context) {
    const auto from = Resolve(command.from, line, "swipe", context);
    if (!from || !StartPress(*from, line, "swipe", context)) return;
    glide_ = Glide{line, *from, *from + command.offset, {}, context.time, command.seconds, false};
}

// Both ends are resolved before anything is pressed, so a missing target is reported without
// leaving a pointer down. The resolved end is used for pixel targets only; an object path is kept
// and resolved again at each step.
void InputScriptPlayer::RunDrag(const DragCommand& command, int line, Context& context) {
    const auto from = Resolve(command.from, line, "drag", context);
    if (!from) return;
    const auto to = Resolve(command.to, line, "drag", context);
    if (!to || !StartPress(*from, line, "drag", context)) return;
    glide_ = Glide{line, *from, *to, command.to.objectPath, context.time, command.seconds, false};
}

void InputScriptPlayer::RunKey(const KeyCommand& command, Context& context) {
    switch (command.step) {
        case KeyStep::Tap:
            context.input.KeyDown(command.key);
            keyUpsNextFrame_.push_back(command.key);
            break;
        case KeyStep::Down: context.input.KeyDown(command.key); break;
        case KeyStep::Up: context.input.KeyUp(command.key); break;
    }
}

// Drives a finger by id, apart from the gesture pointer. touchPositions_ remembers where the
// fingers of earlier touch lines were last, so one can be lifted even when its target object is
// gone.
void InputScriptPlayer::RunTouch(const TouchCommand& command, int line, Context& context) {
    const int finger = command.fingerId;
    if (finger == kScriptPointerFinger && held_) {
        Report(line, "touch: finger " + std::to_string(finger) + " is the pointer, held since line " +
                         std::to_string(held_->line),
               context);
        return;
    }
    const auto known = std::find_if(touchPositions_.begin(), touchPositions_.end(),
                                    [finger](const auto& entry) { return entry.first == finger; });
    const bool lifts = command.step == TouchStep::End || command.step == TouchStep::Cancel;
    // Only a lift of a known finger may fall back to the old position; a begin or move whose
    // object is not found is reported and dropped.
    const bool fallBack = lifts && known != touchPositions_.end();
    auto position = Resolve(command.at, line, "touch", context,
                            fallBack ? "; lifted where the finger was" : "");
    if (!position && fallBack) position = known->second;
    if (!position) return;

    switch (command.step) {
        case TouchStep::Begin: context.input.TouchBegin(finger, *position); break;
        case TouchStep::Move: context.input.TouchMove(finger, *position); break;
        case TouchStep::End: context.input.TouchEnd(finger, *position); break;
        case TouchStep::Cancel: context.input.TouchCancel(finger, *position); break;
    }
    // The list holds the fingers that are down: begin and move store the position, end and cancel
    // remove the entry. StartPress relies on this to detect that the pointer's finger is in use.
    if (lifts) {
        if (known != touchPositions_.end()) touchPositions_.erase(known);
    } else if (known != touchPositions_.end()) {
        known->second = *position;
    } else {
        touchPositions_.emplace_back(finger, *position);
    }
}

// A sink given by the caller replaces the search for a focused field. Either way, false means that
// nobody took the text.
void InputScriptPlayer::RunType(const TypeCommand& command, int line, Context& context) {
    const bool typed = context.typeText ? context.typeText(command.text) : TypeIntoFocusedInputField(command.text);
    if (!typed) Report(line, "type: no input field has the keyboard (tap one first)", context);
}

// Returns true only if the pointer is now down. Callers set up a release or glide only then, since
// both use held_ without checking it.
bool InputScriptPlayer::StartPress(Vector2 position, int line, std::string_view what, Context& context) {
    if (held_) {
        Report(line, std::string(what) + ": the pointer is still held since line " +
                         std::to_string(held_->line),
               context);
        return false;
    }
    const auto isPointerFinger = [](const auto& entry) { return entry.first == kScriptPointerFinger; };
    // The pointer and touch lines share one finger id, so a press on top of a touch would put the
    // same finger down twice.
    const bool fingerDown = std::any_of(touchPositions_.begin(), touchPositions_.end(), isPointerFinger);
    if (fingerDown) {
        Report(line, std::string(what) + ": finger 0, the pointer, is down from a touch line", context);
        return false;
    }
    held_ = HeldPointer{line, position};
    context.input.TouchBegin(kScriptPointerFinger, position);
    return true;
}

// Needs a held pointer. Clearing held_ lets another gesture start within the same frame.
void InputScriptPlayer::ReleasePointer(Vector2 position, Context& context) {
    context.input.TouchEnd(kScriptPointerFinger, position);
    held_.reset();
}

// Pixel points pass through unchanged and cannot fail. For objects, an empty resolver counts as
// not found. A nullopt has already been reported, so callers just give up or fall back, and
// onFailure tells the reader of the message which fallback was taken.
std::optional<Vector2> InputScriptPlayer::Resolve(const ScriptPoint& point, int line, std::string_view what,
                                                  Context& context, std::string_view onFailure) const {
    if (!point.onObject()) return point.pixels;
    std::optional<Vector2> found;
    if (context.resolve) found = context.resolve(point.objectPath);
    if (!found) {
        const std::string message =
            std::string(what) + ": no object '" + point.objectPath + "' on screen" + std::string(onFailure);
        Report(line, message, context);
    }
    return found;
}

// Problems during play do not stop the script; without an error sink they are dropped.
void InputScriptPlayer::Report(int line, const std::string& what, Context& context) const {
    if (context.error) context.error(script_.fileName + ":" + std::to_string(line) + ": " + CutForMessage(what));
}

}  // namespace engine
