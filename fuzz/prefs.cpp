// Preference store loader. The input is the store file; after a "%%" line comes its backup,
// and after a second one a string to store. Checked: the values read are the file's own
// (never a changed number), and what is saved reads back the same in a new store.
#include "Engine/Core/Prefs.h"

#include <filesystem>
#include <set>

#include "Engine/Core/Json.h"
#include "Engine/Core/Log.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;
namespace fs = std::filesystem;

namespace {

const std::string& Folder() {
    static const std::string folder = MirrorGameDir() + "/prefs";
    return folder;
}

void Clear() {
    std::error_code ec;
    for (const char* suffix : {"", ".bak", ".tmp", ".corrupt"})
        fs::remove(Folder() + "/prefs.json" + suffix, ec);
    fs::create_directories(Folder(), ec);
}

// The top-level members of a file that parses as an object, else nothing.
engine::Json Members(std::string_view text) {
    engine::JsonResult r = engine::ParseJson(std::string(text));
    if (!r.value || !r.value->is_object()) return engine::Json::object();
    return *r.value;
}

void CheckSame(const engine::Prefs& a, const engine::Prefs& b, const std::set<std::string>& keys) {
    for (const std::string& k : keys) {
        if (a.HasKey(k) != b.HasKey(k)) Violation("key \"" + k + "\" lost or gained by a save");
        if (a.GetInt(k, 7) != b.GetInt(k, 7) || a.GetString(k, "?") != b.GetString(k, "?"))
            Violation("value of \"" + k + "\" changed by a save");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = AsText(data, size);
    std::string_view rest;
    const std::string_view storeText = SplitParts(input, rest);
    std::string_view valueText;
    const std::string_view backupText = SplitParts(rest, valueText);
    const bool hasBackup = rest.data() != nullptr;
    Clear();
    if (!WriteFile(Folder() + "/prefs.json", storeText)) Violation("cannot write the store");
    if (hasBackup && !WriteFile(Folder() + "/prefs.json.bak", backupText))
        Violation("cannot write the backup");

    engine::Log log;
    log.SetEcho(false);
    engine::Prefs prefs(Folder(), log);

    const engine::Json store = Members(storeText);
    std::set<std::string> keys;
    for (auto it = store.begin(); it != store.end(); ++it) keys.insert(it.key());
    const engine::Json backup = Members(backupText);
    for (auto it = backup.begin(); it != backup.end(); ++it) keys.insert(it.key());

    // Without a backup, whatever was read came from the store file itself.
    if (!hasBackup) {
        for (auto it = store.begin(); it != store.end(); ++it) {
            if (!prefs.HasKey(it.key())) continue;
            const engine::Json& v = it.value();
            if (v.is_number_integer()) {
                const bool fits = v.is_number_unsigned()
                                      ? v.get<uint64_t>() <= INT32_MAX
                                      : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
                if (!fits || prefs.GetInt(it.key(), 0) != v.get<int64_t>())
                    Violation("\"" + it.key() + "\" read as " + std::to_string(prefs.GetInt(it.key(), 0)) +
                              " from " + v.dump());
            } else if (v.is_string() && prefs.GetString(it.key(), "") != v.get<std::string>()) {
                Violation("\"" + it.key() + "\" read as another string");
            }
        }
    }

    if (!valueText.empty()) {
        prefs.SetString("FuzzValue", std::string(valueText));
        keys.insert("FuzzValue");
    }
    const int errorsBefore = log.Count(engine::LogLevel::Error);
    if (prefs.Save()) {
        engine::Log again;
        again.SetEcho(false);
        engine::Prefs reread(Folder(), again);
        CheckSame(prefs, reread, keys);
    } else if (log.Count(engine::LogLevel::Error) == errorsBefore) {
        Violation("a save failed without an error line");
    }
    return 0;
}
