/*
 * Sends log lines to whichever sinks are attached and shortens long text for messages. Log::Write
 * builds one line and passes it to each sink in the order they were added; the sinks differ in
 * what they do with it, printing, appending to a file or answering questions about captured lines.
 * The Debug functions are shortcuts to the current engine's log.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"

namespace engine {

namespace {
// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string CutForMessage(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Two thirds of the limit go to the start and the rest to the end. For 100 bytes and a limit
    // of 60, head is 40 and tail 80, so 20 bytes are left out. Both cuts then move outward from
    // the kept text's edges to whole characters, widening the gap. The marker comes on top of the
    // limit.
    std::size_t head = limit * 2 / 3;
    std::size_t tail = text.size() - (limit - head);
    while (head > 0 && IsContinuationByte(text[head])) --head;
    while (tail < text.size() && IsContinuationByte(text[tail])) ++tail;
    return std::string(text.substr(0, head)) + "[... " + std::to_string(tail - head) + " bytes left out ...]" +
           std::string(text.substr(tail));
}

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Plain: return "log";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "log";
}

void Log::Write(LogLevel level, std::string text, bool everyFrame) {
    const LogLine line{level, std::move(text), everyFrame};
    for (const auto& sink : sinks_) sink->Write(line);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void TerminalSink::Write(const LogLine& line) {
    if (line.everyFrame) {
        // The text before the first digit or minus sign identifies a repeated message: "speed 3"
        // and "speed 4.5" share "speed ", so only the first is printed. Text with neither is
        // compared whole.
        const std::string kind = line.text.substr(0, line.text.find_first_of("-0123456789"));
        if (!everyFrameKinds_.insert(kind).second) return;
        std::fprintf(stdout, "%s   (written every frame; the log keeps each one)\n", line.text.c_str());
        std::fflush(stdout);
        return;
    }
    if (line.level == LogLevel::Plain) {
        std::fprintf(stdout, "%s\n", line.text.c_str());
    } else {
        // ToString returns views of whole string literals, so data() ends in the null that %s
        // needs.
        std::fprintf(stdout, "%s: %s\n", ToString(line.level).data(), line.text.c_str());
    }
    std::fflush(stdout);
}

// Opens for appending, so earlier content stays. If opening fails the pointer is null and Write
// does nothing.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %s\n", ToString(line.level).data(), line.text.c_str());
    // Flushed per line, so lines already written do not wait in the process's buffer if it ends
    // abruptly.
    std::fflush(file_);
}

// Matches a whole line's text and its level, not a part of the text.
bool CaptureSink::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

std::vector<std::string> CaptureSink::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& l : lines_)
        if (l.level == level) texts.push_back(l.text);
    return texts;
}

bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

void Debug::Log(std::string text) { Engine::Current().log().Plain(std::move(text)); }
// Goes through Write directly to set the flag that makes TerminalSink print one line per kind.
void Debug::LogEveryFrame(std::string text) { Engine::Current().log().Write(LogLevel::Plain, std::move(text), true); }
void Debug::LogWarning(std::string text) { Engine::Current().log().Warning(std::move(text)); }
void Debug::LogError(std::string text) { Engine::Current().log().Error(std::move(text)); }

}  // namespace engine
