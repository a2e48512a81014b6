#pragma once
// A small game folder of its own for the language tests: a start page and language files
// written by the test, so that reads can fail or succeed on purpose.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Support/Harness.h"

namespace fakeout::test {

class LanguageGame {
public:
    LanguageGame() : dir_(MakeTempDir("languages")) {
        std::filesystem::create_directories(std::filesystem::path(dir_) / "Scenes");
        std::filesystem::create_directories(std::filesystem::path(dir_) / "Data" / "Languages");
        StartPage("[]");
    }
    ~LanguageGame() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    LanguageGame(const LanguageGame&) = delete;
    LanguageGame& operator=(const LanguageGame&) = delete;

    const std::string& dir() const { return dir_; }
    HarnessOptions options() const {
        HarnessOptions o;
        o.gameDir = dir_;
        return o;
    }
    // The start page with the given objects array.
    void StartPage(const std::string& objects) const { Write("Scenes/StartPage.json", SceneJson(objects)); }
    void Language(const std::string& code, const std::string& content) const {
        Write("Data/Languages/" + code + ".json", content);
    }
    void Write(const std::string& relative, const std::string& content) const {
        std::ofstream(std::filesystem::path(dir_) / relative, std::ios::binary) << content;
    }

private:
    std::string dir_;
};

// The app's first scene: the language manager and nothing else.
inline std::string FirstScene(const std::string& objectName = "Language") {
    return SceneJson(R"([{"name": ")" + objectName + R"(", "components": [{"type": "LanguageManager"}]}])");
}

}  // namespace fakeout::test
