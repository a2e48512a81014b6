// Dialogue triggers: the visit count in the preference store picks the dialogue; dialogues
// translate their lines and hide their hidden objects at start.
#include <gtest/gtest.h>

#include <sstream>

#include "DialogueScenes.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"

using fakeout::DialogueData;
using fakeout::test::Harness;
using namespace fakeout::test::dialogue;
using namespace fakeout::test::scenes;

namespace {

engine::GameObject* AnyObject(Harness& h, const std::string& name) {
    engine::GameObject* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// "A,-,C": the trigger's entries, "-" for an empty one, as a JSON list of references.
std::string Entries(const std::string& list) {
    std::string out;
    std::stringstream in(list);
    for (std::string e; std::getline(in, e, ',');)
        out += (out.empty() ? "" : ", ") + (e == "-" ? std::string("null") : "\"#" + e + "\"");
    return "[" + out + "]";
}

struct VisitCase {
    const char* entries;
    std::vector<std::string> played;  // by visit; "" for none
};

void PrintTo(const VisitCase& c, std::ostream* os) {
    *os << c.entries;
}

class DialogueVisits : public ::testing::TestWithParam<VisitCase> {};

TEST_P(DialogueVisits, TheKthVisitPlaysEntryKAndTheLastEntryAfterThat) {
    const VisitCase& c = GetParam();
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    // Lines left out: each dialogue closes as it opens, and the next visit is a fresh scene load.
    const std::string level =
        Level({Data("A"), Data("B"), Data("C"), Trigger("Talker", 0, 1, 2, 2, Entries(c.entries))});
    for (size_t visit = 1; visit <= c.played.size(); ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        h.LoadText(level, "Meadow");
        h.Frames(3);  // the character stands in the area from the first physics step
        DialogueData* played = Manager(h)->currentDialogueData.Get();
        EXPECT_EQ(played ? played->gameObject()->name() : "", c.played[visit - 1]);
        EXPECT_EQ(h.prefs().GetInt("MeadowTalker_PlayCount", -1), static_cast<int>(visit));
        engine::GameObject* trigger = AnyObject(h, "Talker");
        EXPECT_FALSE(trigger->activeSelf()) << "gone for the rest of the scene";
        EXPECT_FALSE(trigger->GetComponent<engine::SpriteRenderer>()->enabled()) << "invisible in play";
        EXPECT_EQ(h.rt().timeScale(), 1.0f);
    }
    engine::Log quiet;
    quiet.SetEcho(false);
    EXPECT_EQ(engine::Prefs(h.prefsDir(), quiet).GetInt("MeadowTalker_PlayCount", -1),
              static_cast<int>(c.played.size()))
        << "saved at every visit";
}

INSTANTIATE_TEST_SUITE_P(Table, DialogueVisits,
                         ::testing::Values(VisitCase{"A,B,C", {"A", "B", "C", "C", "C"}},
                                           VisitCase{"A", {"A", "A", "A"}}, VisitCase{"A,-", {"A", "", ""}},
                                           VisitCase{"-,B", {"", "B", "B"}}));

TEST(DialogueTrigger, TheGroundSensorAloneStartsNothing) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    // A thin area at the feet, below the body: only the ground sensor reaches into it.
    h.LoadText(Level({Data("A", R"(["hintJump"])"), Trigger("Feet", 0, 0.06f, 0.6f, 0.08f, R"(["#A"])")}),
               "Meadow");
    h.Frames(10);
    engine::GameObject* trigger = h.Find("Feet");
    ASSERT_NE(trigger, nullptr) << "still active";
    auto* sensor = h.Tagged("IsGroundedController")->GetComponent<engine::Collider2D>();
    EXPECT_TRUE(trigger->GetComponent<engine::Collider2D>()->IsTouching(*sensor));
    EXPECT_FALSE(h.prefs().HasKey("MeadowFeet_PlayCount"));
    EXPECT_FALSE(Box(h).shown());
    EXPECT_EQ(h.rt().timeScale(), 1.0f);
}

TEST(DialogueTrigger, HiddenObjectsOfADialogueAreHiddenFromTheStart) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    h.LoadText(Level({Marker("Hidden"), Marker("Kept"),
                      Data("Reveal", "[]", R"("actveObjects": true, "actveObjectsList": ["#Hidden"])"),
                      Data("NoFlag", "[]", R"("actveObjectsList": ["#Kept"])"),
                      Trigger("FarAway", 25, 1, 1, 2, R"(["#Reveal"])")}),
               "Meadow");
    h.Frames(1);
    EXPECT_EQ(h.Find("Hidden"), nullptr) << "whether or not the trigger is ever reached";
    EXPECT_NE(h.Find("Kept"), nullptr) << "only with the flag set";
}

TEST(DialogueTrigger, LinesShowTheirTextOrTheFramedKey) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    h.LoadText(Level({Data("Talk", R"(["dlgL5Greeting", "noSuchKey"])")}), "Meadow");
    h.Frames(1);
    DialogueData* talk = DataOf(h, "Talk");
    EXPECT_EQ(talk->lines,
              (std::vector<std::string>{"Oh! A visitor. Nobody ever gets this far.", "#noSuchKey#"}));
    Box box(h);
    box.manager()->StartDialogue(*talk);
    box.Click();  // complete
    box.Click();  // next line
    box.Click();  // complete
    EXPECT_EQ(box.label(), "#noSuchKey#");
}

TEST(DialogueTrigger, AnExpressionOutsideTheListIsReportedAndPlaysAsIdleNormal) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(Boot(h));
    h.LoadText(Level({Data("Talk", R"(["hintJump"])", R"("idleState": 9, "dialogueType": 1)")}), "Meadow");
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("\"Talk\": idleState 9", engine::LogLevel::Error));
    DialogueData* talk = DataOf(h, "Talk");
    EXPECT_EQ(talk->dialogueType, DialogueData::DialogueType::Angry) << "numbers name members too";
    Box box(h);
    box.manager()->StartDialogue(*talk);
    box.Click();
    h.Frames(2);  // the speaking trigger of the same frame is taken first, one transition a frame
    EXPECT_EQ(box.face(), "IdleNormal");
}

}  // namespace
