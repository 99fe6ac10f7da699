/*
 * Keeps integers and strings by key in memory and mirrors them to a versioned JSON file. The
 * constructor loads the file; setters change only memory and raise dirty_; Save() writes the whole
 * store when dirty_ is set, and the destructor calls it a last time. Loading ends in one of three
 * ways: values taken over, a damaged file moved aside, or an unreadable file left alone with
 * saving blocked. Keys and strings are repaired to valid UTF-8 on the way in, so lookups repair
 * their key the same way.
 */
#include "platform/storage/key_value_store.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/atomic_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kFormatName = "gearmonger-key-value-store";
constexpr int kFormatVersion = 1;

std::string Quoted(const fs::path& path) { return QuotedPath(path); }

std::string ErrnoText() { return std::generic_category().message(errno); }

// Length of the valid UTF-8 sequence starting at text[i], or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Bounds for the second byte only; later bytes use the full 0x80 to 0xBF range. E2 82 AC gives
    // 3, while C0 80 gives 0 because no lead below C2 is accepted.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// The file holds UTF-8 only; bytes that are not get U+FFFD, so memory and disk agree.
std::optional<std::string> RepairedUtf8(std::string_view text) {
    // The first pass only measures the valid prefix, so text that is already valid costs no copy
    // and returns nullopt.
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) break;
        i += length;
    }
    if (i == text.size()) return std::nullopt;
    std::string repaired(text.substr(0, i));
    while (i < text.size()) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            // Moves on by a single byte, so a cut-off sequence gets one mark per byte: E2 82 at
            // the end of the text becomes two U+FFFD.
            ++i;
        } else {
            repaired.append(text.substr(i, length));
            i += length;
        }
    }
    return repaired;
}

// The form in which keys are stored. Keys that differ only in invalid bytes meet here: "a"
// followed by FF and "a" followed by FE become the same key.
std::string CanonicalKey(const std::string& key) { return RepairedUtf8(key).value_or(key); }

// Returns what went wrong, or nothing.
std::string ReadWholeFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ErrnoText();
    std::ostringstream contents;
    contents << in.rdbuf();
    // An empty file is not an error here: inserting nothing sets failbit on `contents`, not on
    // `in`. Load() then gets empty text, which fails to parse, and sets the file aside.
    if (in.bad()) return "read error";
    text = std::move(contents).str();
    return {};
}

std::string JsonTypeName(const Json& value) {
    // Floats are tested first because is_number() is true for them as well.
    if (value.is_number_float()) return "a fractional number";
    if (value.is_number()) return "an integer";
    if (value.is_array() || value.is_object()) return std::string("an ") + value.type_name();
    return std::string("a ") + value.type_name();
}

template <typename Values>
std::string ReadEntry(const std::string& key, const Json& value, Values& values) {
    if (value.is_string()) {
        values.emplace(key, value.template get<std::string>());
        return {};
    }
    // 5.0 is refused, since the parser stores it as a float; so is an integer too large for 64
    // bits, which it also turns into a float.
    if (!value.is_number_integer()) {
        return "entry \"" + key + "\" is " + JsonTypeName(value) + ", expected an integer or a string";
    }
    // The parser keeps non-negative integers as unsigned and negative ones as signed, and each is
    // compared in its own type. 3000000000 is above 2147483647 and is refused; -5 takes the signed
    // branch and fits.
    const bool fits = value.is_number_unsigned()
                          ? value.template get<std::uint64_t>() <= std::numeric_limits<int>::max()
                          : value.template get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.template get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return "entry \"" + key + "\": " + value.dump() + " does not fit a 32-bit integer";
    values.emplace(key, value.template get<int>());
    return {};
}

// Reads the entries of a parsed store document into `values`; returns the problem, or nothing.
template <typename Values>
std::string ReadDocument(const Json& document, Values& values) {
    if (!document.is_object()) return "the top level is " + JsonTypeName(document) + ", expected an object";
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get<std::string>() != kFormatName) {
        return "field \"format\" is missing or not \"" + std::string(kFormatName) + "\"";
    }
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer()) {
        return "field \"version\" is missing or not an integer";
    }
    // A file of another version counts as a problem like any other, so Load() sets it aside
    // instead of guessing at its entries.
    if (*version != kFormatVersion) {
        return "version " + version->dump() + " is not supported (this build reads version " +
               std::to_string(kFormatVersion) + ")";
    }
    const auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_object()) {
        return "field \"entries\" is missing or not an object";
    }
    // Stops at the first bad entry with the earlier ones already in `values`, so a caller must
    // drop `values` when a problem is returned.
    for (const auto& item : entries->items()) {
        if (std::string problem = ReadEntry(item.key(), item.value(), values); !problem.empty()) return problem;
    }
    return {};
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says it all.
std::string ParseProblem(const std::exception& error) {
    std::string text = error.what();
    // rfind with position 0 is a starts-with test; a message without the prefix is kept whole.
    if (const auto end = text.find("] "); text.rfind("[json.", 0) == 0 && end != std::string::npos) {
        text.erase(0, end + 2);
    }
    return "not valid JSON: " + text;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
    Load();
}

