// The shipped language files: all readable, all with the keys of English, every character
// drawable by the game's fonts, and every key the scenes ask for present.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Json.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Scripts/Localization/LocalizedText.h"
#include "Game/Scripts/Localization/LocalizedTextUI.h"
#include "Support/Harness.h"

using fakeout::test::GameDir;
using fakeout::test::Harness;

namespace fs = std::filesystem;

namespace {

// Each code names a file in Data/Languages. A new language is checked only once its code is added
// here.
const std::vector<std::string> kCodes = {"en", "tr", "de", "fr", "es", "pt", "ru", "zh", "ja", "ar"};

fs::path DataDir() {
    return fs::path(GameDir()) / "Data";
}

using Table = std::map<std::string, std::string>;

// A failure is recorded and the table returned as it stands, because the fatal ASSERT macros
// cannot be used in a function that returns a value. After a failed read the table is empty, so
// the key comparison then also reports each English key as missing.
Table ReadLanguage(const std::string& code) {
    const fs::path file = DataDir() / "Languages" / (code + ".json");
    std::string text, error;
    Table table;
    if (!engine::ReadTextFile(file.string(), text, error)) {
        ADD_FAILURE() << error;
        return table;
    }
    if (!engine::ParseFlatStringMap(text, table, error)) ADD_FAILURE() << file << ": " << error;
    return table;
}

// The set keeps the keys sorted, which set_difference needs for both of its inputs.
std::set<std::string> Keys(const Table& table) {
    std::set<std::string> keys;
    for (const auto& [key, text] : table) keys.insert(key);
    return keys;
}

// Code points of UTF-8 text; false at the first malformed, overlong or surrogate sequence.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and fail the
        // comparisons below.
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t cp;
        // The high bits of the lead byte tell how many bytes follow, and its low bits start the
        // code point. For C3 BC the lead gives 1 extra byte and the value 3; the next byte makes
        // it (3 << 6) | 0x3C, which is 0xFC.
        if (lead < 0x80) {
            extra = 0;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // Reached by a continuation byte with no lead, such as 0x80, and by bytes that can
            // start no sequence, such as 0xFF.
            return false;
        }
        // The sum is the index of the last byte needed. For E2 98 it is 0 + 2 while the size is 2,
        // so the text is refused before a read past its end.
        if (i + static_cast<size_t>(extra) >= text.size()) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Indexed by the number of extra bytes: the smallest code point that needs that length. C0
        // AF decodes to 0x2F, below the 0x80 for two bytes, so it is refused as overlong.
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

TEST(LanguageFiles, Utf8DecoderReadsEveryLengthAndRefusesBrokenText) {
    std::vector<char32_t> cps;
    ASSERT_TRUE(DecodeUtf8("a\xC3\xBC\xE2\x98\x85\xF0\x9F\x98\x80", cps));  // a ü ★ 😀
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0xFC, 0x2605, 0x1F600}));
    // In order: a lead byte alone, three bytes cut to two, an overlong slash, the surrogate
    // U+D800, a byte that is never valid, and a continuation byte without a lead.
    for (const std::string bad : {"\xC3", "\xE2\x98", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "\x80"}) {
        std::vector<char32_t> ignored;
        EXPECT_FALSE(DecodeUtf8(bad, ignored)) << "a broken sequence of " << bad.size() << " bytes";
    }
}

TEST(LanguageFiles, EveryLanguageHasExactlyTheKeysOfEnglishAndNoEmptyText) {
    // English is also in the list of codes. Compared with itself it has no differences, so that
    // round only looks for empty texts.
    const std::set<std::string> english = Keys(ReadLanguage("en"));
    ASSERT_FALSE(english.empty());
    EXPECT_TRUE(english.count("loading")) << "the loading screen asks for it";
    for (const auto& code : kCodes) {
        const Table table = ReadLanguage(code);
        const std::set<std::string> keys = Keys(table);
        std::vector<std::string> missing, extra;
        // The difference is taken in both directions, since one direction alone would miss either
        // absent or surplus keys.
        std::set_difference(english.begin(), english.end(), keys.begin(), keys.end(),
                            std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), english.begin(), english.end(),
                            std::back_inserter(extra));
        for (const auto& k : missing) ADD_FAILURE() << code << ".json lacks \"" << k << "\"";
        for (const auto& k : extra) ADD_FAILURE() << code << ".json has \"" << k << "\", which en.json lacks";
        for (const auto& [key, text] : table)
            EXPECT_FALSE(text.empty()) << code << ".json: \"" << key << "\" is empty";
    }
}

TEST(LanguageFiles, TheKeyListForSceneAuthorsMatchesEnglish) {
    std::ifstream in(DataDir() / "Languages" / "README.md");
    ASSERT_TRUE(in) << "Languages/README.md";
    std::stringstream all;
    all << in.rdbuf();
    // Must be a named string that outlives the loop, because the regex iterator and its matches
    // point into it.
    const std::string readme = all.str();
    std::set<std::string> listed;
    // Matches a table row whose first cell is a key in backticks and captures the key. The row
    // must follow a line break, and header or divider rows have no backticks there, so they are
    // passed over.
    const std::regex row(R"(\n\| `([A-Za-z0-9_]+)` \|)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row); it != std::sregex_iterator();
         ++it)
        listed.insert((*it)[1]);
    EXPECT_EQ(listed, Keys(ReadLanguage("en")));
}

