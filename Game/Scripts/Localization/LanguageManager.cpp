#include "Game/Scripts/Localization/LanguageManager.h"

#include <array>
#include <filesystem>
#include <memory>
#include <utility>

#include "Engine/App/App.h"
#include "Engine/Core/DataFolder.h"
#include "Engine/Core/Json.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Runtime.h"
#include "Game/Scripts/Global/PrefKeys.h"
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LanguageManager);

engine::Handle<LanguageManager> LanguageManager::Instance;

namespace {

constexpr const char* kReadFailed = "Dil dosyasını yüklerken hata oluştu: ";

constexpr const char* kDefaultLanguage = "en";

// A stored value may be anything a hand-edited preference file holds; keep log lines short.
std::string Shortened(const std::string& value) {
    constexpr size_t kShown = 32;
    if (value.size() <= kShown) return value;
    std::string shown;
    shown.reserve(kShown + 3);
    shown.append(value, 0, kShown).append("...");
    return shown;
}

// Control characters of a stored value would break the log line; they show as '?'.
std::string Printable(std::string value) {
    for (char& ch : value)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return value;
}

// The language file of a code, relative to the data folder.
std::string FileOf(const std::string& code) {
    return "Languages/" + code + ".json";
}

}  // namespace

void LanguageManager::Awake() {
    // Every copy takes this step, also one that then removes itself.
    if (!prefs().HasKey(prefkeys::kLanguage)) {
        const std::string code = ConvertSystemLanguageToCode(engine::App(runtime()).systemLanguage());
        prefs().SetString(prefkeys::kLanguage, code);
        prefs().Save();
        log().Info("Dil ayarlandı: " + code);
    }
    if (!ClaimSingleInstance(*this, Instance)) return;
    LoadLanguage();
}

std::string LanguageManager::GetText(const std::string& key) const {
    if (localizedText) {
        auto it = localizedText->find(key);
        if (it != localizedText->end()) return it->second;
    }
    return "#" + key + "#";
}

std::string LanguageManager::ConvertSystemLanguageToCode(const std::string& systemLanguage) {
    // Names are compared whole and case-sensitively, so "german" falls through to "en".
    static constexpr std::array<std::pair<const char*, const char*>, 11> kCodes{{
        {"German", "de"},
        {"English", "en"},
        {"ChineseSimplified", "zh"},
        {"Chinese", "zh"},
        {"Russian", "ru"},
        {"French", "fr"},
        {"Japanese", "ja"},
        {"Spanish", "es"},
        {"Turkish", "tr"},
        {"Arabic", "ar"},
        {"Portuguese", "pt"},
    }};
    for (const auto& [name, code] : kCodes)
        if (systemLanguage == name) return code;
    return "en";
}

bool LanguageManager::IsLanguageCode(const std::string& code) {
    // The empty check is needed because the loop below would accept an empty code.
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char ch : code) {
        // Dots and slashes fail this test, so a value like "../x" never reaches the path built in
        // LoadLanguage.
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '-' || ch == '_';
        if (!plain) return false;
    }
    return true;
}

void LanguageManager::LoadLanguage() {
    const std::string stored = prefs().GetString(prefkeys::kLanguage, kDefaultLanguage);
    if (!IsLanguageCode(stored)) {
        // Never made a path to read; the warning shows where such a file would be, and the
        // default language keeps the app going.
        log().Warning(kReadFailed + Location(Printable(Shortened(stored))) +
                      "\nthe stored \"Language\" value" + " is not a language code, so no file was read");
        currentLanguage = kDefaultLanguage;
    } else {
        currentLanguage = stored;
    }
    log().Info("currentLanguage = " + currentLanguage);
    StartRoutine(LoadLanguageAndroid(FileOf(currentLanguage)));
}

std::string LanguageManager::Location(const std::string& code) const {
    return (std::filesystem::path(runtime().data().Root()) / FileOf(code)).string();
}

engine::Routine LanguageManager::LoadLanguageAndroid(std::string path) {
    for (;;) {
        const std::string location = (std::filesystem::path(runtime().data().Root()) / path).string();
        std::shared_ptr<engine::DataRequest> request = runtime().data().RequestText(path);
        while (!request->isDone) co_await engine::WaitForFrame();

        std::map<std::string, std::string> table;
        std::string error = request->error;
        if (request->success && engine::ParseFlatStringMap(request->text, table, error)) {
            localizedText = std::move(table);
            // Directly, without the loading screen, and the time scale is left alone.
            runtime().LoadScene("StartPage");
            co_return;
        }
        log().Warning(kReadFailed + location + "\n" + error);
        // A stored code without a readable file would keep the app on its first scene for
        // good; the default language is read once instead, and the warning above stays.
        const std::string fallback = FileOf(kDefaultLanguage);
        if (path == fallback) co_return;
        path = fallback;
        currentLanguage = kDefaultLanguage;
    }
}

}  // namespace fakeout
