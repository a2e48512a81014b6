/*
 * Each test writes a scene as JSON, loads it into a harness and runs frames, then checks the level
 * list and number label that result. Stored progress lives in the harness's prefs, and the tests
 * put it there before the first frame, because by the end of that frame the list has been built
 * and scrolled. Later frames matter for the number label, which keeps following the stored level
 * name. Row checks go through one helper that copies the built buttons into plain values.
 */
#include <gtest/gtest.h>

#include "Engine/UI/UI.h"
#include "Global/Levels.h"
#include "Support/Harness.h"
#include "UI/LevelButton.h"
#include "UI/LevelCreated.h"
#include "UI/LevelNumber.h"

using fakeout::LevelButton;
using fakeout::LevelCreated;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// The scenes argument is spliced in unchecked, so it must be a complete JSON array such as ["L1",
// "L2"]. The button template is inactive and sits outside Content, so the children of Content are
// just the built rows. References such as #tmpl must match the id fields in the same text.
std::string LevelSelect(const std::string& scenes, float viewHeight = 600) {
    return SceneJson(R"([
      {"name": "LevelList", "tag": "Levels", "components": [{"type": "Levels", "scenes": )" +
                     scenes + R"(}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Template", "id": "tmpl", "active": false, "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [400, 160]},
           {"type": "Image"}, {"type": "Button"}, {"type": "LevelButton"}],
         "children": [
           {"name": "LevelText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
           {"name": "StarText", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
           {"name": "Safety Strip", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "View", "id": "view", "components": [
           {"type": "RectTransform", "sizeDelta": [600, )" +
                     std::to_string(viewHeight) + R"(]},
           {"type": "ScrollRect", "content": "#content", "viewport": "#view"}],
         "children": [{"name": "Content", "id": "content", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]}]}]},
        {"name": "Builder", "components": [{"type": "LevelCreated", "levelButtonTemplate": "#tmpl",
           "contentParent": "#content", "scrollRectTransform": "#view", "scrollRect": "#view"}]},
        {"name": "Number", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "LevelNumber"}]}
      ]}
    ])");
}

struct Row {
    std::string number, stars;
    engine::Color face;
    bool open;
    float y;
    std::string level;
};

// Call this after at least one frame, or there are no rows to read. Child order in Content is
// taken as list order, so rows[i] belongs to entry i. Lookups are not checked for null: a row
// lacking one of its texts or components crashes the test instead of failing it.
std::vector<Row> Rows(Harness& h) {
    std::vector<Row> rows;
    engine::GameObject* content = h.Find("Content");
    for (size_t i = 0; i < content->childCount(); ++i) {
        engine::GameObject* b = content->GetChild(i);
        rows.push_back({b->FindChild("LevelText")->GetComponent<engine::Text>()->text,
                        b->FindChild("StarText")->GetComponent<engine::Text>()->text,
                        b->GetComponent<engine::Image>()->color,
                        b->GetComponent<engine::Button>()->interactable,
                        b->GetComponent<engine::RectTransform>()->anchoredPosition.y,
                        b->GetComponent<LevelButton>()->levelName});
    }
    return rows;
}

TEST(LevelSelection, StarsColoursLocksAndPositionsFollowProgress) {
    Harness h;
    h.prefs().SetInt("L1Stars", 3);
    // Zero stars still counts as finished, because what matters is that the key exists: the second
    // row is expected green and open with an empty star text.
    h.prefs().SetInt("L2Stars", 0);
    h.prefs().SetInt("L5Stars", 1);
    h.LoadText(LevelSelect(R"(["L1", "L2", "L3", "L4", "L5", "L6"])"));
    h.Frames(1);
    auto rows = Rows(h);
    ASSERT_EQ(rows.size(), 6u);
    const engine::Color green = LevelCreated::kFinished, yellow = LevelCreated::kNext,
                        grey = LevelCreated::kLocked;
    // Three levels have stored stars, and the yellow row is the fourth. The first gap, L3, stays
    // grey and locked, so the open level is not simply the first one without stars.
    const std::vector<std::tuple<const char*, const char*, engine::Color, bool>> expected = {
        {"001", "★★★", green, true}, {"002", "", green, true},  {"003", "", grey, false},
        {"004", "", yellow, true},   {"005", "★", green, true}, {"006", "", grey, false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rows[i].number, std::get<0>(expected[i]));
        EXPECT_EQ(rows[i].stars, std::get<1>(expected[i]));
        EXPECT_EQ(rows[i].face, std::get<2>(expected[i]));
        EXPECT_EQ(rows[i].open, std::get<3>(expected[i]));
        // Rows start 30 below the top and are 200 apart, with y falling downwards: the first is at
        // -30 and the sixth at -1030.
        EXPECT_FLOAT_EQ(rows[i].y, -30.0f - 200.0f * static_cast<float>(i));
        EXPECT_EQ(rows[i].level, "L" + std::to_string(i + 1));
    }
    auto* content = h.Find("Content")->GetComponent<engine::RectTransform>();
    // Six rows of 200 plus 60 make 1260. The default view is 600 high, which leaves 660 to scroll,
    // the divisor used in the next check.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 200 * 6 + 60);
    // v = 1 - (200 * (3 - 1) + 30) / (1260 - 600)
    EXPECT_NEAR(h.Find("View")->GetComponent<engine::ScrollRect>()->verticalNormalizedPosition,
                1 - 430.0 / 660.0, 1e-4);
    EXPECT_EQ(h.Find("Builder")->GetComponent<LevelCreated>()->TotalLevels(), 6);
}

