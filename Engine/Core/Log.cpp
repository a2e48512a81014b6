/*
 * Keeps log lines in memory in the order written and echoes them to standard error unless echo is
 * off. WriteOnce filters repeats per owner and hands new lines to Write, which drops old ones at a
 * cap, so Contains and Count see only the lines still held.
 */
#include "Log.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {
// Bounded so a runaway logger cannot exhaust memory during a long play session.
constexpr size_t kMaxEntries = 20000;
const char* LevelName(LogLevel level) {
    switch (level) {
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
    // Drops the older half in one go, so the cost of shifting the rest comes once per 10000
    // writes: the write that finds 20000 entries leaves 10001.
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back({level, std::string(text)});
    if (echo_)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

bool Log::WriteOnce(LogLevel level, const void* owner, std::string_view text) {
    std::vector<std::string>& written = once_[owner];
    // Compares the text alone, so a line already written as a warning is not repeated as an error.
    for (const std::string& line : written)
        if (line == text) return false;
    written.emplace_back(text);
    Write(level, text);
    return true;
}

bool Log::Contains(std::string_view text, LogLevel level) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level;
    return n;
}

std::string FormatNumber(double value) {
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "nan";
    return std::string(buf, end);
}

std::string FormatNumber(int64_t value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, end);
}

}  // namespace engine
