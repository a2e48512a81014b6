// The language manager: first-run choice from the system language, reading the language
// file from the data folder, opening the start page, and the translation lookup.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/App/App.h"
#include "Game/Scripts/Localization/LanguageManager.h"
#include "LanguageGame.h"
#include "Support/Harness.h"

using fakeout::LanguageManager;
using fakeout::test::FirstScene;
using fakeout::test::Harness;
using fakeout::test::LanguageGame;
using fakeout::test::SceneJson;

namespace {

// A failed read logs this text with the file's location straight after it, so the trailing space
// is part of the match. ReadWarnings looks for it at the start of an entry, and the tests append
// LocationOf to it to get the full expected line.
constexpr const char* kReadFailed = "Dil dosyasını yüklerken hata oluştu: ";

// Pairs a system language name with the code the manager must pick for it. The conversion table
// and the first-run scenes share this type.
struct SystemLanguageCase {
    const char* systemLanguage;
    const char* code;
};
// GoogleTest finds this overload through the argument's type and uses it to name the case in a
// failure, instead of dumping the struct's raw bytes.
void PrintTo(const SystemLanguageCase& c, std::ostream* os) {
    *os << c.systemLanguage;
}

// The match is exact: "turkish" in lower case and "Turkish " with a trailing space both end at
// "en", as do an empty and an unknown name. Both "Chinese" and "ChineseSimplified" give "zh",
// while "ChineseTraditional" has no code of its own and gives "en".
TEST(LanguageManager, ConvertsTheSystemLanguageNameToItsCode) {
    const SystemLanguageCase cases[] = {
        {"German", "de"},  {"English", "en"}, {"ChineseSimplified", "zh"}, {"Chinese", "zh"},
        {"Russian", "ru"}, {"French", "fr"},  {"Japanese", "ja"},          {"Spanish", "es"},
        {"Turkish", "tr"}, {"Arabic", "ar"},  {"Portuguese", "pt"},        {"ChineseTraditional", "en"},
        {"Unknown", "en"}, {"turkish", "en"}, {"Turkish ", "en"},          {"", "en"},
    };
    // The quotes in the failure text make a trailing space or an empty name visible.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageManager::ConvertSystemLanguageToCode(c.systemLanguage), c.code)
            << "\"" << c.systemLanguage << "\"";
}

class FirstRun : public ::testing::TestWithParam<SystemLanguageCase> {};

// With no stored "Language", the manager converts the system language, stores and logs the code
// while the scene loads, then reads that code's file over the following frames. Only the finished
// read opens the start page.
TEST_P(FirstRun, StoresAndSavesTheSystemLanguageThenReadsItsFileAndOpensTheStartPage) {
    LanguageGame game;
    const std::string code = GetParam().code;
    // The text carries the code itself, so the later GetText check proves which file was read. For
    // "Klingon" the expected code is "en", and the text becomes "play in en".
    game.Language(code, R"({"play": "play in )" + code + R"("})");
    Harness h(game.options());
    // Must come before the scene loads, because the choice is already made when LoadText returns,
    // as the checks right below it show.
    engine::App(h.rt()).SetSystemLanguage(GetParam().systemLanguage);
    h.LoadText(FirstScene(), "Boot");

    EXPECT_EQ(h.prefs().GetString("Language"), code);
    EXPECT_TRUE(h.log().Contains("Dil ayarlandı: " + code, engine::LogLevel::Info));
    EXPECT_TRUE(h.log().Contains("currentLanguage = " + code, engine::LogLevel::Info));
    EXPECT_EQ(h.rt().ActiveSceneName(), "Boot") << "the file is read over the next frames";
    h.Frames(3);
    EXPECT_EQ(h.rt().ActiveSceneName(), "StartPage");
    ASSERT_NE(LanguageManager::Instance.Get(), nullptr);
    EXPECT_EQ(LanguageManager::Instance->CurrentLanguage(), code);
    EXPECT_EQ(LanguageManager::Instance->GetText("play"), "play in " + code);
    EXPECT_EQ(h.rt().timeScale(), 1.0f);

    // The stored value is looked up again after a restart, which tells a choice that was saved
    // from one that was only set in memory.
    h.Restart();
    EXPECT_EQ(h.prefs().GetString("Language"), code) << "the choice was saved";
}

// "Klingon" stands for names the conversion does not know, so the first run is also covered for
// the default code.
INSTANTIATE_TEST_SUITE_P(Languages, FirstRun,
                         ::testing::Values(SystemLanguageCase{"Turkish", "tr"},
                                           SystemLanguageCase{"ChineseSimplified", "zh"},
                                           SystemLanguageCase{"Klingon", "en"}));

// The system language is Turkish and no Turkish file exists, so "Spielen" can only come from the
// stored "de". The missing "Dil ayarlandı" line shows that the first-run choice was skipped.
TEST(LanguageManager, ALaterRunReadsTheStoredLanguageWithoutChoosingAgain) {
    LanguageGame game;
    game.Language("de", R"({"play": "Spielen"})");
    Harness h(game.options());
    engine::App(h.rt()).SetSystemLanguage("Turkish");
    h.prefs().SetString("Language", "de");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(3);
    EXPECT_FALSE(h.log().Contains("Dil ayarlandı"));
    EXPECT_TRUE(h.log().Contains("currentLanguage = de", engine::LogLevel::Info));
    EXPECT_EQ(h.prefs().GetString("Language"), "de");
    EXPECT_EQ(h.rt().ActiveSceneName(), "StartPage");
    EXPECT_EQ(LanguageManager::Instance->GetText("play"), "Spielen");
}

// A key without a text comes back between two # marks, so a gap is visible on screen, while a key
// whose text is empty gives the empty text. The lookup therefore has to tell "not found" from
// "found but empty". It also works before any table has been read.
TEST(LanguageManager, GetTextFramesUnknownKeysAndKeepsEmptyTexts) {
    LanguageGame game;
    game.Language("en", R"({"play": "Play", "empty": "", "loading": "Loading"})");
    Harness h(game.options());
    h.prefs().SetString("Language", "en");
    h.LoadText(FirstScene(), "Boot");
    LanguageManager* language = LanguageManager::Instance.Get();
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->GetText("loading"), "#loading#") << "no table before the first read";

