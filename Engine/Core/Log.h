#pragma once
// Diagnostic log: info, warning and error lines to standard error and to an in-memory
// sink that tests read. Numbers are formatted without the C locale's influence.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // Writes the line unless this owner has written the same line before; true when written.
    // For faults that would otherwise repeat every frame (a missing collaborator, say).
    bool ErrorOnce(const void* owner, std::string_view text) {
        return WriteOnce(LogLevel::Error, owner, text);
    }
    bool WarnOnce(const void* owner, std::string_view text) {
        return WriteOnce(LogLevel::Warning, owner, text);
    }
    bool WriteOnce(LogLevel level, const void* owner, std::string_view text);
    // The runtime forgets an owner when it frees it, so that a new object at the same address
    // logs its own faults.
    void ForgetOwner(const void* owner) {
        if (!once_.empty()) once_.erase(owner);
    }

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
    std::unordered_map<const void*, std::vector<std::string>> once_;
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
