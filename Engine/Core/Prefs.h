#pragma once
// Key-value preference store (settings and progress), backed by one JSON file.
// Writes are visible at once; Save() replaces the file atomically and keeps the
// previous one as a backup, so a crash mid-save never loses what was saved before.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

namespace engine {

class Log;

class Prefs {
public:
    // An empty folder keeps the store in memory only (benchmarks, bots).
    Prefs(std::string folder, Log& log);

    int GetInt(const std::string& key, int fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store to disk; false (and an error line) when it could not.
    bool Save();

    const std::string& FilePath() const { return path_; }
    size_t Size() const { return values_.size(); }
    // Moves on every write (set, delete), so that what is read every frame is read again only
    // after a change.
    uint64_t revision() const { return revision_; }

private:
    void Load();
    bool LoadFile(const std::string& file, std::string& error);

    // First: read every frame by the settings kept (CachedPref), the rest only on a change.
    uint64_t revision_ = 0;
    using Value = std::variant<int, std::string>;
    std::map<std::string, Value> values_;
    std::string folder_;
    std::string path_;
    Log& log_;
};

// A setting read every frame (an int or a string): taken from the store again only after a
// write to it.
template <class T>
class CachedPref {
public:
    CachedPref(std::string key, T fallback) : key_(std::move(key)), fallback_(std::move(fallback)) {}
    // Whether the next Get reads the store again (never read, or written since).
    bool Stale(const Prefs& prefs) const { return !read_ || prefs.revision() != readAt_; }
    const T& Get(const Prefs& prefs) {
        if (Stale(prefs)) {
            if constexpr (std::is_same_v<T, int>)
                value_ = prefs.GetInt(key_, fallback_);
            else
                value_ = prefs.GetString(key_, fallback_);
            readAt_ = prefs.revision();
            read_ = true;
        }
        return value_;
    }

private:
    // What every Get reads first, the key and fallback only after a write.
    uint64_t readAt_ = 0;
    bool read_ = false;
    T value_{};
    std::string key_;
    T fallback_;
};
using CachedPrefInt = CachedPref<int>;
using CachedPrefString = CachedPref<std::string>;

// The folder for saved progress: $FAKEOUT_PREFS_DIR when set, otherwise SDL's per-user path.
std::string DefaultPrefsFolder();

}  // namespace engine
