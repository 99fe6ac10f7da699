#pragma once
// Keeps the game-data record for the whole run: the first manager created
// survives scene loads and loads the save file (or writes a default one);
// any later manager destroys its own object.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/registry.h"
#include "progress/game_data.h"

namespace engine {
class Text;
}

class DataManager : public engine::Component {
public:
    // The slot, or (when it is empty) the manager found among the loaded scenes.
    static engine::Handle<DataManager> Instance();

    // The current record; empty after Load or SaveAndLoad found no record.
    // Reading the file back replaces it with a fresh graph.
    std::shared_ptr<GameData> Data;

    void Initialized();
    // Adds coins, shows "X<total>" in `text` when given, saves and reads back.
    void SetCoins(int coins, engine::Text* text);
    int GetCoins() const;
    void Save();
    void Load();
    void SaveAndLoad();
    // False for an episode or level outside the record.
    bool LevelIsUnlock(int episode, int level) const;
    // Empty when the current episode or level is outside the record.
    std::string CurrentLevelScene() const;
    // In memory only; nothing after the last level of the episode.
    void UnlockNextLevel();

    static void Bind(engine::TypeBuilder<DataManager>& t);

protected:
    void Awake() override;

private:
    static engine::Handle<DataManager>& Slot();
    GameData& Record() const;
    static std::shared_ptr<GameData> Loaded();
    LevelData* FindLevel(int episode, int level) const;
};
