/*
 * Drives a small input puzzle one frame at a time and checks what it makes of each press and move
 * value. A scene is built from a text list of steps, run for two frames so that it has started,
 * and its log is cleared, so the tests count just the lines their own inputs cause. The results
 * are read from the exact Turkish log lines, the puzzle's sprite and step number, and the two
 * objects it switches. Pointers to those two are taken before the first frame, because the passage
 * goes inactive after that.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/KeyCombination.h"

using fakeout::KeyCombination;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The character on a floor, an input puzzle with the given steps, a wall and a hidden passage.
std::string Level(const std::string& steps) {
    // The steps are pasted in as raw JSON, so the caller supplies the quotes and commas; an empty
    // string gives an empty list. The text holds three sibling objects, without an outer bracket.
    std::string puzzle = R"({"name": "Puzzle", "position": [0, 4], "components": [
        {"type": "SpriteRenderer", "sprite": "shape:rounded"},
        {"type": "KeyCombination", "comboSequence": [)" +
                         steps + R"(], "emptySprite": "shape:rounded", "correctStepSprite": "shape:circle",
         "wrongStepSprite": "shape:triangle", "activeObject": "#wall", "deactiveObject": "#passage"}]},
      {"name": "Wall", "id": "wall"}, {"name": "Passage", "id": "passage"})";
    return Scene({Services(), Floor("Floor", -30, 30), Player(0, 0), puzzle});
}

struct Rig {
    Harness& h;
    Character hero{h};
    // Kept: lookups by name see only active objects.
    engine::GameObject* wall = h.Find("Wall");
    engine::GameObject* passage = h.Find("Passage");
    KeyCombination* puzzle() { return h.Get<KeyCombination>("Puzzle"); }
    std::string shown() { return h.Find("Puzzle")->GetComponent<engine::SpriteRenderer>()->sprite.source; }
    // Works through the kept pointers, because the wall can no longer be looked up by name once it
    // is off.
    bool solved() { return !wall->activeSelf() && passage->activeSelf(); }
    // Compares whole lines, so a reworded message in the puzzle makes the count 0.
    int Lines(const std::string& text) {
        int n = 0;
        for (const auto& e : h.log().Entries())
            if (e.text == text) ++n;
        return n;
    }
    // Press and release get a frame each, so that a following call is a new press and not a held
    // one.
    void Jump() {
        hero.PressJump();
        h.Frames(1);
        hero.ReleaseJump();
        h.Frames(1);
    }
    // The value stays held after the call; later frames keep seeing it until the next one.
    void Move(float axis) {
        hero.Hold(axis);
        h.Frames(1);
    }
};

Rig Make(Harness& h, const std::string& steps) {
    h.LoadText(Level(steps));
    Rig r{h};  // before the first frame, while the passage is still active and can be found
    h.Frames(2);
    h.log().Clear();
    return r;
}

TEST(InputCombination, UpThenRightSolvesItAndHoldingRightCountsOnce) {
    Harness h;
    Rig r = Make(h, R"("Up", "Right")");
    EXPECT_TRUE(r.wall->activeSelf());
    EXPECT_FALSE(r.passage->activeSelf());

    r.Jump();
    EXPECT_EQ(r.Lines("Adım 1: Up doğru"), 1);
    EXPECT_EQ(r.shown(), "shape:circle");
    r.Move(1);
    EXPECT_EQ(r.Lines("Adım 2: Right doğru"), 1);
    EXPECT_EQ(r.Lines("Tüm kombinasyon doğru!"), 1);
    EXPECT_EQ(r.Lines("Gizli eylem tetiklendi!"), 1);
    EXPECT_TRUE(r.solved());
    EXPECT_FALSE(h.Find("Puzzle")->GetComponent<engine::SpriteRenderer>()->enabled());

    // Solving has put the step back to 0, where Up is expected. A held Right judged again would
    // log a wrong step and raise the sum below to 2.
    h.Seconds(0.5);
    EXPECT_EQ(r.puzzle()->Step(), 0);
    EXPECT_EQ(r.Lines("Adım 2: Right doğru") + r.Lines("Yanlış adım!"), 1) << "holding right is no new input";
    EXPECT_TRUE(r.solved());
}

TEST(InputCombination, AWrongInputStartsOverWithoutCountingAsTheFirstStep) {
    Harness h;
    Rig r = Make(h, R"("Up", "Right")");
    r.Jump();
    h.Seconds(0.6);  // landed again
    r.Jump();
    EXPECT_EQ(r.Lines("Yanlış adım!"), 1);
    EXPECT_EQ(r.shown(), "shape:triangle");
    EXPECT_EQ(r.puzzle()->Step(), 0);
    EXPECT_EQ(r.Lines("Adım 1: Up doğru"), 1) << "the wrong jump was not taken as a new first step";
    // Up is expected again, so Right is wrong too. Had the second jump counted as step 1, this
    // move would have solved the puzzle.
    r.Move(1);
    EXPECT_EQ(r.Lines("Yanlış adım!"), 2);
    EXPECT_FALSE(r.solved());
}

// One frame's move value after another, against a puzzle expecting that direction.
struct EdgeCase {
    const char* name;
    float before;
    float now;
    const char* expected;
    bool counts;
};

class InputCombinationEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(InputCombinationEdges, OnlyACrossingOfTheThresholdIsANewMove) {
    const EdgeCase& c = GetParam();
    Harness h;
    const std::string step = std::string("\"") + c.expected + "\"";
    // The same direction twice: a first value that already matches uses up one step and leaves the
    // puzzle unsolved, so a second, false match would still show as step 2.
    Rig r = Make(h, step + ", " + step);
    r.Move(c.before);  // may itself be judged; only the next frame is looked at
    h.log().Clear();
    r.Move(c.now);
    EXPECT_EQ(r.Lines(std::string("Adım 1: ") + c.expected + " doğru") +
                  r.Lines(std::string("Adım 2: ") + c.expected + " doğru"),
              c.counts ? 1 : 0);
    EXPECT_EQ(r.Lines("Yanlış adım!"), 0) << "the other direction's edge never shows here";
}

// The pairs around 0.01 pin a strict comparison: 0.01 itself is no move, 0.011 is one.
INSTANTIATE_TEST_SUITE_P(Moves, InputCombinationEdges,
                         ::testing::Values(EdgeCase{"LeftToRightInOneFrame", -1, 1, "Right", true},
                                           EdgeCase{"RightToLeftInOneFrame", 1, -1, "Left", true},
                                           EdgeCase{"ExactlyTheThresholdIsNoMove", 0, 0.01f, "Right", false},
                                           EdgeCase{"JustPastTheThreshold", 0, 0.011f, "Right", true},
                                           EdgeCase{"ExactlyMinusTheThresholdIsNoMove", 0, -0.01f, "Left",
                                                    false},
                                           EdgeCase{"AlreadyMovingRight", 0.5f, 1, "Right", false},
                                           EdgeCase{"BackToZeroIsNoInput", 1, 0, "Left", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The jump is a new input as well, but with Right expected in the same frame it must not be logged
// as wrong.
TEST(InputCombination, AFrameWithTwoNewInputsCountsTheExpectedOne) {
    Harness h;
    Rig r = Make(h, R"("Right")");
    r.hero.PressJump();
    r.hero.Hold(1);
    h.Frames(1);
    EXPECT_TRUE(r.solved());
    EXPECT_EQ(r.Lines("Yanlış adım!"), 0);
}

// Two jumps give two presses and two releases. Were a release judged, the puzzle would see more
// than the two inputs it expects.
TEST(InputCombination, ReleasingTheJumpIsNoInput) {
    Harness h;
    Rig r = Make(h, R"("Up", "Up")");
    r.Jump();
    r.Jump();
    EXPECT_TRUE(r.solved());
    EXPECT_EQ(r.Lines("Yanlış adım!"), 0);
}

TEST(InputCombination, AnEmptyListDoesNothing) {
    Harness h;
    Rig r = Make(h, "");
    r.Jump();
    r.Move(1);
    r.Move(-1);
    EXPECT_TRUE(r.wall->activeSelf());
    EXPECT_FALSE(r.passage->activeSelf());
    EXPECT_EQ(r.shown(), "shape:rounded");
    EXPECT_EQ(r.Lines("Yanlış adım!"), 0);
}

// This scene has neither the services nor the character, so the puzzle finds no input to read.
TEST(InputCombination, WithoutTheInputStateItSaysSoAndStaysShut) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Puzzle", "components": [{"type": "SpriteRenderer"},
        {"type": "KeyCombination", "comboSequence": [0, 1], "activeObject": "#wall"}]},
        {"name": "Wall", "id": "wall"})"}));
    h.Frames(3);
    EXPECT_TRUE(h.log().Contains("PlayerInputs", engine::LogLevel::Error));
    EXPECT_TRUE(h.Find("Wall")->activeSelf());
}

}  // namespace
