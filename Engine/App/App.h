#pragma once
// Application services: haptics, external links, the app's identity and system language.
//
// Settings: the identifier defaults to "com.fakeout.game"; the store address prefix is read
// from the environment variable FAKEOUT_STORE_URL_PREFIX and is empty by default, so a store
// link (prefix + identifier) is then not an http(s) address and is refused with an error.
// The system language comes from SDL's preferred locales; FAKEOUT_LANGUAGE (one of the
// English names below) overrides it on a windowed run. Headless runs read "English" unless
// a test sets another.

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/EngineOptions.h"

namespace engine {

class AppServices {
public:
    virtual ~AppServices() = default;
    // Haptics: initialisation and one pulse; a record of pulses for tests.
    virtual void InitHaptics() = 0;
    virtual void Vibrate(int milliseconds) = 0;
    virtual const std::vector<int>& pulses() const = 0;
    // Only http and https links are opened; others are refused with an error. True when opened.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual const std::vector<std::string>& openedUrls() const = 0;
    // Settings with defaults: the app identifier and the store address prefix.
    virtual std::string identifier() const = 0;
    virtual std::string storeUrlPrefix() const = 0;
    // One of: "English", "Turkish", "German", "French", "Spanish", "Portuguese", "Russian",
    // "Chinese", "ChineseSimplified", "ChineseTraditional", "Japanese", "Arabic", or "Unknown".
    virtual std::string systemLanguage() const = 0;
    virtual void SetSystemLanguage(const std::string& english) = 0;  // tests
    virtual void SetIdentifier(const std::string& identifier) = 0;
    virtual void SetStoreUrlPrefix(const std::string& prefix) = 0;
    virtual void Quit() = 0;
};

// The runtime's app services; headless ones are added on first use when none were installed.
AppServices& App(Runtime& runtime);

// The English name for a locale's language and country ("zh", "TW" -> "ChineseTraditional"),
// "Unknown" for languages outside the list.
std::string LanguageFromLocale(const std::string& language, const std::string& country);

// Adds the application services module.
void InstallApp(Runtime& runtime, const EngineOptions& options);

}  // namespace engine
