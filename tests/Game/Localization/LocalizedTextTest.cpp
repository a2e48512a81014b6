// Labels whose authored text is a key show its translation once they start.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "LanguageGame.h"
#include "Support/Harness.h"

using fakeout::test::FirstScene;
using fakeout::test::Harness;
using fakeout::test::LanguageGame;
using fakeout::test::SceneJson;

namespace {

// Any object by name, inactive ones included.
engine::GameObject* Object(Harness& h, const std::string& name) {
    // The walk goes on to the end, so the check for an earlier match keeps the first object of
    // that name. The result is null when there is none.
    engine::GameObject* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// A missing object or component gives a marker text, so the comparison fails with a readable
// message instead of a null access.
std::string UiText(Harness& h, const std::string& name) {
    engine::GameObject* o = Object(h, name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no label>";
}

// The counterpart for world labels. It is kept apart from UiText because one object can carry both
// kinds, and the tests check each of them.
std::string WorldText(Harness& h, const std::string& name) {
    engine::GameObject* o = Object(h, name);
    auto* t = o ? o->GetComponent<engine::TextMesh>() : nullptr;
    return t ? t->text : "<no label>";
}

// The start page reached through the first scene, with English texts read from its file.
void OpenStartPage(Harness& h) {
    // Stored before the load, so that the manager reads en.json whatever the system language is.
    // The calling test has to write that file first.
    h.prefs().SetString("Language", "en");
    h.LoadText(FirstScene(), "Boot");
    h.Frames(3);
    // A failed ASSERT leaves only this helper. The test that called it goes on, and its own checks
    // fail after it.
    ASSERT_EQ(h.rt().ActiveSceneName(), "StartPage");
}

// "empty" has an empty translation, which has to replace the key on the label rather than count as
// missing.
constexpr const char* kEnglish = R"({"play": "Play", "levels": "Levels", "empty": ""})";

// Each object covers one pairing of label and localizer. LocalizedTextUI takes the Text first and
// turns to the TextMesh when there is no Text, and a text that is not a key is shown between #
// signs.
TEST(LocalizedText, LabelsOfTheStartPageShowTheirTranslations) {
    LanguageGame game;
    game.Language("en", kEnglish);
    game.StartPage(R"([
      {"name": "UiLabel", "components": [{"type": "Text", "text": "play"}, {"type": "LocalizedTextUI"}]},
      {"name": "WorldLabel", "components": [{"type": "TextMesh", "text": "levels"}, {"type": "LocalizedText"}]},
      {"name": "WorldLabelUI", "components": [{"type": "TextMesh", "text": "levels"}, {"type": "LocalizedTextUI"}]},
      {"name": "Both", "components": [{"type": "TextMesh", "text": "levels"}, {"type": "Text", "text": "play"},
                                       {"type": "LocalizedTextUI"}]},
      {"name": "NotAKey", "components": [{"type": "Text", "text": "Press here"}, {"type": "LocalizedTextUI"}]},
      {"name": "Empty", "components": [{"type": "TextMesh", "text": "empty"}, {"type": "LocalizedText"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "play"}, {"type": "LocalizedTextUI"}]}
    ])");
    Harness h(game.options());
    OpenStartPage(h);
    EXPECT_EQ(UiText(h, "UiLabel"), "Play");
    EXPECT_EQ(WorldText(h, "WorldLabel"), "Levels");
    EXPECT_EQ(WorldText(h, "WorldLabelUI"), "Levels") << "a world label when there is no UI label";
    EXPECT_EQ(UiText(h, "Both"), "Play");
    EXPECT_EQ(WorldText(h, "Both"), "levels") << "only the UI label of an object with both";
    EXPECT_EQ(UiText(h, "NotAKey"), "#Press here#");
    EXPECT_EQ(WorldText(h, "Empty"), "");

    // Translated when first enabled, and only once.
    EXPECT_EQ(UiText(h, "Hidden"), "play");
    // An inactive object has not started, so its label still holds the key. Activating it and
    // stepping a frame translates it.
    Object(h, "Hidden")->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(UiText(h, "Hidden"), "Play");
    // If the label were translated again, the lookup would get "Play", which is not a key, and the
    // label would read "#Play#".
    Object(h, "Hidden")->SetActive(false);
    Object(h, "Hidden")->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(UiText(h, "Hidden"), "Play");
}

// No manager is in the scene, so there is nothing to look up in. The labels keep the bare key, not
// the framed "#play#" that a manager without a table would give.
TEST(LocalizedText, WithoutALanguageManagerTheKeyStaysAndIsReported) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "UiLabel", "components": [{"type": "Text", "text": "play"}, {"type": "LocalizedTextUI"}]},
      {"name": "WorldLabel", "components": [{"type": "TextMesh", "text": "levels"}, {"type": "LocalizedText"}]}
    ])"));
    h.Frames(1);
    EXPECT_EQ(UiText(h, "UiLabel"), "play");
    EXPECT_EQ(WorldText(h, "WorldLabel"), "levels");
    EXPECT_TRUE(h.log().Contains("no LanguageManager", engine::LogLevel::Warning));
}

// "Bare" needs a TextMesh and reports its absence as an error. The total of one error then proves
// that "BareUI" added none.
TEST(LocalizedText, AnObjectWithoutALabelIsReportedOrLeftAlone) {
    LanguageGame game;
    game.Language("en", kEnglish);
    game.StartPage(R"([
      {"name": "Bare", "components": [{"type": "LocalizedText"}]},
      {"name": "BareUI", "components": [{"type": "LocalizedTextUI"}]}
    ])");
    Harness h(game.options());
    OpenStartPage(h);
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("\"Bare\" in scene \"StartPage\": the object has no TextMesh",
                                 engine::LogLevel::Error));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1) << "a UI localizer without a label does nothing";
}

}  // namespace
