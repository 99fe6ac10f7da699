/*
 * Exercises the key-value store on real files and the choice of the folder they live in. Store
 * tests work in a temporary folder of their own; those about saving usually write through one
 * store and read through a second on the same path, so that what reached the disk is compared and
 * not what is in memory. A capturing sink collects the log, which shows whether trouble was
 * reported, and how often. The longest test kills a writing process again and again and demands a
 * whole store each time. The data folder tests change environment variables and put them back
 * afterwards.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../kill_while_saving.h"
#include "../support/processes.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte, which the damage tests need when they compare copies. A missing
// file reads as an empty string, so tests that care check for existence separately.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Both fragments must be in the same error line. An empty `b` is found in any text, so leaving it
// out tests `a` alone.
bool HasErrorMentioning(const CaptureSink& sink, const std::string& a, const std::string& b = "") {
    for (const LogLine& line : sink.Lines()) {
        if (line.level == LogLevel::Error && line.text.find(a) != std::string::npos &&
            line.text.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gm-store-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        folder_ = pattern;
        file_ = folder_ / kKeyValueStoreFileName;
        // Attached before a test builds its store, so that what the constructor logs while loading
        // is caught too.
        log_.AddSink(sink_);
    }
    // A store saves when it is destroyed. The stores are locals of the test bodies, so they are
    // gone before the folder is removed.
    void TearDown() override { fs::remove_all(folder_); }

    // Finds damaged copies by the start of their name, whatever follows it. The directory is
    // listed in no particular order, so callers with several copies must sort.
    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().rfind("store.json.damaged-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    fs::path folder_;
    fs::path file_;
    Log log_;
    std::shared_ptr<CaptureSink> sink_ = std::make_shared<CaptureSink>();
};

TEST_F(StoreTest, AbsentKeysReadTheirDefaults) {
    KeyValueStore store(log_);
    EXPECT_EQ(0, store.GetInt("missing"));
    EXPECT_EQ(7, store.GetInt("missing", 7));
    EXPECT_EQ("", store.GetString("missing"));
    EXPECT_EQ("none", store.GetString("missing", "none"));
    // Reading with a default must not create the key or mark the store as changed.
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.Dirty());
}

TEST_F(StoreTest, SettingOneKindReplacesTheOther) {
    KeyValueStore store(log_);
    store.SetInt("level", 4);
    store.SetString("level", "four");
    // A key holds one value of one kind. Asked for the other kind, it answers like an absent key,
    // with the caller's default and not a converted value.
    EXPECT_EQ(0, store.GetInt("level"));
    EXPECT_EQ(-1, store.GetInt("level", -1));
    EXPECT_EQ("four", store.GetString("level"));

    store.SetInt("level", 5);
    EXPECT_EQ(5, store.GetInt("level"));
    EXPECT_EQ("fallback", store.GetString("level", "fallback"));

    const auto entries = store.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("level", entries[0].key);
    EXPECT_EQ(StoreValueKind::Int, entries[0].kind);
    EXPECT_EQ(5, entries[0].intValue);
}

TEST_F(StoreTest, DirtyTracksRealChangesOnly) {
    KeyValueStore store(file_, log_);
    store.SetInt("coins", 3);
    EXPECT_TRUE(store.Dirty());
    EXPECT_FALSE(fs::exists(file_)) << "setters only mark dirty; Save() writes";
    store.Save();
    EXPECT_FALSE(store.Dirty());
    EXPECT_TRUE(fs::exists(file_));

    // Setting the value already held, or deleting what is not there, changes nothing and so must
    // not cause a write.
    store.SetInt("coins", 3);
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.Dirty());

    store.DeleteKey("coins");
    EXPECT_TRUE(store.Dirty());
    store.Save();
    // The only key was deleted and saved just before, so the store is empty and DeleteAll() has
    // nothing to do.
    store.DeleteAll();
    EXPECT_FALSE(store.Dirty()) << "nothing left to delete";
    store.SetString("a", "x");
    store.SetInt("b", 1);
    store.DeleteAll();
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(StoreTest, ValuesSurviveARestart) {
    {
        KeyValueStore store(file_, log_);
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        store.SetInt("zero", 0);
        store.SetString("empty", "");
        // The zero byte is added as a char, because a C string literal would end at it.
        store.SetString("tricky", std::string("quote \" backslash \\ newline \n nul ") + '\0' + " end");
        // Holds a three-byte and a four-byte UTF-8 sequence. The latter lies beyond 16 bits and
        // would need a surrogate pair if JSON escaped it.
        store.SetString("unicode", "Zahnrad \xE2\x9A\x99 \xF0\x9F\x94\xA7");
        store.SetString("gone", "soon");
        store.DeleteKey("gone");
        store.Save();
    }
    KeyValueStore reloaded(file_, log_);
    EXPECT_EQ(INT_MAX, reloaded.GetInt("max"));
    EXPECT_EQ(INT_MIN, reloaded.GetInt("min"));
    // Zero and the empty string are real values. If loading took them for absent, HasKey would be
    // false and the GetString below would return "default".
    EXPECT_TRUE(reloaded.HasKey("zero"));
    EXPECT_TRUE(reloaded.HasKey("empty"));
    EXPECT_EQ("", reloaded.GetString("empty", "default"));
    EXPECT_EQ(std::string("quote \" backslash \\ newline \n nul ") + '\0' + " end", reloaded.GetString("tricky"));
    EXPECT_EQ("Zahnrad \xE2\x9A\x99 \xF0\x9F\x94\xA7", reloaded.GetString("unicode"));
    EXPECT_FALSE(reloaded.HasKey("gone"));
    EXPECT_FALSE(reloaded.Dirty());
    EXPECT_TRUE(sink_->Lines().empty());

    // Readable by people and tools: a versioned object with plain JSON values.
    const auto document = nlohmann::json::parse(ReadFile(file_));
    EXPECT_EQ("gearmonger-key-value-store", document.at("format"));
    EXPECT_EQ(1, document.at("version"));
    EXPECT_EQ(INT_MAX, document.at("entries").at("max"));
    EXPECT_EQ("", document.at("entries").at("empty"));
    // The temporary file of a finished save must not stay beside the store.
    EXPECT_FALSE(fs::exists(fs::path(file_).concat(".tmp")));
}

TEST_F(StoreTest, DestructionSavesPendingChanges) {
    {
        KeyValueStore store(file_, log_);
        store.SetInt("late", 9);
    }
    // Nothing called Save(), so the value can only have come from the destructor at the end of the
    // block.
    EXPECT_EQ(9, KeyValueStore(file_, log_).GetInt("late"));
}

TEST_F(StoreTest, DamagedFileIsSetAsideReportedAndNeverOverwritten) {
    struct Case {
        const char* what;
        std::string contents;
        const char* reported;  // part of the error line
    };
    // The cases go from text that does not parse, through a wrong outer shape, to single bad
    // entries. 1e400 is beyond what a double holds, so the parser itself refuses it. 3000000000
    // and -2147483649 parse well but lie outside the int range of -2147483648 to 2147483647. One
    // bad entry condemns the whole file.
    const std::vector<Case> cases = {
        {"not JSON", "coins=3", "not valid JSON"},
        {"torn JSON", R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"coi)", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"number beyond a double", R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"coins": 1e400}})",
         "not valid JSON: number overflow"},
        {"an array", "[1, 2]", "top level is an array"},
        {"no format", R"({"version": 1, "entries": {}})", "\"format\""},
        {"newer version", R"({"format": "gearmonger-key-value-store", "version": 2, "entries": {}})", "version 2"},
        {"no entries", R"({"format": "gearmonger-key-value-store", "version": 1})", "\"entries\""},
        {"fraction", R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"speed": 1.5}})",
         "entry \"speed\" is a fractional number"},
        {"bool", R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"sound": true}})",
         "entry \"sound\" is a boolean"},
        {"too big", R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"coins": 3000000000}})",
         "entry \"coins\": 3000000000 does not fit"},
        {"too small", R"({"format": "gearmonger-key-value-store", "version": 1, "entries": {"coins": -2147483649}})",
         "does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left its copy behind; without this the count of one below would fail
        // from the second case on.
        for (const auto& path : SetAsideFiles()) fs::remove(path);
        sink_->Clear();
        WriteFile(file_, c.contents);

        KeyValueStore store(file_, log_);
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_TRUE(HasErrorMentioning(*sink_, file_.string(), c.reported)) << (sink_->Lines().empty() ? "no log line" : sink_->Lines()[0].text);
        const auto aside = SetAsideFiles();
        ASSERT_EQ(1u, aside.size());
        // The log must also name the copy, so that someone can find the old data.
        EXPECT_TRUE(HasErrorMentioning(*sink_, aside[0].string()));
        EXPECT_EQ(c.contents, ReadFile(aside[0]));
        EXPECT_FALSE(fs::exists(file_));

        // The game goes on and saves afresh; the damaged copy is left alone.
        store.SetInt("coins", 1);
        store.Save();
        EXPECT_EQ(1, KeyValueStore(file_, log_).GetInt("coins"));
        EXPECT_EQ(c.contents, ReadFile(aside[0]));
    }
}

TEST_F(StoreTest, UnreadableFileIsReportedAndNeverSavedOver) {
    // Opening it fails because the link never resolves. Unlike damaged contents, a file that
    // cannot be read tells nothing about its worth, so it is neither set aside nor replaced.
    fs::create_symlink(file_, file_);  // a link to itself cannot be followed
    KeyValueStore store(file_, log_);
    EXPECT_TRUE(HasErrorMentioning(*sink_, file_.string(), "cannot be read"));
    store.SetInt("coins", 1);
    store.Save();
    EXPECT_TRUE(HasErrorMentioning(*sink_, file_.string(), "not saved"));
    EXPECT_TRUE(store.Dirty());
    // is_symlink looks at the link itself, whereas exists() would try to follow it.
    EXPECT_TRUE(fs::is_symlink(file_)) << "what was there is left as it was";
    EXPECT_EQ(1, store.GetInt("coins")) << "the run keeps its values in memory";
}

TEST_F(StoreTest, RepeatedDamageKeepsEverySetAsideCopy) {
    WriteFile(file_, "first damage");
    { KeyValueStore store(file_, log_); }
    // The second damage comes right after the first, so the copies need distinct names even when
    // made almost at once.
    WriteFile(file_, "second damage");
    { KeyValueStore store(file_, log_); }
    const auto aside = SetAsideFiles();
    ASSERT_EQ(2u, aside.size());
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ((std::vector<std::string>{"first damage", "second damage"}), contents);
}

TEST_F(StoreTest, FailedSaveIsReportedOnceAndRetriedWithNothingLost) {
    const fs::path inner = folder_ / "inner";
    fs::create_directory(inner);
    KeyValueStore store(inner / "store.json", log_);
    store.SetInt("coins", 5);
    // With its folder gone the file cannot be written, while the store still holds the value in
    // memory.
    fs::remove_all(inner);

    store.Save();
    store.Save();
    EXPECT_TRUE(store.Dirty());
    EXPECT_TRUE(HasErrorMentioning(*sink_, (inner / "store.json").string(), "not saved"));
    EXPECT_EQ(1u, sink_->Lines().size()) << "Save() runs every frame; one report per failure run";

    fs::create_directory(inner);
    // A second value is added after the failure; finding both on reload shows that the retry
    // writes the whole store and not just the latest change.
    store.SetInt("gems", 2);
    store.Save();
    EXPECT_FALSE(store.Dirty());
    KeyValueStore reloaded(inner / "store.json", log_);
    EXPECT_EQ(5, reloaded.GetInt("coins"));
    EXPECT_EQ(2, reloaded.GetInt("gems"));
}

// The page copies its data folder to the browser's storage on this signal.
TEST_F(StoreTest, EveryFileWrittenOrSetAsideIsSignalledButNotAFailedWrite) {
    int signalled = 0;
    SetFileWrittenListener([&] { ++signalled; });
    // The listener refers to the local counter, so it has to be removed even if an assertion ends
    // the test early. Locals die in reverse order: first the store, which may still save, then
    // this guard, and the counter last.
    struct Unlisten {
        ~Unlisten() { SetFileWrittenListener({}); }
    } unlisten;
    KeyValueStore store(file_, log_);
    store.SetInt("coins", 5);
    store.Save();
    EXPECT_EQ(1, signalled);
    // The parent folder does not exist, so the write fails and the count must stay at 1.
    EXPECT_TRUE(WriteFileAtomically(folder_ / "missing" / "x.json", "{}").problem.size() > 0);
    EXPECT_EQ(1, signalled);
    EXPECT_TRUE(SetFileAside(file_).problem.empty());
    EXPECT_EQ(2, signalled);
}

TEST_F(StoreTest, LeftoverTemporaryFileIsNeitherReadNorWrittenThrough) {
    const fs::path temporary = fs::path(file_).concat(".tmp");
    const fs::path victim = folder_ / "victim.txt";
    WriteFile(victim, "keep me");
    // A save that opened the leftover name and followed the link would overwrite the victim's
    // text.
    fs::create_symlink(victim, temporary);

    KeyValueStore store(file_, log_);
    EXPECT_TRUE(sink_->Lines().empty());
    store.SetInt("coins", 8);
    store.Save();
    EXPECT_EQ("keep me", ReadFile(victim));
    EXPECT_EQ(8, KeyValueStore(file_, log_).GetInt("coins"));
}

TEST_F(StoreTest, InvalidUtf8IsReportedAndStoredRepaired) {
    KeyValueStore store(file_, log_);
    // The literal is split because a hex escape takes every hex digit after it, and "a" is one.
    // The byte FF never occurs in UTF-8; it is replaced by the three bytes EF BF BD, the
    // replacement character.
    store.SetString("name", "Ad\xFF" "a");
    EXPECT_TRUE(HasErrorMentioning(*sink_, "\"name\"", "UTF-8"));
    EXPECT_EQ("Ad\xEF\xBF\xBD" "a", store.GetString("name"));
    store.SetInt("bad\xC0key", 3);
    // The lookup has to repair the key the same way as the setter did, or the value would be out
    // of reach under the name the caller uses.
    EXPECT_EQ(3, store.GetInt("bad\xC0key")) << "the same bad key finds its value";
    store.Save();
    KeyValueStore reloaded(file_, log_);
    EXPECT_EQ("Ad\xEF\xBF\xBD" "a", reloaded.GetString("name"));
    EXPECT_EQ(3, reloaded.GetInt("bad\xC0key"));
}

// The writer is killed with SIGKILL at varied moments, often in the middle of a
// save. Whatever moment it died at, the next start must read a whole store, at
// least as new as the last save the writer finished.
TEST_F(StoreTest, KilledWriterLeavesAWholeStore) {
    GM_SKIP_WITHOUT_PROCESSES();
    // The text follows from the counter alone, so a payload from another save would show. Lengths
    // vary widely: 100 gives 3700 x's before its number, while 109 gives 33, since 4033 wraps at
    // 4000.
    const auto payload = [](int i) { return std::string(static_cast<std::size_t>(i * 37 % 4000), 'x') + std::to_string(i); };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The delay grows by 997 microseconds a round, reaches 11964 in round 12 and wraps to 961
        // in round 13, so no two rounds wait equally long.
        const int lastSaved = kill_testing::KillWhileSaving(std::chrono::microseconds(round * 997 % 12000), [&](auto report) {
            Log quiet;
            KeyValueStore store(file_, quiet);
            // The file is kept between rounds, so each writer carries on from the counter its
            // predecessor left.
            for (int i = store.GetInt("counter") + 1; i < 10000000; ++i) {
                store.SetInt("counter", i);
                store.SetString("payload", payload(i));
                // The key comes and goes with the counter's parity, so the set of keys, and not
                // just their values, tells which save a file belongs to.
                if (i % 2 != 0) {
                    store.SetInt("odd", i);
                } else {
                    store.DeleteKey("odd");
                }
                store.Save();
                // _exit ends the process at once, without running destructors, so the store does
                // not try to save again on the way out.
                if (store.Dirty()) _exit(2);
                // Reported only once the save is done. A kill between the two leaves a file newer
                // than the last report, so the check below is "at least" and not "equal".
                report(i);
            }
        });

        sink_->Clear();
        KeyValueStore fresh(file_, log_);
        ASSERT_TRUE(sink_->Lines().empty()) << sink_->Lines()[0].text;
        ASSERT_TRUE(SetAsideFiles().empty());
        const int counter = fresh.GetInt("counter");
        EXPECT_GE(counter, lastSaved);
        // A writer killed before its first save finished leaves nothing, and then there must be no
        // other entries either.
        if (counter == 0) {
            EXPECT_TRUE(fresh.Entries().empty());
            continue;
        }
        EXPECT_EQ(payload(counter), fresh.GetString("payload"));
        EXPECT_EQ(counter % 2 != 0, fresh.HasKey("odd"));
        EXPECT_EQ(counter % 2 != 0 ? counter : 0, fresh.GetInt("odd"));
        // Counter and payload are always there, and "odd" makes a third entry after an odd
        // counter.
        EXPECT_EQ(fresh.HasKey("odd") ? 3u : 2u, fresh.Entries().size());
    }
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string, since a later setenv may invalidate what getenv returned. An
            // unset variable is kept apart from an empty one, so that TearDown can unset it again.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        std::string pattern = (fs::temp_directory_path() / "gm-data-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        scratch_ = pattern;
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        fs::remove_all(scratch_);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    fs::path scratch_;
};

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(fs::path("/data/xdg/gearmonger"), DefaultDataFolder());

    // A relative path is passed over as if the variable were not set, and the folder under HOME is
    // used. The empty value below is treated alike.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(fs::path("/home/player/.local/share/gearmonger"), DefaultDataFolder());

    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(fs::path("/home/player/.local/share/gearmonger"), DefaultDataFolder());

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(fs::path("/home/player/.local/share/gearmonger"), DefaultDataFolder());
}

TEST_F(DataFolderTest, EnsureCreatesTheFolderOrSaysWhyNot) {
    const fs::path nested = scratch_ / "a" / "b" / "gearmonger";
    EXPECT_EQ(nested, EnsureDataFolder(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(nested, EnsureDataFolder(nested)) << "an existing folder is fine";

    const fs::path file = scratch_ / "plain-file";
    WriteFile(file, "x");
    // One path is a plain file where the folder should be, the other would lie beneath a plain
    // file. Both must throw, and the message must name the path that was asked for.
    for (const fs::path& bad : {file, file / "below"}) {
        try {
            EnsureDataFolder(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const EngineError& error) {
            EXPECT_NE(std::string::npos, std::string(error.what()).find(bad.string())) << error.what();
        }
    }
    // An empty path is an error too and does not stand for the current folder.
    EXPECT_THROW(EnsureDataFolder(fs::path()), EngineError);
}

}  // namespace
}  // namespace engine
