#pragma once
// The debug log: plain, warning and error lines, fanned out to sinks.

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Plain, Warning, Error };

std::string_view ToString(LogLevel level);

// Messages quote values from outside input; each quoted part stays near this long.
inline constexpr std::size_t kMessagePartLimit = 240;

// `text` when it is short; otherwise its head and tail around the count of
// bytes left out, so a 5 MB value is never echoed whole. Cuts fall between
// UTF-8 characters.
std::string CutForMessage(std::string_view text, std::size_t limit = kMessagePartLimit);

struct LogLine {
    LogLevel level = LogLevel::Plain;
    std::string text;
    bool everyFrame = false;  // written every frame while something lasts (a drag's reading)
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

class Log {
public:
    void Write(LogLevel level, std::string text, bool everyFrame = false);
    void Plain(std::string text) { Write(LogLevel::Plain, std::move(text)); }
    void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    void AddSink(std::shared_ptr<LogSink> sink);
    void RemoveSink(const std::shared_ptr<LogSink>& sink);

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

// Writes "text" for plain lines and "warning: text" / "error: text" otherwise.
// A line written every frame shows once per kind (its text up to the first
// number), so a drag does not flood the terminal; the other sinks keep them all.
class TerminalSink final : public LogSink {
public:
    void Write(const LogLine& line) override;

private:
    std::set<std::string> everyFrameKinds_;
};

// Appends every line to a file, flushed per line so a crash keeps the tail.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(const LogLine& line) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line, for tests and the headless dump.
class CaptureSink final : public LogSink {
public:
    void Write(const LogLine& line) override { lines_.push_back(line); }
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    // The texts of every line of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

// The engine-wide debug log of the running engine, as game code reaches it.
struct Debug {
    static void Log(std::string text);
    // A plain line written every frame while something lasts (see TerminalSink).
    static void LogEveryFrame(std::string text);
    static void LogWarning(std::string text);
    static void LogError(std::string text);
};

}  // namespace engine
