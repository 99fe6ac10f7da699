/*
 * Turns a game-data record into bytes and back, using one path for both directions. Saving builds
 * the object graph, serialises it and hands the bytes to an atomic write. Loading checks that the
 * file exists, reads a bounded amount, decodes the bytes into a graph and the graph into a record.
 * A file that was read but holds no record is moved aside, while one that could not be read stays
 * where it is. Failures are logged here, and loading also returns them as an outcome.
 */
#include "progress/save_load_data.h"

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/nrbf_reader.h"
#include "platform/storage/nrbf_writer.h"

using namespace engine;

namespace {

std::string Described(const std::string& path) { return "save file " + QuotedPath(path); }

// One error line: why the file is no record, and where it went.
void SetAside(const std::string& path, const std::string& problem) {
    // The move can fail too, so the log line carries the decoding problem in both cases and adds
    // either the new name or the reason for the failed move.
    const SetAsideResult moved = SetFileAside(path);
    if (!moved.problem.empty()) {
        Debug::LogError(Described(path) + " cannot be read as a game-data record (" + problem +
                        "); it could not be set aside (" + moved.problem + ")");
        return;
    }
    Debug::LogError(Described(path) + " cannot be read as a game-data record (" + problem + "); set aside as " +
                    QuotedPath(moved.aside));
}

}  // namespace

// The literal keeps its leading slash: no separator is added.
std::string SaveLoadData::Path() { return Application::persistentDataPath() + "/Quillet.Data"; }

void SaveLoadData::SaveData(const GameData& data) {
    const std::string path = Path();
    const auto bytes = nrbf::Write(ToGraph(data), kLibraryName);
    // The view carries an explicit length because the binary record may contain zero bytes.
    const AtomicWriteResult written =
        WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // A folder warning is looked at only when the write reported no problem, so one save logs at
    // most one line.
    if (!written.problem.empty()) Debug::LogError(Described(path) + " not saved: " + written.problem);
    else if (!written.folderWarning.empty()) Debug::LogWarning(Described(path) + ": " + written.folderWarning);
}

std::optional<GameData> SaveLoadData::LoadData() { return ReadSaveFile().data; }

bool SaveLoadData::FileCheck() {
    // This overload reports through the error code instead of throwing; a failed query returns
    // false and so counts as no file.
    std::error_code error;
    return std::filesystem::exists(Path(), error);
}

SaveLoadData::ReadOutcome SaveLoadData::ReadSaveFile() {
    const std::string path = Path();
    if (!FileCheck()) {
        Debug::LogError("No File Found");
        return {Found::NoFile, std::nullopt};
    }
    std::string bytes;
    if (const std::string problem = ReadFilePrefix(path, kMaxFileBytes, bytes); !problem.empty()) {
        // Unreadable is not damaged: leave it where it is for the next start.
        Debug::LogError(Described(path) + " cannot be opened: " + problem);
        return {Found::Unreadable, std::nullopt};
    }
    // The limit is 1 << 20 = 1048576 bytes, and a file of exactly that size passes.
    if (bytes.size() > kMaxFileBytes) {
        SetAside(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return {Found::Damaged, std::nullopt};
    }
    const nrbf::ReadResult read =
        nrbf::Read(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // Starts as the reader's problem and is handed on to FromGraph, so one string serves both
    // decoding stages.
    std::string problem = read.problem;
    std::optional<GameData> data = read.graph ? FromGraph(*read.graph, problem) : std::nullopt;
    if (!data) {
        SetAside(path, problem);
        return {Found::Damaged, std::nullopt};
    }
    return {Found::Record, std::move(data)};
}
