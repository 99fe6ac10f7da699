#pragma once
// The game-data record kept in the save file: coins, character, weapons and
// an episode of levels. Plain records; the default constructors of GameData
// and WeaponData build the whole default graph.

#include <optional>
#include <string>
#include <vector>

#include "platform/storage/nrbf_records.h"

class PlayerData {
public:
    int PlayerCoins = 0;
    PlayerData() = default;
    explicit PlayerData(int coins) : PlayerCoins(coins) {}
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

class CharacterData {
public:
    int CurrentCharacter = 0;
    CharacterData() = default;
    explicit CharacterData(int character) : CurrentCharacter(character) {}
    friend bool operator==(const CharacterData&, const CharacterData&) = default;
};

class WeaponSelectionData {
public:
    std::string Name = "Weapon";
    bool unlock = false;
    WeaponSelectionData() = default;
    explicit WeaponSelectionData(bool unlocked) : unlock(unlocked) {}
    friend bool operator==(const WeaponSelectionData&, const WeaponSelectionData&) = default;
};

class WeaponCategoriesData {
public:
    std::vector<WeaponSelectionData> Weapon;
    WeaponCategoriesData() = default;
    // `entries` blank entries, filled in by WeaponData.
    explicit WeaponCategoriesData(int entries) : Weapon(static_cast<std::size_t>(entries < 0 ? 0 : entries)) {}
    friend bool operator==(const WeaponCategoriesData&, const WeaponCategoriesData&) = default;
};

class WeaponData {
public:
    static constexpr int kCategories = 2;
    static constexpr int kEntriesPerCategory = 5;

    int CurrentLightWeapon = 0;
    int CurrentHeavyWeapon = 0;
    int CurrentRangedWeapon = 0;
    std::vector<WeaponCategoriesData> m_Weapons;
    // Two categories of five, the first entry of each unlocked.
    WeaponData();
    friend bool operator==(const WeaponData&, const WeaponData&) = default;
};

class LevelData {
public:
    std::string LevelSceneName;
    bool Unlock = false;
    LevelData() = default;
    LevelData(std::string sceneName, bool unlocked) : LevelSceneName(std::move(sceneName)), Unlock(unlocked) {}
    friend bool operator==(const LevelData&, const LevelData&) = default;
};

class EpisodeData {
public:
    int EpisodeTotalLevel = 0;
    bool Unlock = false;
    std::vector<LevelData> m_LevelData;
    EpisodeData() = default;
    // `totalLevels` blank levels, filled in by GameData.
    EpisodeData(int totalLevels, bool unlocked);
    friend bool operator==(const EpisodeData&, const EpisodeData&) = default;
};

class GameData {
public:
    static constexpr int kDefaultLevels = 10;

    PlayerData m_PlayerData{0};
    CharacterData m_CharacterData{0};
    WeaponData m_WeaponData;
    int CurrentEpisode = 0;
    int CurrentLevel = 0;
    std::vector<EpisodeData> m_EpisodeData;
    // One episode of ten levels "Level1" to "Level10", only the first unlocked.
    GameData();
    friend bool operator==(const GameData&, const GameData&) = default;
};

// The record as the save file's object graph: class and member names as above,
// in declaration order.
engine::nrbf::Graph ToGraph(const GameData& data);
// The record a graph holds, or nothing with the problem in `problem` (a root
// that is not a GameData, a member missing or of another type, a cycle).
std::optional<GameData> FromGraph(const engine::nrbf::Graph& graph, std::string& problem);
