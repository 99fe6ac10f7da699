// The game: gearmonger [--headless ...]. Without --headless it opens the game's
// window (docs/desktop.md); docs/headless.md has the headless options.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/register_types.h"
#include "platform/app/headless_runner.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/parse_number.h"
#include "platform/storage/data_folder.h"
#include "platform/window/desktop_runner.h"
#ifdef GM_IN_PAGE
#include "platform/web/page_runner.h"
#endif

namespace {

// Exit code for a bad command line, returned through Usage.
constexpr int kUsageError = 2;

// "KEY=VALUE" → pair; the key must not be empty.
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text) {
    // Splits at the first '=', so "a=b=c" gives {"a", "b=c"}. "KEY=" gives an empty value, which
    // --set-string accepts and ParseInt refuses.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return std::make_pair(text.substr(0, eq), text.substr(eq + 1));
}

// The whole of `text` as a T (a finite one, for floating point); nothing otherwise.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    if constexpr (std::is_floating_point_v<T>) {
        const auto value = engine::ParseDouble(text);
        // Infinities and NaN are turned down here, so later range checks only meet ordinary
        // numbers.
        if (!value || !std::isfinite(*value)) return std::nullopt;
        return static_cast<T>(*value);
    } else {
        T value{};
        // from_chars skips no spaces and takes no plus sign. It reports overflow through ec, and
        // for an unsigned T it refuses "-1" instead of wrapping it.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end check refuses trailing text: "12abc" parses as 12 but stops before the end.
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }
}
std::optional<int> ParseInt(const std::string& text) { return ParseNumber<int>(text); }

// The options that take a path or a name: given, they must not be empty.
std::string EmptyValueProblem(const CLI::App& app) {
    // get_option throws for an unknown name, so this list must stay in step with the options added
    // in main.
    for (const char* name : {"--content", "--data-dir", "--scene", "--script", "--dump", "--stats"}) {
        const CLI::Option* option = app.get_option(name);
        // The count separates an option given as empty from one that was left out, which is
        // allowed.
        if (option->count() > 0 && option->as<std::string>().empty())
            return std::string(name) + " needs a value, got an empty one";
    }
    return {};
}

std::filesystem::path DefaultContentRoot() {
#ifdef GM_IN_PAGE
    return engine::kPageContentRoot;
#else
    // A variable that is set but empty counts as unset and falls through to the built-in folder.
    if (const char* env = std::getenv("GEARMONGER_CONTENT"); env && *env) return env;
    return GM_CONTENT_DIR;
#endif
}

std::filesystem::path DefaultDataFolder() {
#ifdef GM_IN_PAGE
    return engine::kPageDataFolder;
#else
    return engine::DefaultDataFolder();
#endif
}

int Usage(const CLI::App& app, const std::string& problem) {
    // The problem text can quote the user's own arguments, so its length is limited before
    // printing.
    std::cerr << "gearmonger: " << engine::CutForMessage(problem, 3 * engine::kMessagePartLimit) << "\n\n" << app.help();
    return kUsageError;
}

bool HasDisplay() {
    // Either variable is enough, but an empty one does not count as a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// "1280x720" → {1280, 720}; both sides 64..16384.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    // Splits at the first 'x'; "1280x720x2" leaves "720x2" for the height, which ParseInt refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = ParseInt(text.substr(0, x)), h = ParseInt(text.substr(x + 1));
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) return std::nullopt;
    return std::make_pair(*w, *h);
}

}  // namespace

