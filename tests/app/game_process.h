#pragma once
// Runs the gearmonger executable as a level designer or CI would, in a scratch
// folder of its own per test, and reads back what it wrote.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace game_process {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs `gearmonger ARGS` and waits for it; `wrapper` goes before it (e.g. "timeout 60").
inline Outcome RunGame(const std::string& args, const std::string& wrapper = "") {
    const std::string command = wrapper + " " + std::string(GM_GEARMONGER) + " " + args + " 2>&1";
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline bool Contains(const json& array, const json& value) {
    for (const auto& v : array)
        if (v == value) return true;
    return false;
}

// The dump's first plain log line with this text, or null.
inline const json* LoggedLine(const json& dump, const std::string& text) {
    for (const auto& line : dump["log"])
        if (line["level"] == "log" && line["text"] == text) return &line;
    return nullptr;
}

// A level's own input script (tests/levels/scripts/NAME.txt, e.g. "lap1"), its times moved on by
// `offset` seconds, so a longer run can play the level where it comes in; `last` is the time of its
// last action. `found` is false while the level has no script (it still has a placeholder card).
struct LevelScript {
    bool found = false;
    std::string lines;
    double last = 0;
};

inline LevelScript ReadLevelScript(const std::string& name, double offset) {
    LevelScript script;
    std::ifstream in(std::string(GM_REPO_DIR) + "/tests/levels/scripts/" + name + ".txt");
    script.found = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string when;
        double seconds = 0;
        if (!(words >> when >> seconds) || when != "at") continue;
        std::string action;
        std::getline(words, action);
        const double at = seconds + offset;
        std::ostringstream shifted;
        shifted << "at " << at << " " << action << "\n";
        script.lines += shifted.str();
        script.last = std::max(script.last, at);
    }
    return script;
}

// The input that finishes level `n` of a mode (prefix "pc", "lap", "ph"; `modeName` as the scene
// names it) started directly in the gameplay scene: its own script where it has one, else a tap on
// its placeholder card at `cardAt` seconds. `found` tells which; `last` is when the input ends.
inline LevelScript FinishLevel(const std::string& prefix, const std::string& modeName, int n, double cardAt) {
    LevelScript script = ReadLevelScript(prefix + std::to_string(n), 0);
    if (script.found) return script;
    std::ostringstream tap;
    tap << "at " << cardAt << " tap @\"Modes/" << modeName << "/Level " << n << "/Card/Finish\"\n";
    script.lines = tap.str();
    script.last = cardAt;
    return script;
}

// A fresh folder per test, removed afterwards.
class GameProcessTest : public ::testing::Test {
protected:
    GameProcessTest() {
        dir_ = fs::temp_directory_path() / ("gm-e2e-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~GameProcessTest() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }
    // The dump the last run wrote to dir_/dump.json; a test failure and {} when there is none.
    json ReadDump() const {
        std::ifstream in(dir_ / "dump.json");
        if (!in) {
            ADD_FAILURE() << "no dump was written";
            return json::object();
        }
        return json::parse(in);
    }
    // Headless, with the test's data folder and dump file.
    std::string Common(const std::string& dataFolder = "data") const {
        return "--headless --data-dir " + (dir_ / dataFolder).string() + " --dump " + (dir_ / "dump.json").string();
    }

    fs::path dir_;
};

}  // namespace game_process
