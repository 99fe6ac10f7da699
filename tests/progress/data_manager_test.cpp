// DataManager and its save file in a scratch data folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "../kill_while_saving.h"
#include "../support/processes.h"
#include "app/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "progress/data_manager.h"
#include "progress/save_load_data.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Exercises DataManager together with the save file it keeps in a scratch folder. Making a manager
// loads the file or writes a default one, and tests then compare the record in memory, the log and
// the record read straight from disk. Calling Start again stands for a restart: the engine, its
// scene and the log are replaced while the folder stays. References obtained before a restart must
// not be used after it. The last tests cross process borders, with a separate reader program and
// with a process killed during saves.
class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() {
        app::RegisterGameTypes();
        // The process id and the test name keep parallel runs apart. The remove_all below clears
        // what an earlier run with the same id may have left.
        folder_ = fs::temp_directory_path() / ("gm-data-manager-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Start();
    }
    ~DataManagerTest() override {
        // The engine has to be gone before its data folder is deleted, so nothing it does while
        // shutting down meets a missing folder.
        engine_.reset();
        fs::remove_all(folder_);
    }

    // A new run of the game on the same data folder.
    void Start() {
        // A plain assignment below would build the new engine while the old one still lived; the
        // reset makes the two runs strictly follow each other.
        engine_.reset();
        // A new sink per run, so a check that a message is absent is not upset by messages from
        // the run before.
        log_ = std::make_shared<CaptureSink>();
        EngineConfig config;
        config.dataDir = folder_;
        config.logSinks = {log_};
        engine_ = std::make_unique<Engine>(std::move(config));
        scene_ = &engine_->world().CreateScene("Scene");
    }
    DataManager& MakeManager(const std::string& name = "DataManager") {
        Object& o = engine_->world().AddRoot(*scene_, std::make_unique<Object>(name));
        // Tests look at the log and the file right after this returns, without a frame, so the
        // component's loading has to happen during AddComponent.
        return o.AddComponent<DataManager>();
    }
    fs::path SaveFile() const { return folder_ / "Quillet.Data"; }
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        // rfind with position 0 matches a prefix only. The order of a directory listing is
        // unspecified, so callers index the result only after checking that it has one entry.
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().rfind("Quillet.Data.damaged-", 0) == 0) found.push_back(entry.path());
        return found;
    }
    GameData OnDisk() {
        // Reads the file without going through a manager, so the record in memory stays as it is.
        // A failed read marks the test as failed but still returns a default record for the caller
        // to compare.
        const SaveLoadData::ReadOutcome outcome = SaveLoadData::ReadSaveFile();
        EXPECT_EQ(SaveLoadData::Found::Record, outcome.found);
        return outcome.data.value_or(GameData());
    }

    fs::path folder_;
    std::shared_ptr<CaptureSink> log_;
    std::unique_ptr<Engine> engine_;
    // Not owned: it points into the engine's world, so it must be set again whenever the engine or
    // the scene is replaced.
    Scene* scene_ = nullptr;
};

TEST_F(DataManagerTest, FreshInstallWritesTheDefaultAndALaterStartLoadsIt) {
    DataManager& manager = MakeManager();
    EXPECT_TRUE(log_->Contains("Default"));
    EXPECT_EQ(SaveLoadData::Path(), (folder_ / "Quillet.Data").string());
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(GameData(), OnDisk());
    EXPECT_TRUE(manager.LevelIsUnlock(0, 0));
    EXPECT_FALSE(manager.LevelIsUnlock(0, 1));
    // The default has one episode with levels 0 to 9, so level 10 and episode 1 lie outside it.
    // Both count as locked rather than as errors.
    EXPECT_FALSE(manager.LevelIsUnlock(0, 10));
    EXPECT_FALSE(manager.LevelIsUnlock(1, 0));
    EXPECT_EQ("Level1", manager.CurrentLevelScene());

    manager.UnlockNextLevel();
    EXPECT_TRUE(manager.LevelIsUnlock(0, 1));
    EXPECT_FALSE(OnDisk().m_EpisodeData[0].m_LevelData[1].Unlock) << "memory only until saved";
    // 9 is the index of the last level. Save then writes this index along with the earlier unlock,
    // which is why the later run reports "Level10".
    manager.Data->CurrentLevel = 9;
    manager.UnlockNextLevel();  // no level after the last: nothing changes
    manager.Save();

    Start();
    DataManager& later = MakeManager();
    EXPECT_TRUE(log_->Contains("Load From file"));
    EXPECT_FALSE(log_->Contains("Default"));
    EXPECT_TRUE(later.LevelIsUnlock(0, 1));
    EXPECT_EQ("Level10", later.CurrentLevelScene());
}

