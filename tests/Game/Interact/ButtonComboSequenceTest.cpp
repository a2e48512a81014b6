/*
 * Loads small scenes from JSON text, moves crates on and off floor buttons and checks the puzzle
 * through its step count, its sign's sprite, its log lines and the two objects it switches. Make
 * loads the scene and returns a Rig, whose Hold and Lift only set a crate's position, so a test
 * runs a frame before it reads the result. With a frame time of 0.02 s, frame counts can be read
 * as times: 30 frames are 0.6 s. Make empties the log after start-up, so line counts cover only
 * what the test did.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/ButtonComboSequence.h"
#include "Interact/ButtonController.h"

using fakeout::ButtonComboSequence;
using fakeout::ButtonController;
using fakeout::test::Harness;
using fakeout::test::SceneJson;
using namespace fakeout::test::scenes;

namespace {

// Floor button `n` sits at x = 4n; crate `n` is parked far below it.
std::string Button(int n) {
    const std::string id = "b" + std::to_string(n);
    return R"({"name": "B)" + std::to_string(n) + R"(", "id": ")" + id + R"(", "position": [)" +
           Num(4.0f * n) + R"(, 0], "components": [
        {"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true},
        {"type": "Animator", "controller": "Animations/FloorButton.json"},
        {"type": "ButtonController"}]})";
}

std::string Crate(int n) {
    return R"({"name": "Crate)" + std::to_string(n) + R"(", "tag": "Box", "position": [)" + Num(4.0f * n) +
           R"(, -50], "components": [{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true},
              {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
}

// The puzzle over buttons listed as "#b1", ...; a wall (switched on and off itself) and a
// passage (switched through its animator's "Active").
std::string Puzzle(const std::string& list) {
    return R"({"name": "Puzzle", "position": [0, 3], "components": [
        {"type": "SpriteRenderer", "sprite": "shape:rounded"},
        {"type": "ButtonComboSequence", "comboSequence": [)" +
           list + R"(], "emptySprite": "shape:rounded", "correctStepSprite": "shape:circle",
         "wrongStepSprite": "shape:triangle", "activeObject": "#wall", "deactiveObject": "#passage"}]},
      {"name": "Wall", "id": "wall", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"}]},
      {"name": "Passage", "id": "passage", "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "Animator", "controller": "Animations/Object.json"}]})";
}

// Build it only after the scene is loaded, because the wall is looked up while the Rig is being
// constructed.
struct Rig {
    Harness& h;
    engine::GameObject* wall = h.Find("Wall");  // kept: lookups by name see only active objects
    ButtonComboSequence* puzzle() { return h.Get<ButtonComboSequence>("Puzzle"); }
    engine::SpriteRenderer* sign() { return h.Find("Puzzle")->GetComponent<engine::SpriteRenderer>(); }
    std::string shown() { return sign()->sprite.source; }
    bool wallOn() { return wall->activeSelf(); }
    bool passageOn() { return h.Find("Passage")->GetComponent<engine::Animator>()->GetBool("Active"); }
    // Puts crate n on its button, or takes it away; the trigger notices in the next step.
    void Hold(int n) { Crate(n, 0); }
    void Lift(int n) { Crate(n, -50); }
    // The crate keeps its button's x of 4n. At y = 0 it lies inside the 2 x 1 trigger; button 1
    // covers x from 3 to 5 and button 2 from 7 to 9, so one crate touches one button.
    void Crate(int n, float y) {
        h.Find("Crate" + std::to_string(n))->GetComponent<engine::Rigidbody2D>()->SetPosition({4.0f * n, y});
    }
    // Each move needs its own frame: the first lets the press be judged, the second lets the
    // release be seen before another crate arrives.
    void Tap(int n) {
        Hold(n);
        h.Frames(1);
        Lift(n);
        h.Frames(1);
    }
    // Compares the whole text, so a line that merely contains it is not counted.
    int Lines(const std::string& text) {
        int n = 0;
        for (const auto& e : h.log().Entries())
            if (e.text == text) ++n;
        return n;
    }
};

Rig Make(Harness& h, const std::string& list, int buttons = 3) {
    h.SetFrameTime(0.02);
    std::string objects = Puzzle(list);
    for (int n = 1; n <= buttons; ++n) objects += ", " + Button(n) + ", " + Crate(n);
    h.LoadText(SceneJson("[" + objects + "]"));
    // Start-up has to be over before the log is cleared. This also wipes errors reported while
    // loading, so a test that wants those must load its scene itself.
    h.Frames(2);
    h.log().Clear();
    return Rig{h};
}

TEST(ButtonSequence, StartShowsTheWallAndHidesThePassage) {
    Harness h;
    Rig r = Make(h, R"("#b1", "#b2", "#b3")");
    EXPECT_TRUE(r.wallOn());
    EXPECT_FALSE(r.passageOn());
    EXPECT_TRUE(h.Find("Passage")->activeSelf()) << "an animated object is switched by its bool only";
}

TEST(ButtonSequence, PressedInOrderGivesThreeCorrectSignsAndTheHiddenAction) {
    Harness h;
    Rig r = Make(h, R"("#b1", "#b2", "#b3")");
    for (int n = 1; n <= 2; ++n) {
        r.Hold(n);
        h.Frames(1);
        EXPECT_EQ(r.puzzle()->Step(), n);
        EXPECT_EQ(r.shown(), "shape:circle");
        EXPECT_EQ(r.Lines("Adım " + std::to_string(n) + ": Doğru buton"), 1);
        r.Lift(n);
        // Ten frames pass here, enough for the release to be seen before the next button is
        // pressed.
        h.Seconds(0.2);
    }
    // Two right presses out of three must not switch anything yet.
    EXPECT_TRUE(r.wallOn());
    r.Hold(3);
    h.Frames(1);
    EXPECT_EQ(r.Lines("Adım 3: Doğru buton"), 1);
    EXPECT_EQ(r.Lines("Tüm buton sıralaması doğru!"), 1);
    EXPECT_EQ(r.Lines("Gizli eylem tetiklendi!"), 1);
    EXPECT_FALSE(r.wallOn());
    EXPECT_TRUE(r.passageOn());
    EXPECT_FALSE(r.sign()->enabled()) << "the sign goes away with the solved puzzle";
    // Completing the list sets the step back to 0, so the step alone cannot tell a solved puzzle
    // from an untouched one.
    EXPECT_EQ(r.puzzle()->Step(), 0);
    EXPECT_EQ(r.Lines("Yanlış buton!"), 0);
}

TEST(ButtonSequence, AWrongButtonHeldIsJudgedEveryFrameAndTheSignClearsHalfASecondAfterRelease) {
    Harness h;
    Rig r = Make(h, R"("#b1", "#b2", "#b3")");
    r.Hold(2);
    h.Frames(1);
    EXPECT_EQ(r.shown(), "shape:triangle");
    // One frame has already run, so these 29 make 30 judgements in 0.6 s, longer than the half
    // second after which the sign would clear.
    h.Frames(29);
    EXPECT_EQ(r.Lines("Yanlış buton!"), 30);
    EXPECT_EQ(r.shown(), "shape:triangle") << "held past feedbackDuration, the wrong sign stays";
    EXPECT_EQ(r.puzzle()->Step(), 0);

    r.Lift(2);
    h.Frames(1);  // the release is seen in this frame; the last judgement was in the one before
    // The clock already includes the release frame, so one frame time is taken off to get the
    // moment of the last wrong judgement.
    const double lastWrong = h.rt().time().time - 0.02;
    ASSERT_TRUE(RunUntil(h, 1, [&] { return r.shown() == "shape:rounded"; }));
    // The tolerance is one frame of 0.02 s plus a little for rounding, since the clearing can only
    // be observed at frame ends.
    EXPECT_NEAR(h.rt().time().time - lastWrong, 0.5, 0.021);
    EXPECT_EQ(r.Lines("Yanlış buton!"), 30);
}

TEST(ButtonSequence, AButtonListedTwiceCanNeverCompleteTheSequence) {
    Harness h;
    // The third entry asks for button 1 again, but that button was used up by step 1. The step
    // therefore sticks at 2, and pressing it is neither right nor wrong.
    Rig r = Make(h, R"("#b1", "#b2", "#b1")");
    r.Tap(1);
    r.Tap(2);
    ASSERT_EQ(r.puzzle()->Step(), 2);
    r.Tap(1);
    r.Hold(1);
    h.Seconds(0.5);
    EXPECT_EQ(r.puzzle()->Step(), 2) << "the used button is ignored until the next reset";
    EXPECT_TRUE(r.wallOn());
    EXPECT_EQ(r.Lines("Yanlış buton!"), 0);
    EXPECT_EQ(r.Lines("Gizli eylem tetiklendi!"), 0);
}

TEST(ButtonSequence, ABoxLeftOnTheFirstButtonCountsAgainAfterAReset) {
    Harness h;
    Rig r = Make(h, R"("#b1", "#b2", "#b3")");
    r.Hold(1);
    h.Frames(3);
    EXPECT_EQ(r.Lines("Adım 1: Doğru buton"), 1) << "holding does not count twice";
    // Crate 1 stays on its button. After step 1 the puzzle wants button 2, so button 3 is wrong
    // and the step falls from 1 to 0.
    r.Hold(3);
    h.Frames(1);
    EXPECT_EQ(r.Lines("Yanlış buton!"), 1);
    EXPECT_EQ(r.puzzle()->Step(), 0);
    r.Lift(3);
    h.Frames(1);
    EXPECT_EQ(r.Lines("Adım 1: Doğru buton"), 2) << "the held first button is taken again the next frame";
    EXPECT_EQ(r.puzzle()->Step(), 1);
    // Crate 1 is still in place and has been taken as step 1, so buttons 2 and 3 are all that is
    // left to press.
    r.Tap(2);
    r.Tap(3);
    EXPECT_FALSE(r.wallOn());
}

TEST(ButtonSequence, AfterSuccessAHeldLaterButtonIsJudgedWrongBehindTheHiddenSign) {
    Harness h;
    Rig r = Make(h, R"("#b1", "#b2", "#b3")");
    r.Tap(1);
    r.Tap(2);
    r.Hold(3);
    h.Frames(1);
    ASSERT_FALSE(r.wallOn());
    // Success put the step back to 0, so the puzzle wants button 1 again while crate 3 is still
    // down. That gives one wrong line in this frame.
    h.Frames(1);
    EXPECT_EQ(r.Lines("Yanlış buton!"), 1);
    EXPECT_EQ(r.shown(), "shape:triangle");
    EXPECT_FALSE(r.sign()->enabled()) << "only the log shows it";
    EXPECT_FALSE(r.wallOn()) << "a solved puzzle stays solved";
    EXPECT_TRUE(r.passageOn());
}

TEST(ButtonSequence, AnEmptyListDoesNothing) {
    Harness h;
    Rig r = Make(h, "");
    for (int n = 1; n <= 3; ++n) r.Hold(n);
    // The crates stay down for 25 frames, so a judgement made on any of them would show up in the
    // log.
    h.Seconds(0.5);
    EXPECT_TRUE(r.wallOn());
    EXPECT_FALSE(r.passageOn());
    EXPECT_TRUE(r.sign()->enabled());
    EXPECT_EQ(r.shown(), "shape:rounded");
    EXPECT_TRUE(h.log().Entries().empty());
}

TEST(ButtonSequence, AnEntryWithoutAButtonIsReportedAndNeverTaken) {
    Harness h;
    h.SetFrameTime(0.02);
    // Loaded by hand because Make would clear the error this test looks for.
    h.LoadText(SceneJson("[" + Puzzle(R"("#b1", null)") + ", " + Button(1) + ", " + Crate(1) + "]"));
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("comboSequence[1]", engine::LogLevel::Error));
    Rig r{h};
    r.Tap(1);
    h.Seconds(0.5);
    // Button 1 fills the first entry. The null entry has nothing that could be pressed, so the
    // step waits at 1 and the wall stays.
    EXPECT_EQ(r.puzzle()->Step(), 1);
    EXPECT_TRUE(r.wallOn());
}

}  // namespace
