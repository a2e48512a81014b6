/*
 * Settles the language code, reads that language's table in a routine and serves lookups from it.
 * Awake stores a code if the preferences hold none, claims the single instance and calls
 * LoadLanguage, which checks the stored code and starts the read. The routine polls the request,
 * and only a fully parsed table replaces localizedText and opens the start page. Until a first
 * table is in place, GetText answers with the framed key.
 */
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
#include "Game/Scripts/Global/SingleInstance.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(LanguageManager);

engine::Handle<LanguageManager> LanguageManager::Instance;

namespace {

constexpr const char* kReadFailed = "Dil dosyasını yüklerken hata oluştu: ";

// A stored value may be anything a hand-edited preference file holds; keep log lines short.
std::string Shortened(const std::string& value) {
    // A 40-byte value is logged as its first 32 bytes and "...".
    constexpr size_t kShown = 32;
    return value.size() <= kShown ? value : value.substr(0, kShown) + "...";
}

}  // namespace

void LanguageManager::Awake() {
    // Every copy takes this step, also one that then removes itself.
    if (!prefs().HasKey("Language")) {
        const std::string code = ConvertSystemLanguageToCode(engine::App(runtime()).systemLanguage());
        prefs().SetString("Language", code);
        prefs().Save();
        log().Info("Dil ayarlandı: " + code);
    }
    // A copy that loses the claim must stop here, or it would read the file and open the start
    // page a second time.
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
    const std::string stored = prefs().GetString("Language", "en");
    if (!IsLanguageCode(stored)) {
        // Treated as a failed read: the table, the scene and currentLanguage stay as they are.
        log().Warning(std::string(kReadFailed) + "the stored \"Language\" value \"" + Shortened(stored) +
                      "\" is not a language code");
        return;
    }
    currentLanguage = stored;
    log().Info("currentLanguage = " + currentLanguage);
    StartRoutine(LoadLanguageAndroid("Languages/" + currentLanguage + ".json"));
}

engine::Routine LanguageManager::LoadLanguageAndroid(std::string path) {
    // Used only in the warning below; the request itself takes the relative path.
    const std::string location = (std::filesystem::path(runtime().data().Root()) / path).string();
    std::shared_ptr<engine::DataRequest> request = runtime().data().RequestText(path);
    while (!request->isDone) co_await engine::WaitForFrame();

    // Parsed into a local first, so a failed parse leaves the table in use untouched.
    std::map<std::string, std::string> table;
    // Starts as the request's own error; the parser, which runs only after a successful request,
    // can put its own in its place.
    std::string error = request->error;
    if (request->success && engine::ParseFlatStringMap(request->text, table, error)) {
        localizedText = std::move(table);
        // Directly, without the loading screen, and the time scale is left alone.
        runtime().LoadScene("StartPage");
        co_return;
    }
    log().Warning(kReadFailed + location + " (" + error + ")");
}

}  // namespace fakeout