// Without a file the store lives in memory only: file_ stays empty, and Save() just clears the
// dirty mark.
KeyValueStore::KeyValueStore(Log& log) : log_(log) {}

KeyValueStore::~KeyValueStore() { Save(); }

KeyValueStore::Values::const_iterator KeyValueStore::Find(const std::string& key) const {
    // Assign() stores repaired keys, so looking up the raw bytes would miss an entry that was set
    // with the same invalid key.
    if (const auto repaired = RepairedUtf8(key)) return values_.find(*repaired);
    return values_.find(key);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = Find(key);
    // A value of the other kind counts as absent and is not converted: a stored string "5" yields
    // the default.
    if (found == values_.end() || !std::holds_alternative<int>(found->second)) return defaultValue;
    return std::get<int>(found->second);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = Find(key);
    if (found == values_.end() || !std::holds_alternative<std::string>(found->second)) return defaultValue;
    return std::get<std::string>(found->second);
}

void KeyValueStore::SetInt(const std::string& key, int value) { Assign(key, value); }

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    // Repaired at once rather than when saving, so a string reads the same before and after a
    // restart. The key is repaired in Assign(); here it is only made printable for the message.
    if (auto repaired = RepairedUtf8(value)) {
        log_.Error("key-value store: the string for key \"" + CanonicalKey(key) +
                   "\" is not valid UTF-8; invalid bytes were replaced with U+FFFD");
        Assign(key, std::move(*repaired));
    } else {
        Assign(key, value);
    }
}

bool KeyValueStore::HasKey(const std::string& key) const { return Find(key) != values_.end(); }

void KeyValueStore::DeleteKey(const std::string& key) {
    // Deleting a missing key leaves dirty_ alone and so causes no write.
    if (const auto found = Find(key); found != values_.end()) {
        values_.erase(found);
        dirty_ = true;
    }
}

void KeyValueStore::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

std::vector<StoreEntry> KeyValueStore::Entries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // Starts as an Int entry with an empty string; the string branch below changes the kind
        // and leaves intValue at 0.
        StoreEntry entry{key, StoreValueKind::Int, 0, {}};
        if (const int* number = std::get_if<int>(&value)) {
            entry.intValue = *number;
        } else {
            entry.kind = StoreValueKind::String;
            entry.stringValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void KeyValueStore::Assign(const std::string& key, Value value) {
    std::string canonical = key;
    if (auto repaired = RepairedUtf8(key)) {
        log_.Error("key-value store: key \"" + *repaired +
                   "\" is not valid UTF-8; invalid bytes were replaced with U+FFFD");
        canonical = std::move(*repaired);
    }
    const auto found = values_.find(canonical);
    // Setting the same value again does not mark the store dirty, which spares a file write.
    // Values of different kinds are never equal, so replacing 5 with "5" does count as a change.
    if (found != values_.end() && found->second == value) return;
    values_.insert_or_assign(std::move(canonical), std::move(value));
    dirty_ = true;
}

// Writes only if something changed. On failure dirty_ stays set, so the next call tries again with
// whatever the values are by then.
void KeyValueStore::Save() {
    if (!dirty_) return;
    if (file_.empty()) {
        dirty_ = false;
        return;
    }
    // Set when loading left a file in place that must not be overwritten. Each attempt ends here,
    // and the values last only as long as the process.
    if (!saveBlockedReason_.empty()) {
        ReportSaveFailure(saveBlockedReason_);
        return;
    }
    // ordered_json keeps the insertion order, so "format" and "version" stand ahead of the
    // entries; the plain type would sort the names.
    nlohmann::ordered_json document;
    document["format"] = kFormatName;
    document["version"] = kFormatVersion;
    // Made an object explicitly: a default Json is null, and an empty store would then write an
    // "entries" field that ReadDocument() refuses.
    Json entries = Json::object();
    for (const auto& entry : values_) {
        std::visit([&entries, &entry](const auto& v) { entries[entry.first] = v; }, entry.second);
    }
    document["entries"] = std::move(entries);
    // Indents by two and leaves non-ASCII characters unescaped. The replace handler substitutes
    // invalid UTF-8, where the default one would throw.
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    const AtomicWriteResult written = WriteFileAtomically(file_, text);
    if (!written.problem.empty()) {
        ReportSaveFailure(written.problem);
        return;
    }
    // The new contents are in place; a folder that cannot be flushed only risks them on power loss.
    if (!written.folderWarning.empty()) log_.Warning("key-value store " + Quoted(file_) + ": " + written.folderWarning);
    dirty_ = false;
    // Cleared only after a write that worked, so a later failure is logged anew: fail, fail,
    // success, fail gives two messages.
    lastSaveFailed_ = false;
}

void KeyValueStore::ReportSaveFailure(const std::string& problem) {
    // Once per run of failures: Save() is called every frame.
    if (lastSaveFailed_) return;
    lastSaveFailed_ = true;
    log_.Error("key-value store " + Quoted(file_) + " not saved: " + problem +
               "; changes are kept in memory and saving is retried");
}

// Separates a file that cannot be read, whose contents may be fine, from one that was read and
// found wrong. The first is left untouched with saving blocked, the second is moved aside so that
// a new file can take its place.
void KeyValueStore::Load() {
    std::error_code error;
    const fs::file_status status = fs::status(file_, error);
    // status() may report a missing file through `error` too; that case passes on to the first-run
    // check below.
    if (error && error != std::errc::no_such_file_or_directory) {
        LeaveUnreadable(error.message());
        return;
    }
    if (!fs::exists(status)) return;  // first run
    if (!fs::is_regular_file(status)) {
        SetAside("it is not a regular file");
        return;
    }
    std::string text;
    if (std::string reason = ReadWholeFile(file_, text); !reason.empty()) {
        LeaveUnreadable(reason);
        return;
    }
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& parseError) {  // a number beyond a double is an out_of_range, not a parse_error
        SetAside(ParseProblem(parseError));
        return;
    }
    // Filled apart from values_, so a document that turns bad halfway leaves nothing behind in the
    // store.
    Values loaded;
    if (const std::string problem = ReadDocument(document, loaded); !problem.empty()) {
        SetAside(problem);
        return;
    }
    values_ = std::move(loaded);
}

