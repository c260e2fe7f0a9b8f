/*
 * Drops messages below the minimum level and hands the rest to the installed sink or, without one,
 * to stderr. Sink and level are shared by the whole program; LogCapture takes over the sink while
 * it lives and then puts the earlier one back.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level < MinLevel()) return;
    if (auto& sink = CurrentSink()) {
        sink(level, text);
        return;
    }
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                 text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinLevel(LogLevel level) {
    MinLevel() = level;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel, std::string_view line) {
        text_.append(line);
        text_.push_back('\n');
    });
}

// Nested captures must end in reverse order, since each restores the sink it found.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

}  // namespace engine