    h.Frames(3);
    EXPECT_EQ(language->GetText("loading"), "Loading");
    EXPECT_EQ(language->GetText("play"), "Play");
    EXPECT_EQ(language->GetText("empty"), "");
    EXPECT_EQ(language->GetText("missing"), "#missing#");
    EXPECT_EQ(language->GetText("Play"), "#Play#") << "keys are compared exactly";
    // An empty key is just another unknown key: the two marks with nothing between them.
    EXPECT_EQ(language->GetText(""), "##");
}

// The warnings of failed reads, in order.
std::vector<std::string> ReadWarnings(Harness& h) {
    // Entries are copied out, so the result stays valid if the log is cleared later. rfind with
    // position 0 can match only at the very start, which makes it a prefix test.
    std::vector<std::string> out;
    for (const auto& e : h.log().Entries())
        if (e.level == engine::LogLevel::Warning && e.text.rfind(kReadFailed, 0) == 0) out.push_back(e.text);
    return out;
}

// The warning is the fixed text followed by the location; a reason may follow on its own line.
std::string FirstLine(const std::string& text) {
    // Without a line break find returns npos, and substr then takes the whole text, so warnings
    // with and without a reason are handled alike.
    return text.substr(0, text.find('\n'));
}

// Joins the parts through std::filesystem::path from the harness's own data root. The tests
// compare the result character by character with the location in the warning, so the code goes in
// exactly as the warning should show it.
std::string LocationOf(Harness& h, const std::string& code) {
    return (std::filesystem::path(h.rt().data().Root()) / ("Languages/" + code + ".json")).string();
}

// French gives "fr", whose read fails; the fallback "en" fails as well, and there the chain must
// end. Ten frames leave room for a further try to show up as a third warning.
TEST(LanguageManager, WhenNoFileCanBeReadTheAppStaysInItsFirstSceneAfterOneTryOfTheDefault) {
    LanguageGame game;  // no language file at all
    Harness h(game.options());
    engine::App(h.rt()).SetSystemLanguage("French");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(10);
    EXPECT_EQ(h.rt().ActiveSceneName(), "Boot");
    const auto warnings = ReadWarnings(h);
    ASSERT_EQ(warnings.size(), 2u) << "the stored code, then the default once";
    EXPECT_EQ(FirstLine(warnings[0]), kReadFailed + LocationOf(h, "fr"));
    EXPECT_EQ(FirstLine(warnings[1]), kReadFailed + LocationOf(h, "en"));
    ASSERT_NE(LanguageManager::Instance.Get(), nullptr);
    EXPECT_EQ(LanguageManager::Instance->GetText("play"), "#play#");
}