TEST(LevelSelection, AFirstRunOpensOnlyTheFirstLevelAndShowsTheTop) {
    Harness h;
    h.LoadText(LevelSelect(R"(["L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"])"));
    h.Frames(1);
    // No progress was stored, so the name read here was written while the scene started.
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L1");
    auto rows = Rows(h);
    EXPECT_EQ(rows[0].face, LevelCreated::kNext);
    EXPECT_TRUE(rows[0].open);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].open);
    // Ten rows give 200 * 10 + 60 = 2060, and the last one sits at -30 - 1800 = -1830.
    EXPECT_FLOAT_EQ(h.Find("Content")->GetComponent<engine::RectTransform>()->sizeDelta.y, 2060);
    EXPECT_FLOAT_EQ(rows[9].y, -30 - 9 * 200);
    EXPECT_FLOAT_EQ(h.Find("View")->GetComponent<engine::ScrollRect>()->verticalNormalizedPosition, 1);
}

TEST(LevelSelection, DamagedStarCountsAndShortListsAreGuarded) {
    Harness h;
    h.prefs().SetInt("L1Stars", -4);
    // This value still fits a 32-bit int, so it reaches the star text as a huge positive count.
    // Without a cap the label would need billions of bytes.
    h.prefs().SetInt("L2Stars", 2000000000);
    h.LoadText(LevelSelect(R"(["L1", "L2"])", 2000));
    h.Frames(1);
    auto rows = Rows(h);
    EXPECT_EQ(rows[0].stars, "");
    // Sizes are in bytes and a star takes several in UTF-8, so the cap is multiplied by the size
    // of one star.
    EXPECT_EQ(rows[1].stars.size(), std::string("★").size() * LevelCreated::kMaxShownStars);
    // Content (460) is shorter than the view (2000): nothing to scroll, the top shows.
    EXPECT_FLOAT_EQ(h.Find("View")->GetComponent<engine::ScrollRect>()->verticalNormalizedPosition, 1);
}

TEST(LevelSelection, TheBuildingEntryHidesTheSafetyStripUpToItself) {
    Harness h;
    h.LoadText(LevelSelect(R"(["L1", "L2", "L3", "Building", "L5", "L6"])"));
    h.Frames(1);
    engine::GameObject* content = h.Find("Content");
    // Building is at index 3, so the strips of rows 0 to 3 are off and those from index 4 on stay
    // visible. The message prints the row number counted from 1.
    for (size_t i = 0; i < content->childCount(); ++i)
        EXPECT_EQ(content->GetChild(i)->FindChild("Safety Strip")->activeSelf(), i >= 4) << i + 1;
}

struct NumberCase {
    const char* current;  // nullptr: missing
    const char* shown;
};

class LevelNumberLabel : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LevelNumberLabel, ShowsThePositionOfTheCurrentLevel) {
    Harness h;
    std::string list = "[";
    // Builds ["L1","L2",...,"L130"], with a comma before each entry but the first. More than 99
    // entries are needed to reach a three-digit position such as L123.
    for (int i = 1; i <= 130; ++i) list += (i > 1 ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    list += "]";
    h.LoadText(LevelSelect(list));
    // Clearing the key first leaves the case's own value as the only one the label can read in the
    // first frame.
    h.prefs().DeleteKey("CurrentLevel");
    if (GetParam().current) h.prefs().SetString("CurrentLevel", GetParam().current);
    h.Frames(1);
    EXPECT_EQ(h.Find("Number")->GetComponent<engine::Text>()->text, GetParam().shown);
}

// The position counts from 1, so 000 is free to mean that the name is not in the list. An empty
// name gives the same result.
INSTANTIATE_TEST_SUITE_P(Table, LevelNumberLabel,
                         ::testing::Values(NumberCase{"L7", "007"}, NumberCase{"L123", "123"},
                                           NumberCase{"Elsewhere", "000"}, NumberCase{"", "000"}));

TEST(LevelSelection, TheNumberFollowsLaterWritesOfTheCurrentLevel) {
    Harness h;
    h.LoadText(LevelSelect(R"(["L1", "L2", "L3", "L4"])"));
    h.prefs().SetString("CurrentLevel", "L2");
    h.Frames(1);
    engine::Text* number = h.Find("Number")->GetComponent<engine::Text>();
    EXPECT_EQ(number->text, "002");
    h.prefs().SetString("CurrentLevel", "L4");
    h.Frames(1);
    EXPECT_EQ(number->text, "004");
    h.prefs().SetInt("SoundOn", 0);  // another key: the number stays
    // The text acts as a marker: a repaint in the next frame would put 004 back over it.
    number->text = "painted over";
    h.Frames(1);
    EXPECT_EQ(number->text, "painted over") << "repainted only when the stored name changes";
    // Losing the key counts as a change too, so the marker gives way to 000.
    h.prefs().DeleteAll();
    h.Frames(1);
    EXPECT_EQ(number->text, "000");
}

// Three is a minimum width, not a limit: 12 gains one zero, while 1000 keeps its four digits.
TEST(LevelSelection, ThreeDigitsPadsButNeverCuts) {
    EXPECT_EQ(fakeout::ThreeDigits(1), "001");
    EXPECT_EQ(fakeout::ThreeDigits(12), "012");
    EXPECT_EQ(fakeout::ThreeDigits(123), "123");
    EXPECT_EQ(fakeout::ThreeDigits(1000), "1000");
    EXPECT_EQ(fakeout::ThreeDigits(0), "000");
}

}  // namespace
