#pragma once
// The persistent key-value store: integer and string values by key, kept in
// one JSON file in the data folder. Writes are coalesced: setters only mark the
// store dirty and the engine calls Save() at the end of each frame and at shutdown.
//
// Saving writes a temporary file beside the store, flushes it to disk, renames
// it over the store and flushes the folder, so a process killed at any moment
// leaves either the previous or the new contents, never a torn file.
//
// File format (UTF-8 JSON, keys sorted):
//   {
//     "format": "gearmonger-key-value-store",
//     "version": 1,
//     "entries": { "coins": 120, "playerName": "Ada" }
//   }
// An entry's kind is its JSON type: an integer (32-bit) or a string.
//
// A file that cannot be read as this format is renamed aside to
// "<file>.damaged-<UTC time>" (never overwritten or deleted), reported as an
// error on the log, and the store starts empty.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Log;

inline constexpr std::string_view kKeyValueStoreFileName = "store.json";

enum class StoreValueKind { Int, String };

struct StoreEntry {
    std::string key;
    StoreValueKind kind = StoreValueKind::Int;
    int intValue = 0;         // when kind is Int
    std::string stringValue;  // when kind is String
};

class KeyValueStore {
public:
    // Loads `file` (absent: starts empty). The folder must exist.
    KeyValueStore(std::filesystem::path file, Log& log);
    // Keeps everything in memory; Save() only clears the dirty flag.
    explicit KeyValueStore(Log& log);
    // Saves pending changes, so a shutdown that skips Save() loses nothing.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holding the other kind reads as absent (the default).
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    // Setting replaces whatever the key held, of either kind.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    std::vector<StoreEntry> Entries() const;  // sorted by key

    // Writes the file now if anything changed since the last save. A failed
    // write is reported on the log and the changes stay pending for the next call.
    void Save();
    bool Dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    Values::const_iterator Find(const std::string& key) const;  // the key as stored (repaired UTF-8)

    void Load();
    void SetAside(const std::string& problem);
    void LeaveUnreadable(const std::string& reason);  // neither loaded nor ever saved over
    void Assign(const std::string& key, Value value);
    void ReportSaveFailure(const std::string& problem);

    std::filesystem::path file_;  // empty: in memory only
    Log& log_;
    Values values_;
    bool dirty_ = false;
    // Set when the file on disk could not be read nor set aside: saving would destroy it.
    std::string saveBlockedReason_;
    bool lastSaveFailed_ = false;
};

// One integer of the store file `file`, read before any store opens it (a
// window choosing its multisampling); nothing when the file is absent, damaged
// or holds no integer there. Reading never sets a damaged file aside.
std::optional<int> PeekStoredInt(const std::filesystem::path& file, const std::string& key);

// The running engine's store, as game code reaches it.
struct PlayerPrefs {
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
