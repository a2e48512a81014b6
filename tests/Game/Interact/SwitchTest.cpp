// The lever: toggled by interact while the character's root stands at it and the shared
// interact button shows.
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Switch.h"

using fakeout::Switch;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// x and y are the centre of the trigger area, w and h its full size. fields is appended straight
// after the sound's entry, so when it isn't empty it must begin with a comma.
std::string Lever(const std::string& name, float x, float y, float w, float h,
                  const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + ", " + Num(y) + R"(], "components": [
        {"type": "BoxCollider2D", "size": [)" +
           Num(w) + ", " + Num(h) + R"(], "isTrigger": true},
        {"type": "Animator", "controller": "Animations/Lever.json"},
        {"type": "Switch", "audioClipSwitch": "Sounds/switch.wav")" +
           fields + R"(}],
      "children": [{"name": "Handle"}, {"name": "Lamp", "components": [{"type": "SpriteRenderer"}]},
                   {"name": "WhenOn"}, {"name": "WhenOff"}]})";
}

// objects is inserted as text, so several levers are joined with commas by the caller. The
// button's face is a child of the tagged object and is the part that is shown and hidden.
std::string LeverLevel(const std::string& objects) {
    const std::string ui = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "InteractButton", "tag": "InteractButton", "components": [{"type": "InteractButton", "button": "#ib"}],
         "children": [{"name": "Interact Face", "id": "ib", "components": [{"type": "RectTransform"}]}]}]})";
    return Scene({Services(), Floor("Floor", -10, 30), Player(0, 0), ui, objects});
}

// Sends only the start of the action, so the press counts as held until Release. Neither of them
// runs a frame.
void Press(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
}
void Release(Harness& h) {
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
}
// The frame between press and release lets the lever see the press before it is cancelled.
void Tap(Harness& h) {
    Press(h);
    h.Frames(1);
    Release(h);
    h.Frames(1);
}

// Reached through its tagged parent, so that a test can also ask for it while it is hidden.
engine::GameObject* Face(Harness& h) {
    return h.Tagged("InteractButton")->FindChild("Interact Face");
}
// Reads the animator's parameter, which is separate from the lever's own active field and can
// differ from it until the first toggle.
bool ActiveBool(Switch* s) {
    return s->gameObject()->GetComponent<engine::Animator>()->GetBool("Active");
}

TEST(Switch, EachPressAtTheLeverTogglesItOnceAndIsConsumed) {
    Harness h;
    h.LoadText(LeverLevel(Lever("Lever", 0.5f, 0.7f, 1.4f, 1.4f)));
    // A few frames let the contact with the trigger arise and reach the lever before anything is
    // checked.
    h.Frames(3);
    auto* lever = h.Get<Switch>("Lever");
    ASSERT_TRUE(lever->switchActive);
    EXPECT_TRUE(Face(h)->activeSelf());
    Character hero(h);

    Press(h);
    h.Frames(1);
    EXPECT_TRUE(lever->active);
    EXPECT_TRUE(ActiveBool(lever));
    EXPECT_FALSE(hero.inputs()->isInteractPressed) << "consumed";
    h.Frames(5);
    // The toggle has cleared the flag and no new start of the action arrives while the button is
    // held, so five more frames change nothing.
    EXPECT_TRUE(lever->active) << "a held press toggles once";
    EXPECT_TRUE(h.Find("Lever")->FindChild("WhenOn")->activeSelf());
    EXPECT_FALSE(h.Find("Lever")->FindChild("WhenOff")->activeSelf());
    Release(h);
    h.Frames(1);

    Tap(h);
    EXPECT_FALSE(lever->active);
    EXPECT_FALSE(ActiveBool(lever));
    h.Frames(2);
    EXPECT_FALSE(h.Find("Lever")->FindChild("WhenOn")->activeSelf());
}

TEST(Switch, APressAwayFromTheLeverIsLeftAlone) {
    Harness h;
    // This area spans x 5.3 to 6.7, far from the character at 0. The press must stay set, as a
    // lever out of reach has no claim on it.
    h.LoadText(LeverLevel(Lever("Lever", 6, 0.7f, 1.4f, 1.4f)));
    h.Frames(3);
    Press(h);
    h.Frames(3);
    EXPECT_FALSE(h.Get<Switch>("Lever")->active);
    EXPECT_TRUE(Character(h).inputs()->isInteractPressed);
}