TEST_F(DataManagerTest, SetCoinsShowsTheTotalAndKeepsItInTheFile) {
    DataManager& manager = MakeManager();
    Object& label = engine_->world().AddRoot(*scene_, std::make_unique<Object>("Coins"));
    Text& text = label.AddComponent<Text>();
    // Holding the old record keeps its memory in use, so the new record cannot land at the same
    // address and the comparison below means something.
    const std::shared_ptr<GameData> before = manager.Data;
    manager.SetCoins(50, &text);
    EXPECT_EQ("X50", text.text);
    EXPECT_EQ(50, manager.GetCoins());
    EXPECT_EQ(50, OnDisk().m_PlayerData.PlayerCoins);
    EXPECT_NE(before, manager.Data) << "read back as a new record";
    // The amount is added to the total: 50 + (-5) = 45. Passing no text is allowed and just skips
    // the display.
    manager.SetCoins(-5, nullptr);
    EXPECT_EQ(45, OnDisk().m_PlayerData.PlayerCoins);
}

TEST_F(DataManagerTest, SecondManagerDestroysItsOwnObject) {
    DataManager& first = MakeManager("First");
    first.SetCoins(7, nullptr);
    const std::shared_ptr<GameData> kept = first.Data;
    engine_->world().UnloadScene(*scene_);
    // The old scene is gone, so MakeManager needs a new one to put the second object in.
    scene_ = &engine_->world().CreateScene("Later");
    MakeManager("Second");
    // Destruction is looked for after a frame has run, not straight after the component is added.
    engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(nullptr, engine_->world().Find("Second"));
    ASSERT_NE(nullptr, engine_->world().Find("First")) << "kept across scene loads";
    EXPECT_EQ(DataManager::Instance().get(), &first);
    // The same pointer, not just equal contents: the second manager neither reloaded nor replaced
    // the first one's record.
    EXPECT_EQ(kept, first.Data);
}

TEST_F(DataManagerTest, LoadWithoutAFileLeavesNoRecord) {
    DataManager& manager = MakeManager();
    // The manager wrote a default file when it was made. With that removed, Load drops the record
    // it held instead of keeping the old one.
    fs::remove(SaveFile());
    manager.Load();
    EXPECT_TRUE(log_->Contains("No File Found"));
    EXPECT_EQ(nullptr, manager.Data);
    // An empty record ends the calling callback, as any empty reference does.
    EXPECT_THROW(manager.Save(), NullReferenceError);
}

TEST_F(DataManagerTest, DamagedFileIsSetAsideAndTheDefaultUsed) {
    // The explicit length of 12 (5 bytes and the 7 letters of "garbage") is needed because the
    // literal contains zero bytes, which would otherwise end the string at once. The temporary
    // stream closes at the end of the statement, so the file is complete before the manager looks
    // for it.
    std::ofstream(SaveFile(), std::ios::binary) << std::string("\x00\x01\x00\x00\x00garbage", 12);
    DataManager& manager = MakeManager();
    // Fatal on a mismatch, because the first entry is indexed below.
    ASSERT_EQ(1u, SetAside().size());
    const auto errors = log_->Texts(LogLevel::Error);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find(SetAside()[0].string())) << errors[0];
    ASSERT_NE(nullptr, manager.Data);
    EXPECT_EQ(GameData(), *manager.Data);
    EXPECT_EQ(GameData(), OnDisk()) << "a fresh default replaces what was set aside";
}