// Parses the command line, checks it step by step, prepares the data folder, registers the game
// types and then picks a runner. A bad setting returns through Usage, so neither runner starts
// with a half-checked set of options.
int main(int argc, char** argv) {
    CLI::App app{"Gearmonger, the repair game"};
    bool headless = false;
    // The default is filled in before parsing and stays when --content is not given. The data
    // folder instead starts empty and gets its default further down.
    std::string contentDir = DefaultContentRoot().string();
    std::string dataDir;
    std::string scene;
    // Numbers are read as text and parsed strictly below (no wrapping, no NaN).
    std::string frames, seconds, frameTime, seed;
    std::vector<std::string> setInts, setStrings;
    std::string script, dump;

    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--content", contentDir, "Content folder (scenes, templates, build.json)");
    app.add_option("--data-dir", dataDir, "Persistent data folder (default: the user's data folder)");
    app.add_option("--scene", scene, "Scene to start (default: the first scene of the build list)");
    auto* framesOpt = app.add_option("--frames", frames, "Number of frames to run (0 to 10000000)");
    // Giving both --frames and --seconds is a parse error, so at most one limit reaches the
    // runner.
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "Simulated seconds to run (0 to 100000)")->excludes(framesOpt);
    auto* frameTimeOpt =
        app.add_option("--frame-time", frameTime,
                       "Simulated frame time in seconds, 0.0001 to 10 (in the window: a fixed step instead of the clock)");
    app.add_option("--set-int", setInts, "Store an integer before the first scene loads (KEY=VALUE)");
    app.add_option("--set-string", setStrings, "Store a string before the first scene loads (KEY=VALUE)");
    app.add_option("--script", script, "Input script (docs/headless.md)");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random source (0 to 2^64 - 1)");
    app.add_option("--dump", dump, "Write the end state as JSON to this file");
    std::vector<std::string> adOptions;
    app.add_option("--ad", adOptions, "Stand-in ad network answer, NETWORK[.FORMAT]=OUTCOME (docs/ads.md; repeatable)");

    std::string windowSize = "1280x720";
    bool fullscreen = false, noFrameCap = false;
    std::vector<std::string> screenshots;
    std::vector<std::string> screenshotTimes;
    std::string stats;
    std::string quality;
    app.add_option("--window-size", windowSize, "Window size in pixels, WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--fullscreen", fullscreen, "Start fullscreen (F11 toggles)");
    app.add_option("--screenshot", screenshots, "Write a PNG of the window to FILE (with --at; repeatable)");
    app.add_option("--at", screenshotTimes, "Game seconds of the matching --screenshot (0 to 100000)");
    app.add_flag("--no-frame-cap", noFrameCap, "Draw as fast as possible (benchmarks)");
    app.add_option("--stats", stats, "Write frame-time and memory figures of the window run as JSON");
    auto* qualityOpt = app.add_option("--quality", quality,
                                      "Drawing quality for this run: high (shadows, 4x multisampling) or low");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // The help request is itself a kind of ParseError, so it must be caught first; otherwise
        // --help would end as a usage error.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(app, e.what());
    }

    if (const std::string problem = EmptyValueProblem(app); !problem.empty()) return Usage(app, problem);
    engine::RunnerOptions options;
    options.contentRoot = contentDir;
    options.scene = scene;
    // The assignment inside the condition stores the parsed number and tests it at once: a failed
    // parse leaves the option empty and leads to the message.
    if (framesOpt->count() > 0 && !(options.frames = ParseNumber<std::int64_t>(frames)))
        return Usage(app, "--frames needs a whole number, got '" + frames + "'");
    if (secondsOpt->count() > 0 && !(options.seconds = ParseNumber<double>(seconds)))
        return Usage(app, "--seconds needs a number, got '" + seconds + "'");
    // The frame time is overwritten only when the option was given, so the default in
    // RunnerOptions otherwise holds.
    if (frameTimeOpt->count() > 0) {
        const auto parsed = ParseNumber<double>(frameTime);
        if (!parsed) return Usage(app, "--frame-time needs a number of seconds, got '" + frameTime + "'");
        options.frameTime = *parsed;
    }
    if (seedOpt->count() > 0) {
        const auto parsed = ParseNumber<std::uint64_t>(seed);
        if (!parsed) return Usage(app, "--seed needs a whole number 0 to 2^64 - 1, got '" + seed + "'");
        options.seed = *parsed;
    }
    if (app.get_option("--script")->count() > 0) options.script = script;
    if (!dump.empty()) options.dump = dump;
    options.adOptions = adOptions;
    // Runs once the numbers, script, dump and ad answers are in place, because it looks at the
    // options as a whole.
    if (const std::string problem = engine::CheckRunnerOptions(options); !problem.empty())
        return Usage(app, problem);
    for (const auto& s : setInts) {
        auto kv = SplitAssignment(s);
        // A missing '=' and a bad integer both leave value empty and share one message. Past that
        // check kv is known to be set, so reading kv->first is valid.
        auto value = kv ? ParseInt(kv->second) : std::nullopt;
        if (!value) return Usage(app, "--set-int needs KEY=INTEGER, got '" + s + "'");
        options.setInts.emplace_back(kv->first, *value);
    }
    for (const auto& s : setStrings) {
        auto kv = SplitAssignment(s);
        if (!kv) return Usage(app, "--set-string needs KEY=VALUE, got '" + s + "'");
        options.setStrings.push_back(*kv);
    }
    try {
        // The default folder is worked out only when --data-dir was not given. A folder that
        // cannot be prepared is reported like any other bad option.
        options.dataDir = engine::EnsureDataFolder(dataDir.empty() ? DefaultDataFolder()
                                                                : std::filesystem::path(dataDir));
    } catch (const engine::EngineError& e) {
        return Usage(app, e.what());
    }

    // Files and times are paired by position, the first --at with the first --screenshot, so the
    // counts must match.
    if (screenshots.size() != screenshotTimes.size())
        return Usage(app, "every --screenshot FILE needs its --at SECONDS (got " + std::to_string(screenshots.size()) +
                              " files and " + std::to_string(screenshotTimes.size()) + " times)");
    // Checked even for a headless run. The loop that fills desktop.screenshots dereferences the
    // same parse without a test and relies on this one.
    for (const std::string& at : screenshotTimes)
        if (const auto t = ParseNumber<double>(at); !t || *t < 0 || *t > engine::kMaxRunSeconds)
            return Usage(app, "--at needs game seconds 0 to 100000, got '" + at + "'");
    const auto size = ParseSize(windowSize);
    if (!size) return Usage(app, "--window-size needs WIDTHxHEIGHT between 64 and 16384, got '" + windowSize + "'");

    const auto renderQuality = engine::ParseRenderQuality(quality);
    // An empty result matters only when the option was given; without it the desktop default is
    // kept.
    if (qualityOpt->count() > 0 && !renderQuality) return Usage(app, "--quality needs high or low, got '" + quality + "'");

    // Done before either runner is started, so the component types are known by the time a scene
    // is loaded.
    app::RegisterGameTypes();
    engine::DesktopOptions desktop;
    desktop.window.width = size->first;
    desktop.window.height = size->second;
    desktop.window.fullscreen = fullscreen;
    for (std::size_t i = 0; i < screenshots.size(); ++i)
        desktop.screenshots.push_back({screenshots[i], *ParseNumber<double>(screenshotTimes[i])});
    // Records only that a frame time was given; the value itself travels in options.frameTime.
    desktop.fixedStep = frameTimeOpt->count() > 0;
    desktop.frameCap = !noFrameCap;
    if (!stats.empty()) desktop.stats = stats;
    if (qualityOpt->count() > 0) desktop.quality = renderQuality;
    desktop.font = options.contentRoot / "fonts" / "DejaVuSans.ttf";
