#pragma once
// The long-lived keeper of the translations. On the first run it picks the language from
// the system language; it reads that language's file from the data folder and, once read,
// opens the start page. The app's first scene holds it.

#include <map>
#include <optional>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace fakeout {

class LanguageManager : public engine::Component {
    ENGINE_COMPONENT(LanguageManager)
public:
    // The longest stored value taken as a language code, in characters.
    static constexpr size_t kMaxCodeLength = 16;

    // The live manager; a manager brought by a later scene removes itself.
    static engine::Handle<LanguageManager> Instance;

    void Awake() override;

    // The text of `key`, or the key framed by "#" before the first read and for unknown keys.
    std::string GetText(const std::string& key) const;
    // Reads the file of the stored "Language" (the default "en" when that cannot be read); a
    // successful read opens "StartPage".
    void LoadLanguage();
    // The code for one of the platform's English language names; "en" for any other.
    static std::string ConvertSystemLanguageToCode(const std::string& systemLanguage);
    // A stored value is used only when it is a plain code, so that it can never name a path.
    static bool IsLanguageCode(const std::string& code);

    // The code of the last read.
    const std::string& CurrentLanguage() const { return currentLanguage; }

private:
    // Reads a file of the data folder (a path relative to it), polled frame by frame; when
    // it fails, the default language's file is read once instead.
    engine::Routine LoadLanguageAndroid(std::string path);
    // The full location of a code's file, for the warning.
    std::string Location(const std::string& code) const;

    std::string currentLanguage = "en";
    std::optional<std::map<std::string, std::string>> localizedText;
};

}  // namespace fakeout