// Only the character's root (tagged and named "Player") counts: not its ground sensor, and not
// another object tagged "Player".
TEST(Switch, OnlyTheCharactersRootCounts) {
    Harness h;
    const std::string crate = R"({"name": "Crate", "tag": "Player", "position": [8, 3], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.8, 0.8]}]})";
    // A strip at the floor that the sensor (under the body) reaches and the body does not.
    h.LoadText(LeverLevel(Lever("FloorLever", 0, 0.07f, 2, 0.1f) + "," +
                          Lever("CrateLever", 8, 0.7f, 1.4f, 1.4f) + "," + crate));
    // The crate starts at y 3 and needs time to drop into its lever's area.
    h.Seconds(1);
    auto collider = [&](const char* name) { return h.Find(name)->GetComponent<engine::Collider2D>(); };
    // These three checks establish that the sensor and the crate really touch their areas and the
    // body does not. Without them, the levers staying off could simply mean that nothing was
    // there.
    ASSERT_TRUE(collider("FloorLever")
                    ->IsTouching(*h.Tagged("IsGroundedController")->GetComponent<engine::Collider2D>()));
    ASSERT_FALSE(
        collider("FloorLever")->IsTouching(*Character(h).root()->GetComponent<engine::Collider2D>()));
    ASSERT_TRUE(collider("CrateLever")->IsTouching(*collider("Crate")));
    EXPECT_FALSE(h.Get<Switch>("FloorLever")->switchActive);
    EXPECT_FALSE(h.Get<Switch>("CrateLever")->switchActive);
    EXPECT_FALSE(Face(h)->activeSelf());
    Press(h);
    h.Frames(2);
    EXPECT_FALSE(h.Get<Switch>("FloorLever")->active);
    EXPECT_FALSE(h.Get<Switch>("CrateLever")->active);
}

TEST(Switch, LeavingAnotherAreaHidesTheButtonAndTheLeverWaitsForANewArrival) {
    Harness h;
    // A wide lever around the start, and a narrow one inside it that the character walks through.
    h.LoadText(LeverLevel(Lever("Wide", 3, 0.7f, 8, 1.4f) + "," + Lever("Narrow", 3, 0.7f, 0.5f, 1.4f)));
    // The wide area spans x -1 to 7 and the narrow one 2.75 to 3.25, so stopping just past 5 is
    // beyond the narrow lever but well inside the wide one.
    h.Frames(3);
    Character hero(h);
    auto* wide = h.Get<Switch>("Wide");
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x > 5; }));
    hero.Hold(0);
    h.Frames(5);
    ASSERT_TRUE(wide->switchActive) << "still at the wide lever";
    EXPECT_FALSE(Face(h)->activeSelf()) << "leaving the narrow lever hid the button";
    Press(h);
    h.Frames(3);
    // Standing in the area is not enough: with the shared button hidden, the lever neither toggles
    // nor consumes the press.
    EXPECT_FALSE(wide->active);
    EXPECT_TRUE(hero.inputs()->isInteractPressed) << "the press is left untouched";

    // Out of the wide area and back in: the button shows and the held press now toggles it.
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return !wide->switchActive; }));
    hero.Hold(-1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return wide->switchActive; }));
    hero.Hold(0);
    // No new press is sent here. The one from before is still set, so a single frame after the
    // return is enough to toggle.
    h.Frames(1);
    EXPECT_TRUE(wide->active);
    EXPECT_FALSE(hero.inputs()->isInteractPressed);
}

TEST(Switch, WithOverlappingLeversOnePressTogglesOne) {
    Harness h;
    h.LoadText(LeverLevel(Lever("A", 0.5f, 0.7f, 1.4f, 1.4f) + "," + Lever("B", 0.3f, 0.7f, 1.4f, 1.4f)));
    h.Frames(3);
    Tap(h);
    // Both areas contain the start at x 0 and both levers begin off, so differing values mean that
    // exactly one toggled: it consumed the press and left none for the other. Which of the two it
    // is stays open.
    EXPECT_NE(h.Get<Switch>("A")->active, h.Get<Switch>("B")->active);
}

TEST(Switch, ALeverPresetOnReadsOnAndItsFirstPressTurnsItOff) {
    Harness h;
    h.LoadText(LeverLevel(Lever("Lever", 0.5f, 0.7f, 1.4f, 1.4f, R"(, "active": true)")));
    h.Frames(3);
    auto* lever = h.Get<Switch>("Lever");
    EXPECT_TRUE(lever->active);
    EXPECT_FALSE(ActiveBool(lever)) << "the animation is only written by a toggle";
    // This first toggle writes false over a parameter that is already false; from here on the
    // field and the animation agree.
    Tap(h);
    EXPECT_FALSE(lever->active);
    EXPECT_FALSE(ActiveBool(lever));
    Tap(h);
    EXPECT_TRUE(lever->active);
    EXPECT_TRUE(ActiveBool(lever));
}

}  // namespace