#ifdef GM_IN_PAGE
    // The page always has its canvas; the game runs on after main returns.
    if (!headless) return engine::RunInPage(std::move(options), desktop);
#endif
    if (!headless) {
        if (!HasDisplay() && !screenshots.empty())
            return Usage(app, "--screenshot needs a display and none is set (DISPLAY, WAYLAND_DISPLAY); "
                              "run it under xvfb-run");
        if (HasDisplay()) {
            // The options are passed without a move because the headless fallback below may still
            // need them.
            const int result = engine::RunDesktop(options, desktop);
            // Only a window that could not open falls through to the headless run. With
            // screenshots requested the result is returned instead, since the headless runner is
            // not given the desktop options that hold them.
            if (result != engine::kNoWindow || !screenshots.empty()) return result;
            std::cout << "The game window could not open (see above): ";
        } else {
            std::cout << "No display found (DISPLAY and WAYLAND_DISPLAY are not set): ";
        }
        std::cout << "running the game headless for five seconds instead. Use --headless to run without a "
                     "window on purpose, or xvfb-run for a virtual display.\n";
        // Tests whether a limit was given, not its value, so "--frames 0" or "--seconds 20" is
        // kept and the five seconds apply only when neither was set.
        if (!options.frames && !options.seconds) options.seconds = 5.0;
    }

    // The last use of the options, so they can be moved.
    engine::HeadlessRunner runner(std::move(options));
    return runner.Run();
}
