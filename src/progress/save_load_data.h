#pragma once
// The save file of the game-data record: "<persistent data folder>/Quillet.Data",
// the record's object graph in MS-NRBF (docs/save-file.md).
//
// Saving writes a temporary file, flushes it and renames it over the save, so
// a kill at any moment leaves the old record or the new one. A save that
// cannot be decoded is set aside as "Quillet.Data.damaged-<UTC time>" and
// reported; loading then gives no record.

#include <optional>
#include <string>

#include "progress/game_data.h"

class SaveLoadData {
public:
    // What ReadSaveFile found.
    enum class Found { Record, NoFile, Damaged, Unreadable };  // Unreadable: left in place
    struct ReadOutcome {
        Found found = Found::NoFile;
        std::optional<GameData> data;
    };

    static inline const char* const kLibraryName = "Gearmonger, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    static std::string Path();
    static void SaveData(const GameData& data);
    // The record, or nothing (a missing file logs "No File Found").
    static std::optional<GameData> LoadData();
    static bool FileCheck();
    // LoadData with the reason there is no record.
    static ReadOutcome ReadSaveFile();
};
