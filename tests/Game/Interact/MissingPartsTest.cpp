// Interact pieces set up without a part or a collaborator they need (an animation state machine,
// a marker, a camera, waypoints, the character's inputs) keep the game going, say so once however
// often the missing part is asked for, and do nothing they cannot do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/ButtonController.h"
#include "Interact/Key.h"
#include "Interact/Lock.h"
#include "Interact/MovePlatform.h"
#include "Interact/MoveScript.h"
#include "Interact/RotationPlatform.h"
#include "Interact/Switch.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A small body tagged as the character, dropped from height y at x.
std::string Faller(float x, float y) {
    // There is no PlayerJumpController on this body, only the tag. The case of a colour platform
    // that never had a character depends on that.
    return R"({"name": "Hero", "tag": "Player", "position": [)" + Num(x) + ", " + Num(y) + R"(],
        "components": [{"type": "Rigidbody2D", "freezeRotation": true}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
}

// A weightless body tagged as the character, parked at x.
std::string Floater(float x) {
    // Without gravity it stays exactly where it was put, so it enters and leaves trigger areas
    // only when a case moves it.
    return R"({"name": "Hero", "tag": "Player", "position": [)" + Num(x) + R"(, 0],
        "components": [{"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true},
                       {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})";
}

// Puts the parked body at a point; the next physics step sees it there.
void Put(Harness& h, engine::Vec2 at) {
    // The body is moved, not the transform. At the 0.02 s frame time set below, the two frames
    // give two physics steps, enough for the overlap to be noticed and acted on before the caller
    // checks.
    h.Find("Hero")->GetComponent<engine::Rigidbody2D>()->SetPosition(at);
    h.Frames(2);
}

// Presses, holds and lets go of the mouse at the screen's centre, `times` over.
void ClickAndHold(Harness& h, int times) {
    // The button stays down for three frames, so a part looked up on the press and one looked up
    // while holding are both asked for repeatedly. Three rounds make 3 presses and 9 held frames,
    // and still one log line is expected.
    for (int i = 0; i < times; ++i) {
        engine::Input(h.rt()).InjectMouse({540, 960}, true);
        h.Frames(3);
        engine::Input(h.rt()).InjectMouse({540, 960}, false);
        h.Frames(1);
    }
}

// A colour platform over a floor, and the character of the given colours.
std::string ColourTile(const std::string& player) {
    // The tile spans x -2 to 2 with its top at y 0. The characters used with it start at x -6,
    // beside the tile, and the block below catches them, so they stay in the level without ever
    // standing on the tile.
    return Scene({Services(), R"({"name": "Tile", "position": [0, -0.25], "components": [
        {"type": "BoxCollider2D", "size": [4, 0.5]}, {"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "ColorObject", "colorType": "Red"}]})",
                  Block("Below", "Ground", 0, -6.5f, 20, 1), player});
}

// A holder with a single waypoint, too few for a leg.
const char* kOneDot = R"({"name": "Dots", "id": "dots", "children": [{"name": "Dot0", "position": [4, 0]}]})";

// Meets the fault 30 times over (`once` a time, or two plain frames), then checks that the
// component stayed passive.
std::function<void(Harness&)> Again(std::function<void(Harness&)> once,
                                    std::function<void(Harness&)> passive) {
    // Both functions are captured by copy, because the returned function runs long after the
    // arguments are gone.
    return [once, passive](Harness& h) {
        for (int i = 0; i < 30; ++i) {
            // An empty std::function tests false, so passing nullptr selects the plain frames: 30
            // rounds of 2 frames, 60 in all.
            if (once)
                once(h);
            else
                h.Frames(2);
        }
        // Checked once, after all the rounds, so a component that gives in late is caught as well.
        passive(h);
    };
}

// Press and release get a frame each, so that they are seen as two changes of the button and not
// as one unchanged state.
void TapCentre(Harness& h) {
    engine::Input(h.rt()).InjectMouse({0, 0}, true);
    h.Frames(1);
    engine::Input(h.rt()).InjectMouse({0, 0}, false);
    h.Frames(1);
}

// One row of the table: a scene lacking a part, the steps that ask for it, and the log line that
// must result. The rows are filled by position, so the order of the fields matters.
struct MissingPartCase {
    const char* name;
    std::string scene;
    // Asks for the missing part again and again, and checks that the rest still works.
    std::function<void(Harness&)> drive;
    // Only lines of this level are counted. The level also decides whether "the character is gone"
    // is expected: a Warning row must produce that line once, an Error row never. A new Warning
    // row about something else would therefore fail until that check is changed.
    engine::LogLevel level;
    // Part of the one line expected.
    const char* text;
    // Lines of the level in the whole run (the case's line included).
    int linesOfLevel = 1;
};

// An entry counts once if its level is equal and its text contains the given part; a line with the
// right text at another level is not counted.
int LinesWith(Harness& h, const std::string& text, engine::LogLevel level) {
    int n = 0;
    for (const auto& e : h.log().Entries())
        if (e.level == level && e.text.find(text) != std::string::npos) ++n;
    return n;
}

TEST(MissingParts, AreReportedOnceAndNothingElseBreaks) {
    // The floor's top lies at y 0, right under the bodies dropped at x 0. Both times are short
    // against the two seconds the case runs, so a whole cycle of shaking and regenerating would
    // fit in.
    const std::string crumble = R"({"name": "Crumble", "position": [0, -0.25], "components": [
        {"type": "BoxCollider2D", "size": [3, 0.5]}, {"type": "Crumbling", "shakeTime": 0.2, "regenerationTime": 0.2}]})";
    const std::vector<MissingPartCase> cases = {
        {"a floor button without its animation state machine",
         Scene({Services(), R"({"name": "Button", "components": [
             {"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true}, {"type": "ButtonController"}]})",
                Floater(20)}),
         [](Harness& h) {
             // The button's area reaches from x -1 to 1, so 0 is on it and 20 far off. Two presses
             // and two releases ask for the look four times, and active has to follow each one
             // although nothing can be shown.
             for (float x : {0.0f, 20.0f, 0.0f, 20.0f}) {
                 Put(h, {x, 0});
                 EXPECT_EQ(h.Get<fakeout::ButtonController>("Button")->active, x == 0) << "still pressed";
             }
         },
         engine::LogLevel::Error, "no Animator on its object; its pressed look is not shown"},
        {"a portal without the level's top marker",
         Scene({Services(), Block("Portal", "Untagged", 0, -4, 6, 2, true, R"({"type": "DownUpPortal"})"),
                Floater(-8)}),
         [](Harness& h) {
             // The body goes into the middle of the portal, then out to x -8, so the second round
             // is a fresh entry. Being weightless, it can leave y -4 only if the portal moves it.
             for (int i = 0; i < 2; ++i) {
                 Put(h, {0, -4});
                 EXPECT_FLOAT_EQ(h.Find("Hero")->transform().position().y, -4) << "left where it is";
                 Put(h, {-8, 0});
             }
         },
         engine::LogLevel::Error, "no active object named \"TopLimit\"; the character is not sent up"},
        {"a carried key without the marker to trail",
         Scene({Services(), Floor("Floor", -10, 40), Player(0, 0), R"({"name": "K1", "position": [0, 0.7],
             "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
             {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": true}, {"type": "Key"}]})"}),
         [](Harness& h) {
             // The key lies on the character's starting place and is picked up at once. For the
             // rest of the second it is carried with no marker to trail, and it must still count
             // as carried.
             h.Seconds(1);
             EXPECT_TRUE(h.Get<fakeout::Key>("K1")->Carried());
             EXPECT_NEAR(h.Find("K1")->transform().position().x, 0, 0.001f) << "stays where it was picked";
         },
         engine::LogLevel::Error, "no object named \"KeyTargetPos\"; the carried key stays where it is"},
        {"a crumbling floor without its animation state machine",
         Scene({Services(), crumble, Faller(0, 1), Faller(0, 3)}), [](Harness& h) { h.Seconds(2); },
         engine::LogLevel::Error, "no Animator; the floor cannot crumble"},
        {"a draggable crate without a main camera",
         Scene(
             {R"({"name": "Crate", "components": [{"type": "BoxCollider2D"}, {"type": "DraggableObject"}]})"}),
         [](Harness& h) { ClickAndHold(h, 3); }, engine::LogLevel::Error,
         "no main camera (tagged \"MainCamera\"); it cannot be picked"},
        {"a drawing surface without a main camera",
         Scene({R"({"name": "Drawer", "components": [{"type": "DrawPlatformPath",
             "platformTemplate": "template:Templates/DrawnPlatform.json", "drawLimitText": "#label"}]},
             {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                 {"name": "Label", "id": "label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})"}),
         [](Harness& h) { ClickAndHold(h, 3); }, engine::LogLevel::Error,
         "no main camera (tagged \"MainCamera\"); nothing is drawn"},
        {"a gliding key without its target",
         Scene({R"({"name": "K1", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
             {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": true}, {"type": "Key", "lockActive": true}]})"}),
         [](Harness& h) { h.Frames(30); }, engine::LogLevel::Error,
         "lockActive is set but lockTransform names no object"},
        {"a colour platform whose character goes away",
         ColourTile(Player(-6, 0, R"({"type": "PlayerJumpController", "colors": ["#ff0000"]})")),
         [](Harness& h) {
             // By now the scene has run two frames with the character in it. Losing it afterwards
             // is a warning, whereas never having found one is the error of the next case.
             h.rt().Destroy(h.Tagged("Player"));
             h.Frames(30);
         },
         engine::LogLevel::Warning, "the character is gone"},
        {"a colour platform that never had a character", ColourTile(Faller(-6, 0)),
         [](Harness& h) { h.Frames(30); }, engine::LogLevel::Error,
         "no PlayerJumpController on the object tagged \"Player\""},
        {"a platform with one waypoint",
         Scene({R"({"name": "Platform", "components": [{"type": "MovePlatform", "speed": 5,
                    "moveTargetDots": "#dots"}]})",
                kOneDot}),
         Again(nullptr,
               [](Harness& h) {
                   // The platform starts at x 0 and its only waypoint lies at x 4, so even a
                   // single step toward it would break this exact comparison.
                   EXPECT_EQ(h.Find("Platform")->transform().position().x, 0);
                   EXPECT_FALSE(h.Get<fakeout::MovePlatform>("Platform")->MoveActive());
               }),
         engine::LogLevel::Error,
         R"(MovePlatform on "Platform": moveTargetDots needs at least two waypoints; the platform stays put)"},
        {"a mover with one waypoint",
         Scene(
             {R"({"name": "Saw", "components": [{"type": "MoveScript", "speed": 5, "moveTargetDots": "#dots"}]})",
              kOneDot}),
         Again(nullptr,
               [](Harness& h) {
                   EXPECT_EQ(h.Find("Saw")->transform().position().x, 0);
                   EXPECT_FALSE(h.Get<fakeout::MoveScript>("Saw")->MoveActive());
               }),
         engine::LogLevel::Error,
         R"(MoveScript on "Saw": moveTargetDots needs at least two waypoints; the object stays put)"},
        {"a turner on jump without the character's inputs",
         fakeout::test::SceneJson(R"([{"name": "Turner", "components": [{"type": "RotationPlatform",
                "jumpRotationActive": true, "angle": 90, "speed": 90}]}])"),
         Again(nullptr,
               [](Harness& h) {
                   // The angle is still exactly zero after 60 frames, so no part of a turn has
                   // begun.
                   EXPECT_EQ(h.Find("Turner")->transform().localEulerAngles().z, 0);
                   EXPECT_FALSE(h.Get<fakeout::RotationPlatform>("Turner")->RotationActive());
                   // This scene lacks a direction object as well. That is reported as a Warning,
                   // so it does not disturb the count of Error lines for this case.
                   EXPECT_TRUE(h.log().Contains("no directionObject", engine::LogLevel::Warning));
               }),
         engine::LogLevel::Error,
         R"(RotationPlatform on "Turner": turns on jump but no object tagged "PlayerInputs" was found; it stays still)"},
        // An open lock sets its linked objects again every frame.
        {"a lock linked to an object without an animation state machine",
         Scene(
             {R"({"name": "Lock", "components": [{"type": "Lock", "active": true, "deactiveObject": "#bare"}]})",
              R"({"name": "Bare", "id": "bare"})"}),
         Again(nullptr, [](Harness& h) { EXPECT_TRUE(h.Find("Bare")->activeSelf()); }),
         engine::LogLevel::Error,
         R"(Lock "Lock" in scene "TestScene": the linked object "Bare" has no Animator; it is not switched)"},
        {"a dial without a main camera",
         Scene({R"({"name": "Dial", "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                    {"type": "RotatableObject"}]})"}),
         Again(TapCentre, [](Harness& h) { EXPECT_EQ(h.Find("Dial")->transform().rotationZ(), 0); }),
         engine::LogLevel::Error,
         R"(RotatableObject on "Dial": no main camera (tagged "MainCamera"); it cannot be tapped)"},
        // The character stands at the lever; there is no interact button.
        {"a lever without an interact button",
         Scene({Services(), Floor("Floor", -10, 10), Player(0, 0),
                R"({"name": "Lever", "position": [0.5, 0.7], "components": [
                    {"type": "BoxCollider2D", "size": [1.4, 1.4], "isTrigger": true}, {"type": "Switch"}]})"}),
         Again(
             [](Harness& h) {
                 // A full press of the action, with a frame for its start and a frame for its end.
                 // Done 30 times, it would flip a working lever again and again.
                 engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
                 h.Frames(1);
                 engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
                 h.Frames(1);
             },
             [](Harness& h) {
                 // The lever's area spans x -0.2 to 1.2 and the character stands at 0. Checking
                 // switchActive first shows that the lever stays unused for want of a button and
                 // not because the character is out of reach.
                 auto* lever = h.Get<fakeout::Switch>("Lever");
                 EXPECT_TRUE(lever->switchActive) << "the character stood at it";
                 EXPECT_FALSE(lever->active);
             }),
         engine::LogLevel::Error,
         R"(Switch "Lever" in scene "TestScene": no object tagged "PlayerInputs" or "InteractButton"; the lever cannot be used)"},
    };
    // Every case gets its own Harness and thus its own log, so the counts below cannot pick up
    // lines from an earlier case.
    for (const MissingPartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Set before loading, so that the very first frame already has this length.
        h.SetFrameTime(0.02);  // one physics step a frame
        h.LoadText(c.scene);
        // Lets the components start and find what is there before the case interferes. Some faults
        // may be logged already here; the log is not cleared, so those lines count too.
        h.Frames(2);
        c.drive(h);
        // Exactly one: zero would mean the fault passed in silence, two or more that it is
        // repeated each time the part is asked for.
        EXPECT_EQ(LinesWith(h, c.text, c.level), 1);
        // Counts the whole level whatever the text, so a second, unexpected error fails the case
        // even when the expected line is there.
        EXPECT_EQ(h.log().Count(c.level), c.linesOfLevel);
        // A character that never was is not reported as gone.
        EXPECT_EQ(LinesWith(h, "the character is gone", engine::LogLevel::Warning),
                  c.level == engine::LogLevel::Warning ? 1 : 0);
    }
}

}  // namespace
