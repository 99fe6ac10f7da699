#pragma once
// Files that a kill at any moment must not tear: written beside the target,
// flushed, then renamed over it. Damaged files are moved aside, never
// overwritten. Every function returns what went wrong, or an empty text.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes`: "<file>.tmp" is created afresh, written,
// flushed and renamed over `file`, and the folder is flushed. On failure the
// old file is left as it was. A folder that cannot be flushed is only a
// warning: the new contents are in place, they just may not survive power loss.
struct AtomicWriteResult {
    std::string problem;        // the write failed; `file` is unchanged
    std::string folderWarning;  // written, but the folder could not be flushed
};
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Renames `file` to "<file>.damaged-<UTC time>" (a free name beside it).
struct SetAsideResult {
    std::filesystem::path aside;  // where it went
    std::string problem;          // it could not be moved; it is still at `file`
    std::string folderWarning;
};
SetAsideResult SetFileAside(const std::filesystem::path& file);

// Reads at most `maxBytes` + 1 bytes, so a caller can tell an oversized file.
std::string ReadFilePrefix(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);

std::string QuotedPath(const std::filesystem::path& path);

// Runs after every file replaced or set aside here: the page copies its data
// folder to the browser's storage then. One listener for the process; empty: none.
void SetFileWrittenListener(std::function<void()> listener);

}  // namespace engine
