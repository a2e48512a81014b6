// The dialogue box: typing on real time while the game stands still, the one button, the
// sounds and the face, and the one end action.
#include <gtest/gtest.h>

#include "DialogueScenes.h"

using fakeout::DialogueData;
using fakeout::test::Harness;
using namespace fakeout::test::dialogue;
using namespace fakeout::test::scenes;

namespace {

// Boot, then a level made of the given objects under the given scene name, started.
void Open(Harness& h, std::initializer_list<std::string> objects, const std::string& name = "Meadow") {
    // An ASSERT that fails in a helper only returns from that helper. This wrapper stops Open when
    // Boot fails, and each test wraps Open the same way, so it does not go on without a manager.
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    h.LoadText(Level(objects), name);
    // These frames let the objects start. Dialogues translate their lines and hide their listed
    // objects then, so a test that wants literal text must set the lines after Open.
    h.Frames(2);
    ASSERT_NE(Manager(h), nullptr);
}

TEST(DialogueBox, TypesOneUnitEvery30msOfRealTimeWhileTheGameStandsStill) {
    Harness h;
    h.SetFrameTime(0.01);
    ASSERT_NO_FATAL_FAILURE(Open(h, {Data("Talk", "[]", R"("idleState": "Sly")")}));
    Box box(h);
    Character hero(h);
    hero.Hold(1);
    // The character is already being driven for 0.2 s when the dialogue opens, so an unchanged x
    // later means it was stopped, not that it had never set off.
    h.Frames(20);
    DialogueData* talk = DataOf(h, "Talk");
    // Written straight to the component after its start, so "Hello" is shown as it stands and is
    // not looked up as a language key.
    talk->lines = {"Hello"};
    const double gameClock = h.rt().time().time;
    const float x = hero.position().x;

    box.manager()->StartDialogue(*talk);
    EXPECT_EQ(h.rt().timeScale(), 0.0f);
    EXPECT_FALSE(hero.driver()->enabled());
    EXPECT_TRUE(box.shown());
    EXPECT_EQ(box.label(), "H") << "the first unit shows at once";
    const std::vector<std::string> typed = {"H", "He", "Hel", "Hell", "Hello"};
    // With 0.01 s frames a unit is due every third frame. For i = 1 the label is still "H" after
    // 0.02 s and becomes "He" at 0.03 s.
    for (size_t i = 1; i < typed.size(); ++i) {
        h.Frames(2);
        EXPECT_EQ(box.label(), typed[i - 1]) << "not before 0.03 s";
        h.Frames(1);
        EXPECT_EQ(box.label(), typed[i]);
    }
    EXPECT_TRUE(box.manager()->Typing());
    EXPECT_EQ(box.face(), "SpeakNormal");
    // The last unit is followed by one more full wait, so five units keep Typing() true for 5 x
    // 0.03 = 0.15 s, and only then does the face turn to the idle state.
    h.Frames(3);
    EXPECT_FALSE(box.manager()->Typing()) << "complete one wait after the last unit";
    EXPECT_EQ(box.face(), "Sly");
    EXPECT_EQ(box.steps(), 5);

    h.Frames(100);
    EXPECT_TRUE(box.shown()) << "no line advances by itself";
    EXPECT_EQ(box.label(), "Hello");
    // Depends on the face's Animator having updateMode "UnscaledTime" in the canvas. At time scale
    // 0 an animator on game time would stay where it was.
    EXPECT_GT(box.manager()->faceAnimation->normalizedTime(), 0.3f) << "the face runs on real time";
    EXPECT_EQ(h.rt().time().time, gameClock) << "the game clock stood still";
    EXPECT_FLOAT_EQ(hero.position().x, x) << "the character stood still although the arrow is held";
}

TEST(DialogueBox, OneButtonCompletesTheLineThenMovesOnThenCloses) {
    Harness h;
    h.SetFrameTime(0.01);
    ASSERT_NO_FATAL_FAILURE(Open(
        h, {Marker("Doomed"),
            Data("Talk", "[]",
                 R"("idleState": "Thoughtful", "deleteObjects": true, "deleteObjectsList": ["#Doomed"])")}));
    Box box(h);
    DialogueData* talk = DataOf(h, "Talk");
    talk->lines = {"abcdef", "xy"};
    box.manager()->StartDialogue(*talk);
    // 0.03 s adds one unit to the "a" shown at the start, so the click below lands in the middle
    // of the line.
    h.Frames(3);
    ASSERT_EQ(box.label(), "ab");

    box.Click();
    EXPECT_EQ(box.label(), "abcdef") << "the whole line at once";
    EXPECT_FALSE(box.manager()->Typing());
    // The four skipped units would have needed 0.12 s. Waiting 0.3 s shows that the click really
    // ended the typing and that no late step adds a sound or changes the label.
    h.Frames(30);
    EXPECT_EQ(box.face(), "Thoughtful");
    EXPECT_EQ(box.steps(), 2) << "the skipped units make no sound";
    EXPECT_EQ(box.sounding(kNormalClip), 2);
    EXPECT_EQ(box.label(), "abcdef") << "the line stays on the box";
    EXPECT_EQ(box.manager()->LineIndex(), 0);

    box.Click();
    EXPECT_EQ(box.label(), "x");
    EXPECT_EQ(box.manager()->LineIndex(), 1);
    // "x" came with the click, "y" comes after three frames, and the closing wait takes three
    // more. The next click therefore finds a complete line and closes the box instead of
    // completing the text.
    h.Frames(6);
    EXPECT_FALSE(box.manager()->Typing());
    EXPECT_EQ(box.label(), "xy");
    ASSERT_NE(h.Find("Doomed"), nullptr) << "the end action waits for the last click";

    box.Click();
    EXPECT_FALSE(box.shown());
    EXPECT_FALSE(box.manager()->IsOpen());
    EXPECT_EQ(h.rt().timeScale(), 1.0f);
    EXPECT_TRUE(Character(h).driver()->enabled());
    h.Frames(1);
    EXPECT_EQ(h.Find("Doomed"), nullptr);
    EXPECT_EQ(box.manager()->currentDialogueData.Get(), talk) << "kept after the box closed";

    box.Click();  // a stray click on the closed box
    h.Frames(1);
    EXPECT_FALSE(box.shown());
}

// One row of end flags, given as a JSON fragment that is put into the dialogue's component. The
// two bool fields describe the scene one frame after the dialogue closes, before a requested load
// has replaced it.
struct EndCase {
    const char* flags;
    const char* loads;  // scene loaded through the loader, or nullptr
    // With "actveObjects" set, "Shown" is hidden at scene start and comes back only if that action
    // runs. Without the flag it is never hidden, so the restart-only row expects true and the row
    // with all four flags expects false.
    bool shownVisible;
    bool doomedGone;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << "{" << c.flags << "}";
}

class DialogueEndAction : public ::testing::TestWithParam<EndCase> {};

// The rows fix the order restartLevel, loadPlusLevel, actveObjects, deleteObjects. With the last
// two both set, "Shown" appears and "Doomed" stays.
TEST_P(DialogueEndAction, OnlyTheFirstSetFlagActs) {
    const EndCase& c = GetParam();
    Harness h;
    // Named after a real level, so that the reload and the "Plus" load find scene files.
    ASSERT_NO_FATAL_FAILURE(Open(
        h,
        {Marker("Shown"), Marker("Doomed"), Marker("InlineOnly"),
         Data(
             "Talk", "[]",
             std::string(c.flags) + R"(, "actveObjectsList": ["#Shown"], "deleteObjectsList": ["#Doomed"])")},
        "L5"));
    // Without lines the dialogue closes in the same call and its end action runs.
    Manager(h)->StartDialogue(*DataOf(h, "Talk"));
    EXPECT_FALSE(Box(h).shown());
    EXPECT_EQ(h.rt().timeScale(), 1.0f);
    h.Frames(1);
    EXPECT_EQ(h.Find("Shown") != nullptr, c.shownVisible);
    EXPECT_EQ(h.Find("Doomed") == nullptr, c.doomedGone);
    // The inline level is itself named "L5", so after a restart the scene name alone would prove
    // nothing. "InlineOnly" is not in the real scene file, and its absence shows that the load
    // took place.
    if (c.loads) {
        EXPECT_TRUE(
            RunUntil(h, 3, [&] { return h.rt().ActiveSceneName() == c.loads && !h.Find("InlineOnly"); }));
    } else {
        // Leaves time for a wrongly requested load to finish, which would take "InlineOnly" away.
        h.Seconds(1.5);
        EXPECT_NE(h.Find("InlineOnly"), nullptr) << "no scene load";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogueEndAction,
    ::testing::Values(
        EndCase{R"("restartLevel": true, "loadPlusLevel": true, "actveObjects": true, "deleteObjects": true)",
                "L5", false, false},
        EndCase{R"("restartLevel": true)", "L5", true, false},
        EndCase{R"("loadPlusLevel": true, "actveObjects": true)", "L5Plus", false, false},
        EndCase{R"("actveObjects": true, "deleteObjects": true)", nullptr, true, false},
        EndCase{R"("deleteObjects": true)", nullptr, true, true},
        EndCase{R"("restartLevel": false)", nullptr, true, false}));

struct SoundCase {
    const char* type;
    int soundOn;
    int normal;  // sources sounding the normal clip after the line
    int angry;
    const char* speaking;
    const char* idle;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.type << (c.soundOn ? ", sound on" : ", sound off");
}

class DialogueSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(DialogueSounds, EveryUnitSoundsByTheTypeAndTheTimingNeverChanges) {
    const SoundCase& c = GetParam();
    Harness h;
    h.SetFrameTime(0.01);
    ASSERT_NO_FATAL_FAILURE(Open(
        h, {Data("Talk", "[]",
                 std::string(R"("dialogueType": ")") + c.type + R"(", "idleState": ")" + c.idle + "\"")}));
    // Set once the services are already running, so the rows pass only if the setting is read
    // after boot and not just once at their start.
    h.prefs().SetInt("SoundOn", c.soundOn);
    Box box(h);
    DialogueData* talk = DataOf(h, "Talk");
    talk->lines = {"Grr!"};
    box.manager()->StartDialogue(*talk);
    // The label changes within the StartDialogue call, but the animator needs a frame to enter the
    // speaking state. This frame counts towards the typing time: 1 + 10 frames are 0.11 s, and the
    // twelfth completes the line.
    h.Frames(1);
    EXPECT_EQ(box.face(), c.speaking);
    h.Frames(10);
    EXPECT_TRUE(box.manager()->Typing());
    h.Frames(1);
    EXPECT_FALSE(box.manager()->Typing()) << "4 units take 4 x 0.03 s";
    EXPECT_EQ(box.face(), c.idle);
    // steps() counts log lines and not playing sources, so it is 4 even with the sound off and for
    // the angry type, whose line also reads "normalSound". Which clip is heard is checked by the
    // two counts below.
    EXPECT_EQ(box.steps(), 4) << "the same log line for both types";
    EXPECT_EQ(box.sounding(kNormalClip), c.normal);
    EXPECT_EQ(box.sounding(kAngryClip), c.angry);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogueSounds,
                         ::testing::Values(SoundCase{"Normal", 1, 4, 0, "SpeakNormal", "IdleNormal"},
                                           SoundCase{"Angry", 1, 0, 4, "SpeakAngry", "LaughterAngry"},
                                           SoundCase{"Angry", 0, 0, 0, "SpeakAngry", "IdleAngry"},
                                           SoundCase{"Normal", 0, 0, 0, "SpeakNormal", "LaughterNormal"}));

// A line and the labels expected while it is typed. A step that ends inside a surrogate pair shows
// the text up to the last whole code point: "a", U+1F600, "b" is four units and gives "a", "a"
// again, then "a" with the emoji, then the whole line.
struct Utf8Case {
    const char* line;
    std::vector<std::string> shown;  // the label at each typed step
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.line));
}

class DialogueUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(DialogueUtf8, ThePrefixIsCutOnlyBetweenCodePoints) {
    const Utf8Case& c = GetParam();
    Harness h;
    h.SetFrameTime(0.03);  // one step a frame
    ASSERT_NO_FATAL_FAILURE(Open(h, {Data("Talk")}));
    Box box(h);
    DialogueData* talk = DataOf(h, "Talk");
    talk->lines = {c.line};
    box.manager()->StartDialogue(*talk);
    // The first unit is typed inside StartDialogue, so its label is taken before any frame runs.
    std::vector<std::string> seen = {box.label()};
    // The limit ends the loop if typing never stops; the longest row has four steps. The frame
    // that ends the typing adds no unit, so the loop breaks before recording the full label a
    // second time.
    for (int i = 0; i < 20; ++i) {
        h.Frames(1);
        if (!box.manager()->Typing()) break;
        seen.push_back(box.label());
    }
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(box.steps(), static_cast<int>(c.shown.size())) << "one step per UTF-16 unit";
    EXPECT_EQ(box.label(), c.line);
}

// U+1F600 is F0 9F 98 80 (two UTF-16 units); é is C3 A9, € E2 82 AC, 日 E6 97 A5.
INSTANTIATE_TEST_SUITE_P(Table, DialogueUtf8,
                         ::testing::Values(Utf8Case{"a\xF0\x9F\x98\x80"
                                                    "b",
                                                    {"a", "a", "a\xF0\x9F\x98\x80",
                                                     "a\xF0\x9F\x98\x80"
                                                     "b"}},
                                           Utf8Case{"\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5",
                                                    {"\xC3\xA9", "\xC3\xA9\xE2\x82\xAC",
                                                     "\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5"}},
                                           Utf8Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                                                    {"", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80",
                                                     "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"}},
                                           // Broken text goes byte by byte, shown as it is.
                                           Utf8Case{"a\xFF"
                                                    "b",
                                                    {"a", "a\xFF",
                                                     "a\xFF"
                                                     "b"}},
                                           Utf8Case{"a\xF0\x9F", {"a", "a\xF0", "a\xF0\x9F"}}));

TEST(DialogueBox, ADialogueWithoutLinesClosesInTheCallThatOpensIt) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(
        Open(h, {Marker("Doomed"),
                 Data("Talk", "[]", R"("deleteObjects": true, "deleteObjectsList": ["#Doomed"])")}));
    Box box(h);
    Character hero(h);
    // The dialogue has no lines, so opening, closing and giving back time and control all happen
    // in this call. The checks below run before any frame; only the deletion is looked for a frame
    // later.
    box.manager()->StartDialogue(*DataOf(h, "Talk"));
    EXPECT_FALSE(box.shown());
    EXPECT_EQ(h.rt().timeScale(), 1.0f);
    EXPECT_TRUE(hero.driver()->enabled());
    h.Frames(1);
    EXPECT_EQ(h.Find("Doomed"), nullptr);
}

TEST(DialogueBox, AnEmptyLineIsCompleteAtOnceAndSilent) {
    Harness h;
    h.SetFrameTime(0.01);
    ASSERT_NO_FATAL_FAILURE(Open(h, {Data("Talk", "[]", R"("idleState": "Sly")")}));
    Box box(h);
    DialogueData* talk = DataOf(h, "Talk");
    talk->lines = {"", "b"};
    box.manager()->StartDialogue(*talk);
    EXPECT_EQ(box.label(), "");
    // An empty line has no unit to wait for, so the single click below moves straight to "b"
    // instead of being spent on completing the line.
    EXPECT_FALSE(box.manager()->Typing());
    h.Frames(5);
    EXPECT_EQ(box.face(), "Sly");
    EXPECT_EQ(box.steps(), 0);
    box.Click();
    EXPECT_EQ(box.label(), "b");
}

TEST(DialogueBox, StartingAnotherDialogueReplacesTheOpenOneAndItsEndAction) {
    Harness h;
    h.SetFrameTime(0.01);
    ASSERT_NO_FATAL_FAILURE(Open(
        h,
        {Marker("Doomed"), Data("First", "[]", R"("deleteObjects": true, "deleteObjectsList": ["#Doomed"])"),
         Data("Second")}));
    Box box(h);
    DialogueData* first = DataOf(h, "First");
    DialogueData* second = DataOf(h, "Second");
    first->lines = {"a long first line", "and more"};
    second->lines = {"hi"};
    box.manager()->StartDialogue(*first);
    // 0.09 s adds three units to the first one, and the space counts as a unit: "a", " ", "l",
    // "o".
    h.Frames(9);
    ASSERT_EQ(box.label(), "a lo");

    box.manager()->StartDialogue(*second);
    EXPECT_EQ(box.label(), "h");
    EXPECT_EQ(box.manager()->LineIndex(), 0);
    // Long enough for ten more units of the first line, so typing left over from it would show in
    // the label or the step count.
    h.Frames(30);
    EXPECT_EQ(box.label(), "hi") << "the first dialogue's typing stopped";
    // Four units of the first dialogue were typed before it was replaced, then the two of "hi".
    EXPECT_EQ(box.steps(), 4 + 2);
    // "hi" is complete and is the only line, so one click closes the box. This is where an end
    // action left over from the first dialogue would delete "Doomed".
    box.Click();
    EXPECT_FALSE(box.shown());
    h.Frames(2);
    EXPECT_NE(h.Find("Doomed"), nullptr) << "the replaced dialogue's end action never runs";
    EXPECT_EQ(box.manager()->currentDialogueData.Get(), second);
}

}  // namespace
