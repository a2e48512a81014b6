#include "Prefs.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Json.h"
#include "Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "prefs.json";

bool WriteDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder at all; they have nothing more to write then.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool IsUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// Names the entry that made the store unwritable (only text that is not UTF-8 can).
template <class Values>
std::string NotUtf8(const Values& values) {
    for (const auto& [k, v] : values) {
        if (!IsUtf8(k)) return "a key is not UTF-8 text";
        if (auto* s = std::get_if<std::string>(&v); s && !IsUtf8(*s))
            return "the value of \"" + k + "\" is not UTF-8 text";
    }
    return "the store cannot be written as JSON";
}
}  // namespace

std::string DefaultPrefsFolder() {
    if (const char* env = std::getenv("FAKEOUT_PREFS_DIR"); env && *env) return env;
    char* p = SDL_GetPrefPath("fakeout", "fakeout");
    if (!p) return "";
    std::string folder = p;
    SDL_free(p);
    return folder;
}

Prefs::Prefs(std::string folder, Log& log) : folder_(std::move(folder)), log_(log) {
    // Without a folder path_ stays empty: nothing is loaded, and Save succeeds without writing.
    if (folder_.empty()) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    path_ = (fs::path(folder_) / kFileName).string();
    Load();
}

bool Prefs::LoadFile(const std::string& file, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    JsonResult r = ParseJson(text);
    if (!r.value) {
        error = r.error;
        return false;
    }
    if (!r.value->is_object()) {
        error = "not a JSON object";
        return false;
    }
    std::map<std::string, Value> loaded;
    for (auto it = r.value->begin(); it != r.value->end(); ++it) {
        const Json& v = it.value();
        if (v.is_number_integer()) {
            int n = 0;
            if (!JsonToInteger(v, n)) {
                error = "value of \"" + it.key() + "\" is out of range";
                return false;
            }
            loaded[it.key()] = n;
        } else if (v.is_string()) {
            loaded[it.key()] = v.get<std::string>();
        } else {
            error = "value of \"" + it.key() + "\" is neither a whole number nor a string";
            return false;
        }
    }
    values_ = std::move(loaded);
    return true;
}

void Prefs::Load() {
    std::error_code ec;
    const std::string backup = path_ + ".bak";
    // Files left by an interrupted save are incomplete or redundant by definition.
    fs::remove(path_ + ".tmp", ec);
    fs::remove(backup + ".new", ec);
    if (!fs::exists(fs::symlink_status(path_, ec))) {
        if (fs::exists(backup, ec)) {
            std::string error;
            if (LoadFile(backup, error))
                log_.Warning("Preferences: " + path_ + " is missing; restored the backup");
            else
                log_.Warning("Preferences: backup " + backup + " is unreadable (" + error +
                             "); starting fresh");
        }
        return;
    }
    std::string error;
    if (LoadFile(path_, error)) return;
    // Keep the damaged file for inspection, then fall back to the last good save. The line
    // says what really happened: in a read-only folder the file stays where it is.
    const std::string aside = path_ + ".corrupt";
    std::string what;
    if (::rename(path_.c_str(), aside.c_str()) == 0)
        what = "set aside as " + aside;
    else
        what = "could not be set aside as " + aside + " (" + std::strerror(errno) + "), so it stays";
    std::string backupError;
    if (fs::exists(backup, ec) && LoadFile(backup, backupError)) {
        log_.Warning("Preferences: " + path_ + " is unreadable (" + error + "); " + what +
                     " and restored the backup");
    } else {
        values_.clear();
        log_.Warning("Preferences: " + path_ + " is unreadable (" + error + "); " + what +
                     " and started with defaults");
    }
}

// A key holding a string also yields the fallback; nothing is converted.
int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Prefs::SetInt(const std::string& key, int value) {
    values_[key] = value;
    ++revision_;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    ++revision_;
}
bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
    ++revision_;
}
void Prefs::DeleteAll() {
    values_.clear();
    ++revision_;
}

bool Prefs::Save() {
    if (path_.empty()) return true;
    Json j = Json::object();
    for (const auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = *i;
        else
            j[k] = std::get<std::string>(v);
    }
    std::string text;
    try {
        text = j.dump(2);
    } catch (const Json::exception&) {
        log_.Error("Preferences: cannot save " + path_ + ": " + NotUtf8(values_));
        return false;
    }
    // Saving what the file already holds would only cost a durable write (a level start
    // saves the level it is on, again at every retry).
    std::string onDisk, readError;
    if (ReadTextFile(path_, onDisk, readError) && onDisk == text) return true;
    const std::string tmp = path_ + ".tmp";
    const std::string backup = path_ + ".bak";
    if (!WriteDurably(tmp, text)) {
        log_.Error("Preferences: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path_, ec))) {
        // The backup becomes a second name of the current file, so prefs.json itself never
        // goes missing; the rename of the new file over it is the one step that switches.
        const std::string fresh = backup + ".new";
        ::unlink(fresh.c_str());
        if (::link(path_.c_str(), fresh.c_str()) == 0) {
            if (::rename(fresh.c_str(), backup.c_str()) != 0) {
                log_.Error("Preferences: cannot keep the backup " + backup + ": " + std::strerror(errno));
                ::unlink(fresh.c_str());
                return false;
            }
        } else if (::rename(path_.c_str(), backup.c_str()) != 0) {
            // No hard links on this file system: moving the file leaves only the backup for a
            // moment, which the next start restores from.
            log_.Error("Preferences: cannot keep the backup " + backup + ": " + std::strerror(errno));
            return false;
        }
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        log_.Error("Preferences: cannot replace " + path_ + ": " + std::strerror(errno));
        return false;
    }
    // The renames are durable only once the folder itself is on disk.
    if (!SyncFolder(folder_)) {
        log_.Error("Preferences: cannot make the save in " + folder_ + " durable: " + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
