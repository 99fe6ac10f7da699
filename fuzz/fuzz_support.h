#pragma once
// What the fuzz targets share: the game's types registered once, the game's
// log kept off the terminal, and a scratch content folder per process that
// sees the real content (assets and templates, linked) plus the file under test.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/register_types.h"
#include "platform/app/headless_runner.h"

namespace fuzz {

namespace fs = std::filesystem;

// Once per process: types, and the game's log lines (stdout) dropped.
inline void Initialise() {
    app::RegisterGameTypes();
    if (!std::freopen("/dev/null", "w", stdout)) std::perror("stdout");
}

class ScratchContent {
public:
    ScratchContent() : root_(fs::temp_directory_path() / ("gm-fuzz-" + std::to_string(::getpid()))) {
        const fs::path real = GM_CONTENT_DIR;
        fs::remove_all(root_);
        fs::create_directories(content() / "scenes");
        fs::create_directories(content() / "templates");
        for (const auto& entry : fs::directory_iterator(real)) {
            const std::string name = entry.path().filename().string();
            if (name == "scenes" || name == "templates" || name == "build.json") continue;
            fs::create_symlink(entry.path(), content() / name);
        }
        for (const char* folder : {"scenes", "templates"})
            for (const auto& entry : fs::directory_iterator(real / folder))
                fs::create_symlink(entry.path(), content() / folder / entry.path().filename());
        Write("build.json", R"({"scenes": ["Fuzz"]})");
    }
    ~ScratchContent() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    fs::path content() const { return root_ / "content"; }
    // A data folder emptied for every input, so one input's store never reaches the next.
    fs::path FreshData() const {
        fs::remove_all(root_ / "data");
        fs::create_directories(root_ / "data");
        return root_ / "data";
    }
    // A headless run of the scratch "Fuzz" scene with a fresh data folder.
    engine::RunnerOptions Run() const {
        engine::RunnerOptions options;
        options.contentRoot = content();
        options.dataDir = FreshData();
        options.scene = "Fuzz";
        return options;
    }
    void Write(const std::string& relative, std::string_view text) const {
        const fs::path file = content() / relative;
        fs::remove(file);  // never through a link into the real content
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    fs::path root_;
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
