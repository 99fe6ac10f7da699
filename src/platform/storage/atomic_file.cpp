/*
 * Replaces files by writing a temporary neighbour and renaming it, moves files aside under a free
 * name, and reads bounded prefixes. The two public changing calls wrap an inner function that does
 * the disk work, then notify one process-wide listener if no problem was reported. Problems travel
 * back as text; a folder that could not be flushed travels separately, because the rename has
 * already happened by then.
 */
#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string ErrnoText() { return std::generic_category().message(errno); }

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Flushes a folder's entries (renames) to disk. Some file systems cannot, which is no fault.
std::string SyncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open folder " + QuotedPath(folder) + ": " + ErrnoText();
    std::string problem;
    if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        problem = "cannot flush folder " + QuotedPath(folder) + ": " + ErrnoText();
    }
    close(fd);
    return problem;
}

// Creates `path` afresh (never writing through a leftover file or link) with
// `bytes`, flushed to disk.
std::string WriteFlushed(const fs::path& path, std::string_view bytes) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        return "cannot remove old " + QuotedPath(path) + ": " + ErrnoText();
    }
    // O_EXCL makes the open fail if anything, even a link, holds the name again after the unlink.
    // Mode 0600 lets only the owner read and write the file.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create " + QuotedPath(path) + ": " + ErrnoText();
    std::string problem;
    std::size_t written = 0;
    while (problem.empty() && written < bytes.size()) {
        // write() may take fewer bytes than asked: if 6 of 10 are taken, the next round starts at
        // offset 6 with 4 left. An interrupted call is simply repeated.
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = "cannot write " + QuotedPath(path) + ": " + (n < 0 ? ErrnoText() : "nothing written");
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    // The bytes must be on disk before the caller renames the file; otherwise a power loss could
    // leave the new name with incomplete contents.
    if (problem.empty() && fsync(fd) != 0) problem = "cannot flush " + QuotedPath(path) + ": " + ErrnoText();
    // Closed on failure too, but an earlier problem is kept since it is the cause.
    if (close(fd) != 0 && problem.empty()) problem = "cannot close " + QuotedPath(path) + ": " + ErrnoText();
    return problem;
}

}  // namespace

std::string QuotedPath(const fs::path& path) { return "'" + path.string() + "'"; }

namespace {

AtomicWriteResult WriteAtomically(const fs::path& file, std::string_view bytes) {
    // Appended to the full name ("a.json" gives "a.json.tmp"), so the temporary sits in the same
    // folder and the rename does not cross file systems.
    const fs::path temporary = fs::path(file).concat(".tmp");
    AtomicWriteResult result;
    result.problem = WriteFlushed(temporary, bytes);
    if (result.problem.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) {
        result.problem = "cannot rename " + QuotedPath(temporary) + " to " + QuotedPath(file) + ": " + ErrnoText();
    }
    if (!result.problem.empty()) {
        unlink(temporary.c_str());
        return result;
    }
    result.folderWarning = SyncFolder(FolderOf(file));
    return result;
}

SetAsideResult MoveAside(const fs::path& file) {
    const std::string stem = file.string() + ".damaged-" + UtcStamp();
    std::error_code error;
    SetAsideResult result;
    for (int attempt = 1; attempt <= 100 && result.aside.empty(); ++attempt) {
        // The first try has no number; later ones end in "-2" up to "-100", for several files set
        // aside within the same second.
        const fs::path candidate = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!fs::exists(fs::symlink_status(candidate, error))) result.aside = candidate;
    }
    if (result.aside.empty()) {
        result.problem = "no free name beside it";
        return result;
    }
    fs::rename(file, result.aside, error);
    if (error) {
        result.problem = error.message();
        return result;
    }
    result.folderWarning = SyncFolder(FolderOf(file));
    return result;
}

std::function<void()>& FileWrittenListener() {
    // A function-local static is built on first use, so a listener can be set even during static
    // initialisation.
    static std::function<void()> listener;
    return listener;
}

void TellFileWritten() {
    // Calling an empty std::function would throw, hence the test.
    if (FileWrittenListener()) FileWrittenListener()();
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const fs::path& file, std::string_view bytes) {
    AtomicWriteResult result = WriteAtomically(file, bytes);
    // A folder warning alone still notifies: the file has changed.
    if (result.problem.empty()) TellFileWritten();
    return result;
}

SetAsideResult SetFileAside(const fs::path& file) {
    SetAsideResult result = MoveAside(file);
    if (result.problem.empty()) TellFileWritten();
    return result;
}

void SetFileWrittenListener(std::function<void()> listener) { FileWrittenListener() = std::move(listener); }

std::string ReadFilePrefix(const fs::path& file, std::size_t maxBytes, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return ErrnoText();
    // With maxBytes 10, a 25-byte file yields 11 bytes, so a size above maxBytes means too large.
    // A shorter file ends the read early, which sets eof and fail but not bad, and is trimmed to
    // the count read.
    bytes.assign(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return "read error";
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return {};
}

}  // namespace engine