// A hand-edited or damaged "Language", or a code whose file was removed, used to keep the app
// on its first scene for good; now the default language is read and the app goes on.
TEST(LanguageManager, AStoredLanguageWithoutItsFileStartsInTheDefaultLanguage) {
    LanguageGame game;
    game.Language("en", R"({"play": "Play"})");
    Harness h(game.options());
    h.prefs().SetString("Language", "xx");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(5);
    EXPECT_EQ(h.rt().ActiveSceneName(), "StartPage");
    ASSERT_NE(LanguageManager::Instance.Get(), nullptr);
    EXPECT_EQ(LanguageManager::Instance->GetText("play"), "Play");
    EXPECT_EQ(LanguageManager::Instance->CurrentLanguage(), "en");
    const auto warnings = ReadWarnings(h);
    ASSERT_EQ(warnings.size(), 1u) << "the warning stays";
    EXPECT_EQ(FirstLine(warnings[0]), kReadFailed + LocationOf(h, "xx"));
    EXPECT_EQ(h.prefs().GetString("Language"), "xx") << "the player's choice is not overwritten";
}

// Here the failing code is already the default, so falling back would repeat the same read. Ten
// frames with a single warning show that the manager stops instead of trying "en" again.
TEST(LanguageManager, AFailedReadOfTheDefaultLanguageIsNotTriedTwice) {
    LanguageGame game;
    game.Language("en", "not json");
    Harness h(game.options());
    h.prefs().SetString("Language", "en");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(10);
    EXPECT_EQ(h.rt().ActiveSceneName(), "Boot");
    const auto warnings = ReadWarnings(h);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(FirstLine(warnings[0]), kReadFailed + LocationOf(h, "en"));
    EXPECT_NE(warnings[0].find('\n'), std::string::npos) << "the reason follows on a line of its own";
}

