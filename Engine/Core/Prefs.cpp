#include "Prefs.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
            auto n = v.get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) {
                error = "value of \"" + it.key() + "\" is out of range";
                return false;
            }
            loaded[it.key()] = static_cast<int>(n);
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
    // A temporary file left by an interrupted save is incomplete by definition.
    fs::remove(path_ + ".tmp", ec);
    if (!fs::exists(path_, ec)) {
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
    // Keep the damaged file for inspection, then fall back to the last good save.
    const std::string aside = path_ + ".corrupt";
    fs::rename(path_, aside, ec);
    std::string backupError;
    if (fs::exists(backup, ec) && LoadFile(backup, backupError)) {
        log_.Warning("Preferences: " + path_ + " is unreadable (" + error + "); set aside as " + aside +
                     " and restored the backup");
    } else {
        values_.clear();
        log_.Warning("Preferences: " + path_ + " is unreadable (" + error + "); set aside as " + aside +
                     " and started with defaults");
    }
}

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
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}
bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
}
void Prefs::DeleteAll() {
    values_.clear();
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
    const std::string text = j.dump(2);
    // Saving what the file already holds would only cost a durable write (a level start
    // saves the level it is on, again at every retry).
    std::string onDisk, readError;
    if (ReadTextFile(path_, onDisk, readError) && onDisk == text) return true;
    const std::string tmp = path_ + ".tmp";
    const std::string backup = path_ + ".bak";
    if (!WriteDurably(tmp, text)) {
        log_.Error("Preferences: cannot write " + tmp);
        return false;
    }
    std::error_code ec;
    if (fs::exists(path_, ec)) {
        fs::remove(backup, ec);
        fs::rename(path_, backup, ec);
        if (ec) {
            log_.Error("Preferences: cannot keep the backup " + backup + ": " + ec.message());
            return false;
        }
    }
    fs::rename(tmp, path_, ec);
    if (ec) {
        log_.Error("Preferences: cannot replace " + path_ + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