// Holds the font library and the open fonts for the length of one test. A font that fails to open
// is reported and skipped, and ok() then stays false so that the test stops before checking
// characters against an incomplete set.
class Fonts {
public:
    Fonts() {
        ok_ = TTF_Init() == 0;
        for (const char* file : {"Fonts/DejaVuSans.ttf", "Fonts/wqy-microhei.ttc"}) {
            TTF_Font* font = TTF_OpenFont((DataDir() / file).string().c_str(), 16);
            if (!font) {
                ADD_FAILURE() << "cannot open " << file << ": " << TTF_GetError();
                ok_ = false;
                continue;
            }
            fonts_.push_back(font);
        }
    }
    ~Fonts() {
        // The fonts have to be closed while the library is still running, so TTF_Quit comes last.
        for (TTF_Font* f : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }
    // A copy would hold the same font pointers, and both destructors would close them.
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    bool ok() const { return ok_; }
    bool Provides(char32_t cp) const {
        return std::any_of(fonts_.begin(), fonts_.end(), [cp](TTF_Font* f) { return Has(f, cp); });
    }
    // A label is drawn in one face: DejaVu, or the CJK face when DejaVu lacks a character.
    bool OneFaceProvidesAll(const std::vector<char32_t>& cps) const {
        // The order of the two searches matters: one font must have all the characters. Asking for
        // each character whether some font has it would be the weaker check that Provides makes.
        return std::any_of(fonts_.begin(), fonts_.end(), [&](TTF_Font* f) {
            return std::all_of(cps.begin(), cps.end(), [f](char32_t cp) { return Has(f, cp); });
        });
    }

private:
    static bool Has(TTF_Font* f, char32_t cp) {
        // The 32-bit call takes a whole code point; the older 16-bit one cannot express characters
        // above U+FFFF.
        return TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
    }
    bool ok_ = false;
    std::vector<TTF_Font*> fonts_;
};

TEST(LanguageFiles, TheFontsDrawEveryCharacterOfEveryLanguage) {
    Fonts fonts;
    ASSERT_TRUE(fonts.ok());
    for (const auto& code : kCodes) {
        for (const auto& [key, text] : ReadLanguage(code)) {
            std::vector<char32_t> cps;
            // Stops the test at malformed text, because the code points gathered up to then are
            // only part of the label.
            ASSERT_TRUE(DecodeUtf8(text, cps)) << code << ".json: \"" << key << "\" is not UTF-8";
            for (char32_t cp : cps)
                EXPECT_TRUE(fonts.Provides(cp))
                    << code << ".json: \"" << key << "\" uses U+" << std::hex << std::uppercase
                    << static_cast<uint32_t>(cp) << ", which neither font has";
            // A text with one character found only in the first font and another only in the
            // second passes each check above but fails here.
            EXPECT_TRUE(fonts.OneFaceProvidesAll(cps))
                << code << ".json: \"" << key << "\" mixes characters that no single font has";
        }
    }
}

// The key authored on a localized label: its UI text first, as the localizer reads it.
const std::string* AuthoredKey(const engine::GameObject& o) {
    // An object with LocalizedTextUI gives its Text, or its TextMesh if it has no Text; one with
    // only LocalizedText gives its TextMesh. The result points into the component, so it is valid
    // only while that object lives.
    const bool ui = o.GetComponent<fakeout::LocalizedTextUI>() != nullptr;
    if (ui)
        if (auto* t = o.GetComponent<engine::Text>()) return &t->text;
    if (ui || o.GetComponent<fakeout::LocalizedText>())
        if (auto* t = o.GetComponent<engine::TextMesh>()) return &t->text;
    return nullptr;
}

TEST(LanguageFiles, EveryKeyTheScenesAskForIsInEnglish) {
    const std::set<std::string> english = Keys(ReadLanguage("en"));
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(GameDir()) / "Scenes"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            scenes.push_back(entry.path().stem().string());
    // Directory order is not fixed, so sorting keeps the failures in the same order on every
    // machine.
    std::sort(scenes.begin(), scenes.end());
    for (const auto& scene : scenes) {
        // Each scene gets a new harness, so objects and settings left by one scene cannot affect
        // the next.
        Harness h;
        // Loaded and awake, but not started: the labels still hold their authored keys.
        if (!h.rt().LoadScene(scene)) continue;  // the scene tests report scenes that do not load
        h.Frames(1);
        h.rt().ForEachObject([&](engine::GameObject& o) {
            // Objects without a localized label give null and are skipped; the others must hold a
            // key that English has.
            if (const std::string* key = AuthoredKey(o); key && !english.count(*key))
                ADD_FAILURE() << "scene \"" << scene << "\", object \"" << o.Path() << "\": key \"" << *key
                              << "\" is not in Languages/en.json";
        });
    }
}

}  // namespace
