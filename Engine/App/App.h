#pragma once
// Application services: haptics, external links, the app's identity and system language.

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"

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
    virtual void Quit() = 0;
};

AppServices& App(Runtime& runtime);

}  // namespace engine
