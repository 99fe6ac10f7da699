#pragma once
// Runs the gearmonger executable as a level designer or CI would, in a scratch
// folder of its own per test, and reads back what it wrote.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