// A second reader, written apart from ours, sees the same record in the file.
TEST_F(DataManagerTest, SaveFileReadsTheSameInAnIndependentReader) {
    GM_SKIP_WITHOUT_PROCESSES();
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    MakeManager().SetCoins(12, nullptr);
    const fs::path tool = fs::path(GM_CONTENT_DIR).parent_path() / "tools" / "nrbf_dump.py";
    // The quotes keep a path with spaces together as one shell argument.
    const std::string command = "python3 '" + tool.string() + "' --json '" + SaveFile().string() + "'";
    std::string output;
    // If the pipe cannot be opened, output stays empty and the parse below throws, which fails the
    // test.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // Appends by count, as fread does not terminate the buffer. The pipe is drained to its end
        // before pclose collects the exit status.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        ASSERT_EQ(0, pclose(pipe)) << output;
    }
    const nlohmann::json record = nlohmann::json::parse(output);
    EXPECT_EQ("GameData", record["class"]);
    EXPECT_EQ(12, record["m_PlayerData"]["PlayerCoins"]);
    EXPECT_EQ(0, record["m_CharacterData"]["CurrentCharacter"]);
    ASSERT_EQ(2u, record["m_WeaponData"]["m_Weapons"].size());
    const auto& weapons = record["m_WeaponData"]["m_Weapons"][1]["Weapon"];
    ASSERT_EQ(5u, weapons.size());
    EXPECT_EQ("Weapon", weapons[4]["Name"]);
    EXPECT_EQ(true, weapons[0]["unlock"]);
    EXPECT_EQ(false, weapons[4]["unlock"]);
    const auto& levels = record["m_EpisodeData"][0]["m_LevelData"];
    ASSERT_EQ(10u, levels.size());
    EXPECT_EQ("Level10", levels[9]["LevelSceneName"]);
    EXPECT_EQ("LevelData", levels[9]["class"]);
    EXPECT_EQ(10, record["m_EpisodeData"][0]["EpisodeTotalLevel"]);
}

// The game is killed with SIGKILL at varied moments, often inside a save. The
// next start must read the last record saved or a newer one, never a torn file.
TEST_F(DataManagerTest, KilledSaveAndLoadLeavesAWholeRecord) {
    GM_SKIP_WITHOUT_PROCESSES();
    // The length jumps with i, so successive files differ in size: 53 letters for 1, 106 for 2,
    // and 21 for 57, since 3021 % 3000 is 21. The number at the end ties the name to the coin
    // count, so a mix of two saves would show.
    const auto levelName = [](int i) { return std::string(static_cast<std::size_t>(i * 53 % 3000), 'L') + std::to_string(i); };
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The delay runs from 2000 µs in round 0 to 2000 + 14955 = 16955 µs in round 15.
        const int lastSaved = kill_testing::KillWhileSaving(std::chrono::microseconds(2000 + round * 997 % 15000), [&](auto report) {
            DataManager& manager = MakeManager();
            // _exit leaves without running destructors, so the fixture's cleanup cannot delete the
            // folder that the surviving process reads next.
            if (!manager.Data) _exit(3);
            // Continues from the count on disk, so the numbers keep growing over the rounds.
            for (int i = manager.GetCoins() + 1; i < 10000000; ++i) {
                manager.Data->m_PlayerData.PlayerCoins = i;
                manager.Data->m_EpisodeData[0].m_LevelData[1].LevelSceneName = levelName(i);
                manager.SaveAndLoad();
                if (!manager.Data || manager.GetCoins() != i) _exit(2);
                // Reported only after the save was read back correctly, so a reported number is
                // known to be in the file.
                report(i);
            }
        });
        if (!fs::exists(SaveFile())) {  // killed before the first save
            EXPECT_EQ(0, lastSaved);
            continue;
        }
        const GameData record = OnDisk();
        EXPECT_TRUE(SetAside().empty());
        const int coins = record.m_PlayerData.PlayerCoins;
        // Greater is fine: if 40 was the last report and the kill came after 41 was saved but
        // before it was reported, the file holds 41.
        EXPECT_GE(coins, lastSaved);
        // With 0 coins the record is still the default, whose level name was not made by
        // levelName.
        if (coins > 0) {
            EXPECT_EQ(levelName(coins), record.m_EpisodeData[0].m_LevelData[1].LevelSceneName);
        }
    }
}

}  // namespace
