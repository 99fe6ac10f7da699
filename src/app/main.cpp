// The game: gearmonger [--headless ...]. See docs/headless.md for the options.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/register_types.h"
#include "platform/app/headless_runner.h"
#include "platform/core/errors.h"
#include "platform/storage/data_folder.h"

namespace {

constexpr int kUsageError = 2;

// "KEY=VALUE" → pair; the key must not be empty.
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return std::make_pair(text.substr(0, eq), text.substr(eq + 1));
}

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::filesystem::path DefaultContentRoot() {
    if (const char* env = std::getenv("GEARMONGER_CONTENT"); env && *env) return env;
    return GM_CONTENT_DIR;
}

int Usage(const CLI::App& app, const std::string& problem) {
    std::cerr << "gearmonger: " << problem << "\n\n" << app.help();
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gearmonger, the repair game"};
    bool headless = false;
    std::string contentDir = DefaultContentRoot().string();
    std::string dataDir;
    std::string scene;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    std::vector<std::string> setInts, setStrings;
    std::string script, dump;
    std::uint64_t seed = 1;

    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--content", contentDir, "Content folder (scenes, templates, build.json)");
    app.add_option("--data-dir", dataDir, "Persistent data folder (default: the user's data folder)");
    app.add_option("--scene", scene, "Scene to start (default: the first scene of the build list)");
    auto* framesOpt = app.add_option("--frames", frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Simulated seconds to run")->check(CLI::NonNegativeNumber)->excludes(framesOpt);
    app.add_option("--frame-time", frameTime, "Simulated frame time in seconds")->check(CLI::PositiveNumber);
    app.add_option("--set-int", setInts, "Store an integer before the first scene loads (KEY=VALUE)");
    app.add_option("--set-string", setStrings, "Store a string before the first scene loads (KEY=VALUE)");
    app.add_option("--script", script, "Input script (docs/headless.md)");
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--dump", dump, "Write the end state as JSON to this file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(app, e.what());
    }

    engine::RunnerOptions options;
    options.contentRoot = contentDir;
    options.scene = scene;
    options.frames = frames;
    options.seconds = seconds;
    options.frameTime = frameTime;
    options.seed = seed;
    if (!script.empty()) options.script = script;
    if (!dump.empty()) options.dump = dump;
    for (const auto& s : setInts) {
        auto kv = SplitAssignment(s);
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
        options.dataDir = engine::EnsureDataFolder(dataDir.empty() ? engine::DefaultDataFolder()
                                                                : std::filesystem::path(dataDir));
    } catch (const engine::EngineError& e) {
        return Usage(app, e.what());
    }

    if (!headless) {
        std::cout << "The desktop window is not built yet: running the engine demo scene headless for "
                     "five seconds instead (see README.md).\n";
        if (!options.frames && !options.seconds) options.seconds = 5.0;
    }

    app::RegisterGameTypes();
    engine::HeadlessRunner runner(std::move(options));
    return runner.Run();
}
