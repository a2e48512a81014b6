/*
 * Loads a lock linked to a lever, a floor button, digit blocks, a lever and blocks together, or
 * nothing, and checks when it is open. The lock works its state out anew each frame and does not
 * latch, so the tests also check that it closes once the last holder lets go. Rig reads the state
 * and bumps blocks with a small flying body. Make runs no frame after loading, which lets a test
 * watch the lock's first decision.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/ButtonController.h"
#include "Interact/ButtonLock.h"
#include "Interact/CounterArea.h"
#include "Interact/Switch.h"

using fakeout::ButtonLock;
using fakeout::CounterArea;
using fakeout::Switch;
using fakeout::test::Harness;
using fakeout::test::SceneJson;
using namespace fakeout::test::scenes;

namespace {

// The lock's two linked objects: a wall switched itself, a passage through its "Active".
const char* kLinked = R"({"name": "Wall", "id": "wall"},
    {"name": "Passage", "id": "passage", "components": [{"type": "Animator", "controller": "Animations/Object.json"}]})";

// The links "#wall" and "#passage" need kLinked in the same scene. With no inputs the comma is
// left out as well, which keeps the JSON valid.
std::string Lock(const std::string& inputs) {
    return R"({"name": "Lock", "components": [{"type": "ButtonLock", "activeObject": "#wall", "deactiveObject": "#passage")" +
           (inputs.empty() ? "" : ", " + inputs) + "}]}";
}

// Digit block n at x = 3n, far from everything else, started at `counter`.
std::string Block(int n, int counter) {
    // Blocks are 1 wide and 3 apart, so the bumper, 0.5 wide, can rise into one without touching
    // its neighbour.
    const std::string s = std::to_string(n);
    return R"({"name": "Block)" + s + R"(", "id": "block)" + s + R"(", "position": [)" + Num(3.0f * n) +
           R"(, 10], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "CounterArea", "counter": )" +
           std::to_string(counter) + "}]}";
}

// Without gravity it keeps the upward speed Bump gives it until it hits a block.
const char* kBumper = R"({"name": "Bumper", "tag": "Player", "position": [-20, 0], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";

struct Rig {
    Harness& h;
    engine::GameObject* wall = h.Find("Wall");  // kept: lookups by name see only active objects
    ButtonLock* lock() { return h.Get<ButtonLock>("Lock"); }
    // More than a getter: each call also checks that the lock's own answer, the passage and the
    // wall agree. Call it only after a frame in which the lock could set its objects, or it
    // reports a mismatch.
    bool open() {
        const bool passage = h.Find("Passage")->GetComponent<engine::Animator>()->GetBool("Active");
        EXPECT_EQ(lock()->IsOpen(), passage);
        EXPECT_EQ(wall->activeSelf(), !passage) << "the wall and the passage always show the same state";
        return passage;
    }
    CounterArea* block(int n) { return h.Get<CounterArea>("Block" + std::to_string(n)); }
    // Bumps block n from below and runs up to the frame in which it counts; the lock has
    // already decided in that frame.
    void Bump(int n) {
        const int before = block(n)->counter;
        auto* rb = h.Find("Bumper")->GetComponent<engine::Rigidbody2D>();
        // The block's underside is at 9.5 and the bumper's top at 9.25. At speed 4 it covers 0.08
        // a frame, so the hit comes after a few frames, well within the limit of 50.
        rb->SetPosition({3.0f * n, 9.0f});
        rb->SetVelocity({0, 4});
        for (int i = 0; i < 50 && block(n)->counter == before; ++i) h.Frames(1);
        // A failure here leaves only this method; the calling test goes on with its next line.
        ASSERT_NE(block(n)->counter, before) << "block " << n << " was not bumped";
        // Takes the bumper away and stops it at once, so that one call makes one count.
        rb->SetPosition({-20, 0});
        rb->SetVelocity({0, 0});
    }
    // Moves nothing itself, since Bump has already put the bumper away. The two frames let the end
    // of the contact be noticed before the next bump, and let the lock decide again.
    void Park() { h.Frames(2); }
};

Rig Make(Harness& h, const std::string& objects) {
    h.SetFrameTime(0.02);
    h.LoadText(SceneJson("[" + objects + "]"));
    return Rig{h};
}

TEST(CodeLock, ALeverOpensItWhileOnThroughTheInteractPress) {
    Harness h;
    std::string lever = R"({"name": "Lever", "id": "lever", "position": [0.5, 1], "components": [
        {"type": "BoxCollider2D", "size": [1.5, 2], "isTrigger": true},
        {"type": "Animator", "controller": "Animations/Object.json"}, {"type": "Switch"}]})";
    std::string ui = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "InteractButton", "tag": "InteractButton", "components": [{"type": "InteractButton", "button": "#ib"}],
         "children": [{"name": "Interact Face", "id": "ib", "components": [{"type": "RectTransform"}]}]}]})";
    h.SetFrameTime(0.02);
    h.LoadText(Scene({Services(), Floor("Floor", -10, 10), Player(0, 0), lever, ui, kLinked,
                      Lock(R"("_switch": "#lever")")}));
    Rig r{h};
    // The character starts at x = 0, inside the lever's trigger, which spans -0.25 to 1.25. These
    // frames let the contact register, without which the press would have nothing to act on.
    h.Frames(3);
    EXPECT_FALSE(r.open());
    for (bool expected : {true, false}) {
        engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
        h.Frames(1);
        // The action is ended within the same round, so the next round's Started is a new press
        // and toggles the lever back.
        engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
        ASSERT_EQ(h.Get<Switch>("Lever")->active, expected);
        // The lock may have decided before the lever toggled in the previous frame, so it gets one
        // more.
        h.Frames(1);
        EXPECT_EQ(r.open(), expected) << "at the latest in the frame after the toggle";
    }
}

TEST(CodeLock, AFloorButtonKeepsItOpenExactlyWhilePressed) {
    Harness h;
    std::string button = R"({"name": "Button", "id": "button", "components": [
        {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "ButtonController"}]})";
    std::string crate = R"({"name": "Crate", "tag": "Box", "position": [20, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
    Rig r = Make(h, button + ", " + crate + ", " + kLinked + ", " + Lock(R"("button": "#button")"));
    h.Frames(2);
    EXPECT_FALSE(r.open());
    auto* rb = h.Find("Crate")->GetComponent<engine::Rigidbody2D>();
    rb->SetPosition({0, 0});
    // One frame must cover both the press and the lock's answer to it; the release below is held
    // to the same limit.
    h.Frames(1);
    EXPECT_TRUE(r.open());
    h.Seconds(1);
    EXPECT_TRUE(r.open()) << "a box left on the button keeps it open";
    rb->SetPosition({20, 0});
    h.Frames(1);
    EXPECT_FALSE(r.open());
}

TEST(CodeLock, DigitBlocksOpenItInTheFrameTheCodeIsShownAndNineBumpsToZero) {
    Harness h;
    // The blocks start at 2 and 9 and the code is 3, 0. Bumping the first gives 3, 0 only after
    // the second wraps from 9 to 0; another bump on the first makes it 4 and closes the lock.
    Rig r = Make(h, Block(1, 2) + ", " + Block(2, 9) + ", " + kBumper + ", " + kLinked + ", " +
                        Lock(R"("counterAreas": ["#block1", "#block2"], "passwordNumber": [3, 0])"));
    h.Frames(2);
    EXPECT_FALSE(r.open());
    r.Bump(1);
    EXPECT_EQ(r.block(1)->counter, 3);
    EXPECT_FALSE(r.open()) << "the second block is not there yet";
    r.Park();
    r.Bump(2);
    EXPECT_EQ(r.block(2)->counter, 0);
    EXPECT_TRUE(r.open());
    r.Park();
    EXPECT_TRUE(r.open());
    r.Bump(1);
    EXPECT_FALSE(r.open()) << "bumped away from its digit";
}

TEST(CodeLock, BlocksStartingOnTheCodeOpenItInTheFirstFrame) {
    Harness h;
    // Two blocks are compared with the first two digits, 7 and 1; the 5 has no block and plays no
    // part.
    Rig r = Make(h, Block(1, 7) + ", " + Block(2, 1) + ", " + kLinked + ", " +
                        Lock(R"("counterAreas": ["#block1", "#block2"], "passwordNumber": [7, 1, 5])"));
    // Just one frame, since the lock has to read the blocks' starting values without waiting for a
    // bump.
    h.Frames(1);
    EXPECT_TRUE(r.open()) << "extra code digits are ignored";
}

TEST(CodeLock, ALeverAndBlocksTogetherKeepItOpenWhileEitherHolds) {
    Harness h;
    Rig r = Make(h, R"({"name": "Lever", "id": "lever", "components": [{"type": "Switch"}]}, )" +
                        Block(1, 4) + ", " + kBumper + ", " + kLinked + ", " +
                        Lock(R"("_switch": "#lever", "counterAreas": ["#block1"], "passwordNumber": [5])"));
    h.Frames(2);
    EXPECT_FALSE(r.open());
    // Takes the block from 4 to 5, which is the code, while the lever is still off.
    r.Bump(1);
    EXPECT_TRUE(r.open());
    r.Park();
    // Set directly and before the next bump, so the lever already holds the lock when the block
    // moves on from 5 to 6.
    h.Get<Switch>("Lever")->active = true;
    r.Bump(1);
    EXPECT_TRUE(r.open()) << "the lever still holds it";
    r.Park();
    // The block shows 6 by now, so with the lever off nothing holds the lock any more.
    h.Get<Switch>("Lever")->active = false;
    h.Frames(1);
    EXPECT_FALSE(r.open());
}

TEST(CodeLock, WithNothingToOpenItItStaysClosedAndHoldsItsObjects) {
    Harness h;
    Rig r = Make(h, std::string(kLinked) + ", " + Lock(""));
    h.Frames(2);
    EXPECT_FALSE(r.open());
    // Forces both objects into their open look behind the lock's back; the next frame has to undo
    // it.
    r.wall->SetActive(false);
    h.Find("Passage")->GetComponent<engine::Animator>()->SetBool("Active", true);
    h.Frames(1);
    EXPECT_TRUE(r.wall->activeSelf()) << "the lock sets its objects every frame";
    EXPECT_FALSE(r.open());
}

TEST(CodeLock, ADestroyedLeverCountsAsOff) {
    Harness h;
    Rig r =
        Make(h, R"({"name": "Lever", "id": "lever", "components": [{"type": "Switch", "active": true}]}, )" +
                    std::string(kLinked) + ", " + Lock(R"("_switch": "#lever")"));
    h.Frames(1);
    EXPECT_TRUE(r.open()) << "a lever started on reads as on";
    h.rt().Destroy(h.Find("Lever"));
    // Leaves time for the destroyed lever to be gone and for the lock to decide without it.
    h.Frames(2);
    EXPECT_FALSE(r.open());
}

TEST(CodeLock, ACodeShorterThanItsBlocksIsReportedAndNeverOpens) {
    Harness h;
    // The first block matches its 3, but the second has no digit to be compared with. Its 0 must
    // not pass for a match.
    Rig r = Make(h, Block(1, 3) + ", " + Block(2, 0) + ", " + kLinked + ", " +
                        Lock(R"("counterAreas": ["#block1", "#block2"], "passwordNumber": [3])"));
    h.Frames(2);
    EXPECT_TRUE(h.log().Contains("passwordNumber", engine::LogLevel::Error));
    EXPECT_FALSE(r.open());
}

}  // namespace