void KeyValueStore::LeaveUnreadable(const std::string& reason) {
    // This text blocks Save() from replacing contents that may be intact, for example when only
    // the permissions are wrong.
    saveBlockedReason_ = "the existing file could not be read (" + reason + ")";
    log_.Error("key-value store " + Quoted(file_) + " cannot be read (" + reason +
               "); starting empty and leaving the file untouched");
}

void KeyValueStore::SetAside(const std::string& problem) {
    // Once the file has moved, its name is free and saveBlockedReason_ stays empty, so the next
    // Save() with changes creates a new file. If the move fails, saving is blocked instead.
    const SetAsideResult moved = SetFileAside(file_);
    if (!moved.problem.empty()) {
        saveBlockedReason_ = "the damaged file could not be set aside (" + moved.problem + ")";
        log_.Error("key-value store " + Quoted(file_) + " is damaged: " + problem +
                   "; it could not be set aside (" + moved.problem +
                   "), so the store starts empty and will not be saved over it");
        return;
    }
    if (!moved.folderWarning.empty()) log_.Warning("key-value store " + Quoted(file_) + ": " + moved.folderWarning);
    log_.Error("key-value store " + Quoted(file_) + " is damaged: " + problem + "; set aside as " +
               Quoted(moved.aside) + ", the store starts empty");
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // Here and in the calls below, the store belongs to the engine that is current at the moment
    // of the call, so Engine::Current() must be usable by then.
    return Engine::Current().store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Engine::Current().store().SetInt(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Engine::Current().store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Engine::Current().store().SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Current().store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::Current().store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::Current().store().DeleteAll(); }
void PlayerPrefs::Save() { Engine::Current().store().Save(); }

// Reads one integer straight from a store file without building a KeyValueStore, so a damaged file
// is neither moved nor logged. One bad entry anywhere in the file gives nullopt, even if the
// wanted key is fine.
std::optional<int> PeekStoredInt(const fs::path& file, const std::string& key) {
    std::string text;
    std::error_code error;
    if (!fs::is_regular_file(file, error) || !ReadWholeFile(file, text).empty()) return std::nullopt;
    // With exceptions turned off, a parse failure comes back as a discarded value, tested below
    // before the document is used.
    const Json document = Json::parse(text, nullptr, false);
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
    if (document.is_discarded() || !ReadDocument(document, values).empty()) return std::nullopt;
    const auto it = values.find(CanonicalKey(key));
    if (it == values.end() || !std::holds_alternative<int>(it->second)) return std::nullopt;
    return std::get<int>(it->second);
}

}  // namespace engine
