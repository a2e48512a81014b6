/*
 * Implements the application services on top of SDL and registers them as a runtime module. One
 * object keeps the state: the haptic device, the language, the identifier and store prefix, and
 * logs of pulses and opened links. A headless instance skips the SDL calls for haptics, links and
 * locales but still fills those logs, so tests can read them. InstallApp has to run before the
 * first App call on a windowed run, because whichever adds the module first fixes the headless
 * setting.
 */
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Engine/App/App.h"

namespace engine {

namespace {

const char* const kLanguages[] = {"English",
                                  "Turkish",
                                  "German",
                                  "French",
                                  "Spanish",
                                  "Portuguese",
                                  "Russian",
                                  "Chinese",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Japanese",
                                  "Arabic",
                                  "Unknown"};

// Exact and case-sensitive: "German" passes, "german" does not.
bool IsLanguageName(const std::string& s) {
    return std::any_of(std::begin(kLanguages), std::end(kLanguages), [&](const char* n) { return s == n; });
}

std::string Lower(std::string s) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Only web addresses leave the app: "http://" or "https://" followed by something.
bool IsWebAddress(const std::string& url) {
    std::string l = Lower(url);
    for (const char* scheme : {"http://", "https://"}) {
        size_t n = std::char_traits<char>::length(scheme);
        if (l.size() > n && l.compare(0, n, scheme) == 0) return true;
    }
    return false;
}

class AppModule : public Module, public AppServices {
public:
    AppModule(Runtime& runtime, bool headless) : runtime_(runtime), headless_(headless) {
        // Assigned only when the variable is set, since building a string from a null pointer is
        // undefined.
        if (const char* prefix = std::getenv("FAKEOUT_STORE_URL_PREFIX")) storePrefix_ = prefix;
        language_ = headless_ ? "English" : DetectLanguage();
    }
    ~AppModule() override {
        // The device is closed before its subsystem shuts down, and the subsystem is released only
        // if InitHaptics started it.
        if (haptic_) SDL_HapticClose(haptic_);
        if (hapticInit_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    // A copy would close the same haptic device a second time in its destructor.
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    void InitHaptics() override {
        if (headless_ || hapticInit_) return;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        // Set before the device search, so finding no usable device is final, whereas a failed
        // subsystem start can be retried by a later call.
        hapticInit_ = true;
        // Keeps the first device that supports rumble; one that opens without rumble support is
        // closed and reset to null so the search goes on.
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            haptic_ = SDL_HapticOpen(i);
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
    }

    void Vibrate(int milliseconds) override {
        // Recorded before the checks, so the log also holds pulses with no device and values of
        // zero or below. The check also keeps a negative duration from becoming a huge unsigned
        // one.
        pulses_.push_back(milliseconds);
        if (haptic_ && milliseconds > 0)
            SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(milliseconds));
    }
    const std::vector<int>& pulses() const override { return pulses_; }

    bool OpenURL(const std::string& url) override {
        if (!IsWebAddress(url)) {
            runtime_.log().Error("OpenURL: refused \"" + url +
                                 "\": only http and https addresses are opened");
            return false;
        }
        if (!headless_ && SDL_OpenURL(url.c_str()) != 0) {
            runtime_.log().Error("OpenURL: could not open \"" + url + "\": " + SDL_GetError());
            return false;
        }
        // Reached only by accepted links: refused or failed ones are not recorded, headless ones
        // are.
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& openedUrls() const override { return opened_; }

    std::string identifier() const override { return identifier_; }
    std::string storeUrlPrefix() const override { return storePrefix_; }
    void SetIdentifier(const std::string& identifier) override { identifier_ = identifier; }
    void SetStoreUrlPrefix(const std::string& prefix) override { storePrefix_ = prefix; }

    std::string systemLanguage() const override { return language_; }
    void SetSystemLanguage(const std::string& english) override {
        if (IsLanguageName(english)) {
            language_ = english;
        } else {
            runtime_.log().Error("App: \"" + english + "\" is not a language name; keeping " + language_);
        }
    }

    void Quit() override { runtime_.Quit(); }

private:
    std::string DetectLanguage() {
        if (const char* forced = std::getenv("FAKEOUT_LANGUAGE")) {
            if (IsLanguageName(forced)) return forced;
            runtime_.log().Warning(std::string("App: FAKEOUT_LANGUAGE \"") + forced +
                                   "\" is not a language name (English, Turkish, ...); ignored");
        }
        // SDL lists locales in order of preference and only the first is considered, so an
        // unlisted first language gives "Unknown" even if the second is listed. The name is copied
        // into result before the list is freed.
        SDL_Locale* locales = SDL_GetPreferredLocales();
        if (!locales) return "Unknown";
        std::string result = "Unknown";
        if (locales[0].language)
            result = LanguageFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
        SDL_free(locales);
        return result;
    }

    Runtime& runtime_;
    bool headless_;
    bool hapticInit_ = false;
    SDL_Haptic* haptic_ = nullptr;
    std::vector<int> pulses_;
    std::vector<std::string> opened_;
    std::string identifier_ = "com.fakeout.game";
    std::string storePrefix_;
    std::string language_ = "English";
};

}  // namespace

// Case is ignored, and the country counts only for "zh": "pt" with "BR" gives "Portuguese", and
// "zh" with an empty country gives plain "Chinese".
std::string LanguageFromLocale(const std::string& language, const std::string& country) {
    std::string l = Lower(language);
    std::string c = Lower(country);
    if (l == "zh") {
        if (c == "tw" || c == "hk" || c == "mo") return "ChineseTraditional";
        if (c == "cn" || c == "sg") return "ChineseSimplified";
        return "Chinese";
    }
    static const std::pair<const char*, const char*> kCodes[] = {
        {"en", "English"},    {"tr", "Turkish"}, {"de", "German"},   {"fr", "French"}, {"es", "Spanish"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ar", "Arabic"}};
    for (auto& [code, name] : kCodes)
        if (l == code) return name;
    return "Unknown";
}

AppServices& App(Runtime& runtime) {
    if (auto* m = runtime.GetModule<AppModule>()) return *m;
    return runtime.AddModule<AppModule>(runtime, true);
}

void InstallApp(Runtime& runtime, const EngineOptions& options) {
    // A second install is a no-op, so the existing module keeps its state and its headless
    // setting.
    if (runtime.GetModule<AppModule>()) return;
    runtime.AddModule<AppModule>(runtime, options.headless);
}

}  // namespace engine
