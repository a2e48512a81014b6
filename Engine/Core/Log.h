#pragma once
// Diagnostic log: info, warning and error lines to standard error and to an in-memory
// sink that tests read. Numbers are formatted without the C locale's influence.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    const std::vector<LogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    // True when any line of the given level contains the text.
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    // Lines also go to standard error unless silenced (tests keep their output short).
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<LogEntry> entries_;
    bool echo_ = true;
};

// Locale-independent number formatting ("0.5", "3", "-1.25").
std::string FormatNumber(double value);
std::string FormatNumber(int64_t value);
inline std::string FormatNumber(int value) {
    return FormatNumber(static_cast<int64_t>(value));
}
inline std::string FormatNumber(float value) {
    return FormatNumber(static_cast<double>(value));
}

}  // namespace engine
