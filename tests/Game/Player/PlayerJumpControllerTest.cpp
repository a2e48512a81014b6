/*
 * Checks what a jump does in each mode a scene can switch on: its speed, and side effects such as
 * colour cycling, a jump limit, swapped arrows, gravity flips, killing and camera nudges. The
 * tests write the ground flag and the press into the sensor and input state, and the driver passes
 * them to the jump on the next frame. The sensor's flag is cleared by a jump, so repeated jumps go
 * through GroundedPress, which sets it again. Table-driven cases cover the modes' speeds and the
 * scenes that lack an object a mode works on.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/CameraController.h"

using namespace fakeout::test::scenes;
using fakeout::ColorType;
using fakeout::test::Harness;

namespace {

// No floor and no gravity: the tests decide when the character is grounded.
std::string Floating(const std::string& jumpFields = "", float gravityScale = 0) {
    // Gravity is off by default so speeds can be compared exactly; tests about flipped gravity
    // pass 1, since the sign of 0 would show nothing.
    std::string root = R"({"type": "Rigidbody2D", "gravityScale": )" + Num(gravityScale) + "}";
    if (!jumpFields.empty()) root += R"(, {"type": "PlayerJumpController", )" + jumpFields + "}";
    return Player(0, 0, root);
}

// Holds what the limit and swap tests look at: two arrows at different x but the same y, and a
// jump button with an image, a button, an event trigger and an icon child that can each be
// switched off.
std::string OnScreenControls() {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "LeftButton", "components": [{"type": "RectTransform", "anchoredPosition": [50, 80]}]},
        {"name": "RightButton", "components": [{"type": "RectTransform", "anchoredPosition": [200, 80]}]},
        {"name": "JumpButton", "tag": "JumpButton", "components": [{"type": "RectTransform"},
            {"type": "Image"}, {"type": "Button"}, {"type": "EventTrigger"}],
         "children": [{"name": "JumpIcon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})";
}

// One grounded press, as the driver hands it to the jump on the next frame.
void GroundedPress(Harness& h, Character& ch) {
    // Without gravity the last rise would carry on, so a press that gave no speed would still read
    // 10. Starting from zero makes the speed afterwards the work of this press alone.
    ch.body()->SetVelocity({0, 0});
    ch.sensor()->isGround = true;
    ch.inputs()->SetJumpPressedTrue();
    h.Frames(1);
}

// The fields are bare JSON text for the jump component. With press false the mode has to jump from
// the ground flag alone; a negative speed means downwards.
struct ModeCase {
    const char* what;
    std::string fields;
    bool press;
    float velocityY;
};

class JumpModes : public ::testing::TestWithParam<ModeCase> {};

// The cleared ground flag is checked as well as the speed, so every mode is shown to have made a
// real jump and not just set a velocity.
TEST_P(JumpModes, GiveTheirVerticalSpeed) {
    const ModeCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Floating(c.fields)}));
    h.Frames(1);
    Character ch(h);
    ch.sensor()->isGround = true;
    if (c.press) ch.inputs()->SetJumpPressedTrue();
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().y, c.velocityY) << c.what;
    EXPECT_FALSE(ch.sensor()->isGround) << c.what;
}

// In the last case both modes are on and nothing is pressed: the jump still happens by itself, as
// in constant jumping, but with the colour mode's 25 and not 15. The upside-down level keeps the
// strength 10 and turns only its direction.
INSTANTIATE_TEST_SUITE_P(
    Modes, JumpModes,
    ::testing::Values(ModeCase{"normal", "", true, 10},
                      ModeCase{"colour mode", R"("colorActive": true)", true, 25},
                      ModeCase{"constant jumping, no press needed", R"("alwaysJump": true)", false, 15},
                      ModeCase{"force from the scene", R"("jumpForce": 7)", true, 7},
                      ModeCase{"upside-down level", R"("allActiveReverseGravity": true)", true, -10},
                      ModeCase{"colour mode wins over constant jumping",
                               R"("alwaysJump": true, "colorActive": true)", false, 25}));

// Offers each condition without the other: first ground with no press, then a press with no
// ground. Neither flag may be used up, so the ground flag stays set in the first half and the
// press in the second.
TEST(PlayerJump, WithoutAPressOrGroundNothingJumps) {
    Harness h;
    h.LoadText(Scene({Floating()}));
    h.Frames(1);
    Character ch(h);
    ch.sensor()->isGround = true;
    h.Frames(3);
    EXPECT_FLOAT_EQ(ch.velocity().y, 0);
    EXPECT_TRUE(ch.sensor()->isGround);
    ch.sensor()->isGround = false;
    ch.inputs()->SetJumpPressedTrue();
    h.Frames(3);
    EXPECT_FLOAT_EQ(ch.velocity().y, 0);
    EXPECT_TRUE(ch.inputs()->isJumpPressed) << "the request waits for the ground";
}

TEST(PlayerJump, AnUpsideDownLevelTurnsTheCharacterOverAndKeepsAnAirPressPending) {
    Harness h;
    h.LoadText(Scene({Floating(R"("allActiveReverseGravity": true)", 1)}));
    h.Frames(1);
    Character ch(h);
    // Both signs have to turn together: the scale flips the picture, and the gravity scale, 1 in
    // this scene, makes the character fall upwards.
    EXPECT_EQ(ch.root()->transform().localScale().y, -1);
    EXPECT_FLOAT_EQ(ch.body()->gravityScale, -1);
    ch.inputs()->SetJumpPressedTrue();
    h.Frames(3);
    EXPECT_TRUE(ch.inputs()->isJumpPressed);
    ch.sensor()->isGround = true;
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().y, -10);
    EXPECT_FALSE(ch.inputs()->isJumpPressed);
}

// A colour change needs only a press, so the sensor is never set. The jump request is therefore
// never used up, while the colour request is cleared each frame; if it stayed set, the colour
// would go on changing without a press.
TEST(PlayerJump, ColourModeCyclesOnEveryPressInTheAirToo) {
    Harness h;
    h.LoadText(Scene({Floating(R"("colorActive": true)")}));
    h.Frames(1);
    Character ch(h);
    auto* jump = ch.jump();
    auto* sprite = h.Tagged("PlayerSprite")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(jump->activeColorType, ColorType::Red);
    EXPECT_EQ(sprite->color, jump->colors[0]);
    // The scene asks for gravity 0, so these values show that colour mode puts its own gravity and
    // drag on the body.
    EXPECT_FLOAT_EQ(ch.body()->gravityScale, 2);
    EXPECT_FLOAT_EQ(ch.body()->linearDrag, 10);
    // Five presses on four colours: the fourth wraps round from Yellow to Red and the fifth shows
    // that the cycle goes on from there.
    for (ColorType expected :
         {ColorType::Green, ColorType::Blue, ColorType::Yellow, ColorType::Red, ColorType::Green}) {
        ch.inputs()->SetJumpPressedTrue();
        h.Frames(1);
        EXPECT_EQ(jump->activeColorType, expected);
        // The enum value is the index into colors, so the order of the list has to match the order
        // of ColorType.
        EXPECT_EQ(sprite->color, jump->colors[static_cast<int>(expected)]);
        EXPECT_FALSE(ch.inputs()->isColorChange);
        EXPECT_TRUE(ch.inputs()->isJumpPressed) << "in the air the colour changes without a jump";
    }
}

// The scene sets no maxJumpCount, so the limit met here is the default of ten. The button is
// checked before each press, which shows that it still works ahead of the tenth jump and goes off
// only through it.
TEST(PlayerJump, TheJumpLimitEndsTheRiseAndTheJumpButton) {
    Harness h;
    h.LoadText(Scene(
        {OnScreenControls(), Floating(R"("maxJumpCpuntActive": true, "jumpRightAndLeftChange": true)")}));
    h.Frames(1);
    Character ch(h);
    engine::GameObject* button = h.Tagged("JumpButton");
    for (int jump = 1; jump <= 10; ++jump) {
        EXPECT_TRUE(button->GetComponent<engine::Button>()->enabled()) << jump;
        GroundedPress(h, ch);
        EXPECT_FLOAT_EQ(ch.velocity().y, 10) << jump;
    }
    EXPECT_FALSE(button->GetComponent<engine::EventTrigger>()->enabled());
    EXPECT_FALSE(button->GetComponent<engine::Button>()->enabled());
    EXPECT_FALSE(button->GetComponent<engine::Image>()->enabled());
    // The button's parts and its icon are switched off one by one while the object itself stays
    // active, so it can still be found by its tag.
    EXPECT_FALSE(button->GetChild(0)->activeSelf());
    EXPECT_TRUE(button->activeSelf());

    // An eleventh request from the keyboard is still a jump in every way but the rise.
    auto* left = h.Find("LeftButton")->GetComponent<engine::RectTransform>();
    float leftBefore = left->anchoredPosition.x;
    GroundedPress(h, ch);
    EXPECT_FLOAT_EQ(ch.velocity().y, 0);
    EXPECT_FALSE(ch.sensor()->isGround);
    EXPECT_FALSE(ch.inputs()->isJumpPressed);
    EXPECT_NE(left->anchoredPosition.x, leftBefore) << "the arrows still swap";
    // The count runs on past the limit, so code that reads it must not take the limit as its
    // highest value.
    EXPECT_EQ(ch.jump()->ActiveJumpCount(), 11);
}

// The x values change hands on each jump: 50 and 200 become 200 and 50, then go back, then swap
// again. The third round rules out a swap that works only once.
TEST(PlayerJump, SwappedArrowsTradePlacesOnEveryJump) {
    Harness h;
    h.LoadText(Scene({OnScreenControls(), Floating(R"("jumpRightAndLeftChange": true)")}));
    h.Frames(1);
    Character ch(h);
    auto* left = h.Find("LeftButton")->GetComponent<engine::RectTransform>();
    auto* right = h.Find("RightButton")->GetComponent<engine::RectTransform>();
    const float places[][2] = {{200, 50}, {50, 200}, {200, 50}};
    for (const auto& p : places) {
        GroundedPress(h, ch);
        EXPECT_FLOAT_EQ(left->anchoredPosition.x, p[0]);
        EXPECT_FLOAT_EQ(right->anchoredPosition.x, p[1]);
        EXPECT_FLOAT_EQ(left->anchoredPosition.y, 80);
        EXPECT_FLOAT_EQ(right->anchoredPosition.y, 80);
    }
}

// The zone lies far off at (50, 50), so physics never reports it; the enter and exit callbacks are
// called by hand, which fixes exactly when the character counts as inside.
TEST(PlayerJump, InsideAGravityZoneEveryPressFlipsGravity) {
    Harness h;
    h.LoadText(Scene({Block("Zone", "Gravity", 50, 50, 2, 2, true), Floating("", 1)}));
    h.Frames(1);
    Character ch(h);
    auto* zone = h.Find("Zone")->GetComponent<engine::Collider2D>();
    ch.jump()->OnTriggerEnter2D(*zone);
    // Set once, before the loop, because a flip must not clear it; each later round depends on
    // that.
    ch.sensor()->isGround = true;
    for (float scaleY : {-1.0f, 1.0f, -1.0f}) {
        // Gravity is on in this test and builds up speed between rounds, so it is taken out before
        // each press.
        ch.body()->SetVelocity({0, 0});
        ch.inputs()->SetJumpPressedTrue();
        h.Frames(1);
        EXPECT_EQ(ch.root()->transform().localScale().y, scaleY);
        EXPECT_FLOAT_EQ(ch.body()->gravityScale, scaleY);
        EXPECT_NE(ch.velocity().y, 10) << "a flip gives no speed";
        EXPECT_TRUE(ch.sensor()->isGround) << "a flip leaves the ground flag alone";
        EXPECT_FALSE(ch.inputs()->isJumpPressed);
    }
    // Three flips leave the character upside down at -1, so leaving the zone has to restore both
    // the scale and the gravity; after an even number of flips this would prove nothing.
    ch.jump()->OnTriggerExit2D(*zone);
    EXPECT_EQ(ch.root()->transform().localScale().y, 1);
    EXPECT_FLOAT_EQ(ch.body()->gravityScale, 1);
    GroundedPress(h, ch);
    EXPECT_FLOAT_EQ(ch.velocity().y, 10) << "outside the zone a press jumps again";
}

// The same block and the same callback as for the gravity zone, with only the tag changed, so the
// tag alone decides whether a press flips or jumps.
TEST(PlayerJump, AnotherTriggerIsNotAGravityZone) {
    Harness h;
    h.LoadText(Scene({Block("Zone", "Wind", 50, 50, 2, 2, true), Floating("", 1)}));
    h.Frames(1);
    Character ch(h);
    ch.jump()->OnTriggerEnter2D(*h.Find("Zone")->GetComponent<engine::Collider2D>());
    GroundedPress(h, ch);
    EXPECT_FLOAT_EQ(ch.velocity().y, 10);
}

// Needs the kill service that DeathRoad adds. Once the jump has killed, the tag lookup for the
// character gives null, so Character's velocity() and position() must not be called any more; the
// checks go through the harness instead.
TEST(PlayerJump, AKillingJumpKillsThroughTheKillService) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floating(R"("jumpDead": true)")}));
    h.Frames(1);
    Character ch(h);
    GroundedPress(h, ch);
    EXPECT_EQ(h.Tagged("Player"), nullptr);
    EXPECT_NE(h.Tagged("DeadPanel"), nullptr);
}

// A trick whose scene lacks what it works on: each missing part is named in one error line,
// however many jumps run into it, and the character still jumps.
struct MissingPartCase {
    const char* what;
    std::string fields;
    float velocityY;  // after the last of four grounded presses
    // Text that must appear in the error log. The number of entries is also the exact number of
    // errors allowed.
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Failures then print the case's name in place of its raw bytes.
void PrintTo(const MissingPartCase& c, std::ostream* os) {
    *os << c.what;
}

class JumpMissingPart : public ::testing::TestWithParam<MissingPartCase> {};

TEST_P(JumpMissingPart, IsNamedOnceAndTheJumpGoesOn) {
    const MissingPartCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Floating(c.fields)}));
    h.Frames(1);
    Character ch(h);
    // Four presses give a repeated report the chance to show, and carry the limit case past its
    // maximum of two: the first two rise, the third and fourth do not, hence its expected speed of
    // 0.
    for (int i = 0; i < 4; ++i) GroundedPress(h, ch);
    EXPECT_FLOAT_EQ(ch.velocity().y, c.velocityY);
    EXPECT_EQ(ch.jump()->activeColorType, ColorType::Red) << "no colour to move on to";
    // The exact count is what proves "once": the arrows case allows two errors, one for each
    // arrow, after four jumps that each looked for both.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), static_cast<int>(c.lines.size()));
    for (const std::string& line : c.lines)
        EXPECT_TRUE(h.log().Contains(line, engine::LogLevel::Error)) << line;
}

// The searched names include their quotation marks, so they match only where the message quotes
// the name. An empty colors list still jumps with the colour mode's 25; only the colour change is
// left out.
INSTANTIATE_TEST_SUITE_P(
    Tricks, JumpMissingPart,
    ::testing::Values(
        MissingPartCase{"colour mode without colours",
                        R"("colorActive": true, "colors": [])",
                        25,
                        {"\"colors\" is empty"}},
        // Past a limit of two the jumps neither rise nor find the button.
        MissingPartCase{"jump limit without a jump button",
                        R"("maxJumpCpuntActive": true, "maxJumpCount": 2)",
                        0,
                        {"\"JumpButton\""}},
        MissingPartCase{"swapped arrows without arrows",
                        R"("jumpRightAndLeftChange": true)",
                        10,
                        {"\"LeftButton\"", "\"RightButton\""}},
        MissingPartCase{"killing jump without a kill service", R"("jumpDead": true)", 10, {"\"DeadObject\""}},
        // Named at start and met again by every nudge.
        MissingPartCase{
            "camera nudge without a camera", R"("cameraMoveJump": true)", 10, {"no main camera to nudge"}}));

TEST(PlayerJump, TheCameraNudgeMovesTheStillCameraOneUnitPerJump) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                         "components": [{"type": "Camera"}, {"type": "CameraController"}], "children": [
                           {"name": "LeftLimit", "position": [-20, 0], "components": [{"type": "SpriteRenderer"}]},
                           {"name": "RightLimit", "position": [20, 0], "components": [{"type": "SpriteRenderer"}]},
                           {"name": "TopLimit", "position": [0, 20], "components": [{"type": "SpriteRenderer"}]},
                           {"name": "BottomLimit", "position": [0, -20], "components": [{"type": "SpriteRenderer"}]}]})",
                      Floating(R"("cameraMoveJump": true)")}));
    h.Frames(1);
    Character ch(h);
    engine::GameObject* camera = h.Tagged("MainCamera");
    // The nudge mode turns the following controller off, so the camera's position can be compared
    // exactly with its start plus the nudges.
    EXPECT_FALSE(camera->GetComponent<fakeout::CameraController>()->enabled());
    // The camera starts on the character (its controller's start), then only the nudges move it.
    const engine::Vec3 start = camera->transform().position();
    GroundedPress(h, ch);
    h.Seconds(0.25);
    // Out-cubic at half of the time gives 1 - 0.5 * 0.5 * 0.5 = 0.875 of the unit, between the two
    // bounds; a linear move would be at 0.5 and fail the first.
    float halfway = camera->transform().position().x - start.x;
    EXPECT_GT(halfway, 0.5f) << "out-cubic: most of the way early";
    EXPECT_LT(halfway, 1);
    h.Seconds(0.3);
    EXPECT_FLOAT_EQ(camera->transform().position().x, start.x + 1);
    EXPECT_FLOAT_EQ(camera->transform().position().y, start.y);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -10);
    GroundedPress(h, ch);
    h.Seconds(0.6);
    // The second nudge starts from where the first one ended, so the moves add up to 2; y and z
    // keep their values because only x is nudged.
    EXPECT_FLOAT_EQ(camera->transform().position().x, start.x + 2);
}

// No ground or press is given, so everything checked here is set up when the jump starts. Only the
// sprite's renderer is disabled; its object stays active and can still be found by tag.
TEST(PlayerJump, ConstantJumpingShowsTheJumperInsteadOfTheSprite) {
    Harness h;
    h.LoadText(Scene({Floating(R"("alwaysJump": true)")}));
    h.Frames(1);
    Character ch(h);
    EXPECT_TRUE(ch.root()->FindChild("PlayerSpriteJumper")->activeSelf());
    EXPECT_FALSE(h.Tagged("PlayerSprite")->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_FLOAT_EQ(ch.jump()->JumpForce(), 15);
}

// The opposite of the test above: the jumper child stays in the scene but inactive, and FindChild
// has to return it all the same.
TEST(PlayerJump, TheJumperIsHiddenOtherwise) {
    Harness h;
    h.LoadText(Scene({Floating()}));
    h.Frames(1);
    Character ch(h);
    EXPECT_FALSE(ch.root()->FindChild("PlayerSpriteJumper")->activeSelf());
    EXPECT_TRUE(h.Tagged("PlayerSprite")->GetComponent<engine::SpriteRenderer>()->enabled());
}

}  // namespace
