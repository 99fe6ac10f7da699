#pragma once
// Runs the game without a window: a data folder, a start scene, preset store
// entries, a fixed simulated frame time, an input script, and a JSON dump of
// what the game ended up showing. Level checks, CI and benchmarks use it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/types.h"

namespace engine {

class Engine;
class Object;
class InputScriptPlayer;

struct RunnerOptions {
    std::filesystem::path contentRoot;
    std::filesystem::path dataDir;
    std::string scene;                    // empty: the first scene of the build list
    std::optional<std::int64_t> frames;   // neither frames nor seconds: see DefaultLength
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    std::vector<std::pair<std::string, int>> setInts;
    std::vector<std::pair<std::string, std::string>> setStrings;
    std::optional<std::filesystem::path> script;
    std::uint64_t seed = 1;
    std::optional<std::filesystem::path> dump;
    // Stand-in ad network answers, "NETWORK[.FORMAT]=OUTCOME" (over services.json).
    std::vector<std::string> adOptions;
    // Called once the engine exists, before the first scene loads: a front end
    // adds its services here (the sound device, the renderer).
    std::function<void(Engine&)> setup;
};

// What the command line may ask for (docs/headless.md). A run that would not
// finish in reasonable time, or a frame the fixed-step loop cannot follow,
// is refused up front.
inline constexpr std::int64_t kMaxRunFrames = 10'000'000;
inline constexpr double kMaxRunSeconds = 100'000;
inline constexpr double kMinFrameTime = 0.0001;
inline constexpr double kMaxFrameTime = 10;

// Empty when the options can run; otherwise the problem, for a usage message
// (numbers out of range, a content folder or script that is not there).
std::string CheckRunnerOptions(const RunnerOptions& options);

// Where a named object is on screen (for input scripts that act "@Path").
// Modules that place objects on screen (UI widgets, the camera) supply one.
using ScreenLocator = std::function<std::optional<Vector2>(const Object&)>;

class HeadlessRunner {
public:
    explicit HeadlessRunner(RunnerOptions options);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    void AddScreenLocator(ScreenLocator locator) { locators_.push_back(std::move(locator)); }

    // 0 on success, 1 for a content error, 2 for bad options or a bad script. Messages go to the log.
    int Run();

    // Run() in pieces, for a front end with its own loop (the window):
    // Start() makes the engine and loads the first scene (0, 1 or 2 as Run),
    // Step() plays the script's input for the next frame and runs it,
    // Finish() writes the dump if one was asked for (0, or 1 when it cannot).
    int Start();
    void Step(float frameSeconds);
    bool ScriptFinished() const;
    bool HasScript() const;
    int Finish();

    // The dump of the current state (also written to options.dump at the end of Run).
    nlohmann::json Dump() const;
    Engine* engine() const { return engine_.get(); }
    // The screen point of the object at `path`, as input scripts tap "@path".
    std::optional<Vector2> Locate(std::string_view path) const;

private:
    std::int64_t FrameBudget(bool hasScript) const;
    void FeedScript(float frameSeconds);

    RunnerOptions options_;
    std::unique_ptr<Engine> engine_;
    std::vector<ScreenLocator> locators_;
    std::unique_ptr<InputScriptPlayer> player_;
    struct Capture;
    std::shared_ptr<Capture> capture_;
};

}  // namespace engine
