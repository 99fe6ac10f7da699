/*
 * Gives the running game one shared record and moves it between memory and the save file. Awake
 * claims the slot, then fills Data from the file or with defaults; the other methods reach it
 * through Record, which throws while Data is empty. A load replaces the whole object, so
 * references and level pointers taken before it belong to the old record.
 */
#include "progress/data_manager.h"

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "progress/save_load_data.h"

using namespace engine;

Handle<DataManager>& DataManager::Slot() {
    static Handle<DataManager> slot;
    return slot;
}

Handle<DataManager> DataManager::Instance() {
    Handle<DataManager>& slot = Slot();
    if (!slot) slot = Engine::Current().world().FindObjectOfType<DataManager>();
    return slot;
}

void DataManager::Awake() { Initialized(); }

void DataManager::Initialized() {
    Handle<DataManager>& slot = Slot();
    // Tested before any file access, so a second manager neither reads nor writes the save on its
    // way out.
    if (slot && slot.get() != this) {
        Engine::Current().world().Destroy(gameObject());
        return;
    }
    slot = this;
    Engine::Current().world().DontDestroyOnLoad(gameObject());
    if (SaveLoadData::FileCheck()) {
        const SaveLoadData::ReadOutcome outcome = SaveLoadData::ReadSaveFile();
        Data = outcome.data ? std::make_shared<GameData>(*outcome.data) : nullptr;
        Debug::Log("Load From file");
        if (outcome.found == SaveLoadData::Found::Record) return;
        // A damaged save has been set aside: start again from a default record,
        // and write it only where nothing unread would be overwritten.
        Data = std::make_shared<GameData>();
        if (outcome.found == SaveLoadData::Found::Damaged) SaveLoadData::SaveData(*Data);
        Debug::Log("Default");
        return;
    }
    Data = std::make_shared<GameData>();
    SaveLoadData::SaveData(*Data);
    Debug::Log("Default");
}

GameData& DataManager::Record() const {
    if (!Data) throw NullReferenceError("DataManager.Data is empty (the save file gave no record)");
    return *Data;
}

std::shared_ptr<GameData> DataManager::Loaded() {
    std::optional<GameData> data = SaveLoadData::LoadData();
    return data ? std::make_shared<GameData>(std::move(*data)) : nullptr;
}

void DataManager::SetCoins(int coins, Text* text) {
    GameData& record = Record();
    record.m_PlayerData.PlayerCoins += coins;
    if (text) text->text = "X" + std::to_string(record.m_PlayerData.PlayerCoins);
    // Comes last because it replaces Data, after which `record` may refer to a freed object. With
    // 30 coins, SetCoins(20) shows "X50" and then saves; a negative amount takes coins away.
    SaveAndLoad();
}

int DataManager::GetCoins() const { return Record().m_PlayerData.PlayerCoins; }

void DataManager::Save() { SaveLoadData::SaveData(Record()); }

void DataManager::Load() { Data = Loaded(); }

void DataManager::SaveAndLoad() {
    Save();
    Load();
}

// Both indexes count from 0, and negatives are refused before the cast, which would turn -1 into a
// huge size. The pointer leads into the live record, so writing through it changes Data.
LevelData* DataManager::FindLevel(int episode, int level) const {
    GameData& record = Record();
    if (episode < 0 || static_cast<std::size_t>(episode) >= record.m_EpisodeData.size()) return nullptr;
    auto& levels = record.m_EpisodeData[static_cast<std::size_t>(episode)].m_LevelData;
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return nullptr;
    return &levels[static_cast<std::size_t>(level)];
}

// Looks at the level's own flag only; the episode's Unlock is not consulted.
bool DataManager::LevelIsUnlock(int episode, int level) const {
    const LevelData* found = FindLevel(episode, level);
    return found && found->Unlock;
}

std::string DataManager::CurrentLevelScene() const {
    const LevelData* found = FindLevel(Record().CurrentEpisode, Record().CurrentLevel);
    return found ? found->LevelSceneName : std::string();
}

void DataManager::UnlockNextLevel() {
    const GameData& record = Record();
    // Adding 1 to the largest int would be undefined. Below it, FindLevel marks the end: with ten
    // levels, CurrentLevel 9 asks for index 10 and gets null.
    if (record.CurrentLevel == INT32_MAX) return;
    if (LevelData* next = FindLevel(record.CurrentEpisode, record.CurrentLevel + 1)) next->Unlock = true;
}

void DataManager::Bind(TypeBuilder<DataManager>& t) {
    t.op("Save", &DataManager::Save)
        .op("Load", &DataManager::Load)
        .op("SaveAndLoad", &DataManager::SaveAndLoad)
        .op("UnlockNextLevel", &DataManager::UnlockNextLevel);
}