// One value of "Language" that must not lead to a loaded table, with what the warning shows for
// it. The strings are std::string because some rows build them by repeating a character.
struct FailedReadCase {
    const char* name;
    std::string stored;   // the "Language" value
    std::string content;  // written as that code's file when not empty
    std::string shown;    // the code in the warning's location
    bool isCode;          // a plain code, whose file is really tried
};
// Prints the case name, which is also the test's name suffix.
void PrintTo(const FailedReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Carries no state of its own; every case builds a fresh game folder and harness in the test body.
class FailedRead : public ::testing::TestWithParam<FailedReadCase> {};

// A later read fails: the warning names the file, and the default language is read instead,
// which opens the start page as any successful read does.
TEST_P(FailedRead, WarnsAndReadsTheDefaultLanguageInstead) {
    LanguageGame game;
    game.Language("en", R"({"play": "Play"})");
    const FailedReadCase& c = GetParam();
    // Rows with content all use the code "xx". The other rows write nothing, so their stored value
    // never becomes a file name here.
    if (!c.content.empty()) game.Language(c.stored, c.content);
    Harness h(game.options());
    h.prefs().SetString("Language", "en");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(3);
    ASSERT_EQ(h.rt().ActiveSceneName(), "StartPage");
    // Leaves the start page first. Otherwise the later check for "StartPage" would pass even if
    // the second read had opened nothing.
    h.LoadText(SceneJson("[]"), "Elsewhere");
    game.Language("en", R"({"play": "Play again"})");  // shows that the default was read anew
    // The log has to be empty here, so that the one warning counted below belongs to the later
    // read.
    h.log().Clear();

    h.prefs().SetString("Language", c.stored);
    LanguageManager* language = LanguageManager::Instance.Get();
    ASSERT_NE(language, nullptr);
    language->LoadLanguage();
    // Long enough for the rejected or failed read and for the read of the default that follows it.
    h.Frames(5);

    const auto warnings = ReadWarnings(h);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(FirstLine(warnings[0]), kReadFailed + LocationOf(h, c.shown));
    // A value that is not a plain code must be refused with this reason. For plain codes the
    // reason depends on the file, so only the location is checked.
    if (!c.isCode) {
        EXPECT_NE(warnings[0].find("is not a language code"), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(h.rt().ActiveSceneName(), "StartPage");
    EXPECT_EQ(language->CurrentLanguage(), "en");
    EXPECT_EQ(language->GetText("play"), "Play again");
    EXPECT_EQ(h.prefs().GetString("Language"), c.stored);
}

// The last argument separates values refused by their form from codes whose file is missing or has
// the wrong shape. The shown text differs from the stored one in two rows: the line break in
// "en\n" appears as "?", which keeps the location on one line, and 40 letters are cut to 32
// followed by "...". "Seventeen" is one character over the limit but is still shown in full.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRead,
    ::testing::Values(FailedReadCase{"ParentPath", "../../etc/passwd", "", "../../etc/passwd", false},
                      FailedReadCase{"DotsInside", "en/../en", "", "en/../en", false},
                      FailedReadCase{"FileName", "en.json", "", "en.json", false},
                      FailedReadCase{"Empty", "", "", "", false},
                      FailedReadCase{"Space", "e n", "", "e n", false},
                      FailedReadCase{"Newline", "en\n", "", "en?", false},
                      FailedReadCase{"Seventeen", "abcdefghijklmnopq", "", "abcdefghijklmnopq", false},
                      FailedReadCase{"Long", std::string(40, 'a'), "", std::string(32, 'a') + "...", false},
                      FailedReadCase{"NoFile", "xx", "", "xx", true},
                      FailedReadCase{"NotJson", "xx", "play = Play", "xx", true},
                      FailedReadCase{"List", "xx", R"(["play", "Play"])", "xx", true},
                      FailedReadCase{"NumberValue", "xx", R"({"play": 1})", "xx", true},
                      FailedReadCase{"NestedObject", "xx", R"({"menu": {"play": "Play"}})", "xx", true},
                      FailedReadCase{"String", "xx", R"("Play")", "xx", true}),
    [](const auto& info) { return std::string(info.param.name); });

// "zh-Hans_CN-12345" has exactly 16 characters and mixes letters, digits, a hyphen and an
// underscore. With the 17-character row of FailedRead it pins both sides of the limit, so changing
// kMaxCodeLength breaks this test.
TEST(LanguageManager, AcceptsTheLongestPlainCode) {
    EXPECT_TRUE(LanguageManager::IsLanguageCode("zh-Hans_CN-12345"));
    EXPECT_EQ(std::string("zh-Hans_CN-12345").size(), LanguageManager::kMaxCodeLength);
    EXPECT_TRUE(LanguageManager::IsLanguageCode("pt_BR"));
}

// A second manager meets a live one. It still makes the first-run choice when "Language" is gone,
// but then removes itself without reading a file, so the live manager keeps its English table
// although the stored code is now "ja".
TEST(LanguageManager, ACopyAfterTheSettingsResetStoresTheSystemLanguageAndRemovesItself) {
    LanguageGame game;
    game.Language("en", R"({"play": "Play"})");
    Harness h(game.options());
    engine::App(h.rt()).SetSystemLanguage("Japanese");
    h.prefs().SetString("Language", "en");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(3);
    LanguageManager* live = LanguageManager::Instance.Get();
    ASSERT_NE(live, nullptr);

    // Deleting the settings makes the copy see a first run; the log is cleared so that the lines
    // checked below can only come from the copy.
    h.prefs().DeleteAll();
    h.log().Clear();
    h.LoadText(FirstScene("LanguageCopy"), "Again");
    h.Frames(3);
    EXPECT_EQ(h.prefs().GetString("Language"), "ja");
    EXPECT_TRUE(h.log().Contains("Dil ayarlandı: ja"));
    EXPECT_FALSE(h.log().Contains("currentLanguage = ")) << "the copy reads no file";
    EXPECT_EQ(h.Find("LanguageCopy"), nullptr);
    EXPECT_EQ(LanguageManager::Instance.Get(), live);
    EXPECT_EQ(live->GetText("play"), "Play");
    EXPECT_EQ(h.rt().ActiveSceneName(), "Again");
    h.Restart();
    EXPECT_EQ(h.prefs().GetString("Language"), "ja") << "saved";
}

// The Turkish file lacks "back" on purpose: if the new texts were merged into the old table, the
// English "Back" would still be found.
TEST(LanguageManager, ASuccessfulLaterReadReplacesTheWholeTableAndOpensTheStartPage) {
    LanguageGame game;
    game.Language("en", R"({"play": "Play", "back": "Back"})");
    game.Language("tr", R"({"play": "Oyna"})");
    Harness h(game.options());
    h.prefs().SetString("Language", "en");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(3);
    // Moves away from the start page, so its return below is the work of the second read.
    h.LoadText(SceneJson("[]"), "LevelSelect");
    h.prefs().SetString("Language", "tr");
    LanguageManager::Instance->LoadLanguage();
    h.Frames(3);
    EXPECT_EQ(h.rt().ActiveSceneName(), "StartPage");
    EXPECT_EQ(LanguageManager::Instance->CurrentLanguage(), "tr");
    EXPECT_EQ(LanguageManager::Instance->GetText("play"), "Oyna");
    EXPECT_EQ(LanguageManager::Instance->GetText("back"), "#back#") << "nothing is kept from the old table";
}

}  // namespace
