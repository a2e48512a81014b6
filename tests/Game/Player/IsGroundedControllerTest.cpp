/*
 * Runs the character's ground sensor through small physics scenes and checks the ground, ice and
 * control flags, the landing sound and the jumps that depend on them. Most tests settle the
 * character on a floor, then hold, press or release input through Character and step frames, since
 * the flags change only as the game advances. Leaving a floor starts a delay of a fifth of a
 * second in which the character still counts as grounded. The last tests call the sensor's
 * collision methods directly, because real contacts could not be timed that precisely.
 */
#include <gtest/gtest.h>

#include "Engine/Audio/Audio.h"
#include "Engine/Physics/Physics2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/SoundManager.h"

using namespace fakeout::test::scenes;
using fakeout::test::Harness;

namespace {

// True when a pooled sound-effect source is playing the clip right now.
bool Playing(const std::string& clip) {
    // Without a sound manager in the scene nothing can play, so the answer is false. Pool entries
    // may be empty and are checked before use.
    auto* sound = fakeout::SoundManager::Instance.Get();
    if (!sound) return false;
    for (const auto& source : sound->Pool())
        if (source && source->isPlaying() && source->clip.path == clip) return true;
    return false;
}

// The floors meet at x = 0 and the walk starts at x = -3. The flag is checked after each single
// frame, as a drop of one frame at the seam would be missed by a check at the end. The final jump
// shows that the sensor still lets the character take off.
TEST(GroundSensor, WalkingAcrossTwoAdjacentFloorsStaysGrounded) {
    Harness h;
    h.LoadText(Scene({Floor("FloorA", -6, 0), Floor("FloorB", 0, 8), Player(-3, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ASSERT_TRUE(ch.sensor()->isGround);
    ch.Hold(1);
    for (int frame = 0; frame < 80; ++frame) {
        h.Frames(1);
        ASSERT_TRUE(ch.sensor()->isGround) << "frame " << frame << " at x " << ch.position().x;
    }
    ASSERT_GT(ch.position().x, 1) << "crossed the seam";
    ch.Hold(0);
    h.Seconds(1);
    EXPECT_TRUE(ch.sensor()->isGround);
    ch.PressJump();
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().y, 10);
}

struct LedgeCase {
    double pressAfter;  // seconds after the floor contact ended
    bool jumps;
};

class LeavingALedge : public ::testing::TestWithParam<LedgeCase> {};

// A ledge ending at x = 0, walked off to the right; returns once the feet have left it.
void WalkOffTheLedge(Harness& h) {
    // The assertion below returns only from this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. groundDeactiveControl turns true when the floor
    // contact ends and the delay begins, which makes it the starting point for the timing.
    h.LoadText(Scene({Floor("Ledge", -6, 0), Player(-1, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return ch.sensor()->groundDeactiveControl; }));
}

// After the contact ends, isGround must hold for 0.2 seconds unless a jump uses it up. The loop
// runs for 0.5 seconds, past both the window and the latest press at 0.3.
TEST_P(LeavingALedge, LeavesAJumpWindowOfAFifthOfASecond) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(WalkOffTheLedge(h));
    Character ch(h);
    double left = h.rt().time().time;
    ch.Hold(0);
    bool jumped = false;
    bool pressed = false;
    while (h.rt().time().time - left < 0.5) {
        double since = h.rt().time().time - left;
        // Stops a millisecond short of 0.2, because the frame on which the delay runs out may fall
        // on either side of it.
        if (since < 0.2 - 1e-3) {
            ASSERT_TRUE(ch.sensor()->isGround || jumped) << since;
        }
        // The small tolerance keeps rounding in the summed frame times from moving the press to
        // the next frame.
        if (!pressed && since >= GetParam().pressAfter - 1e-6) {
            pressed = true;
            ch.PressJump();
        }
        h.Frames(1);
        // A jump sets the upward speed to 10, so more than 9 can only be a take-off. The result is
        // kept, since the speed drops again in later frames.
        if (ch.velocity().y > 9) jumped = true;
    }
    EXPECT_EQ(jumped, GetParam().jumps);
    EXPECT_FALSE(ch.sensor()->isGround);
    EXPECT_FALSE(ch.sensor()->isIceGround);
    EXPECT_FALSE(ch.sensor()->isGroundControl);
}

// 0.05 and 0.15 lie inside the 0.2 second window and must jump; 0.3 lies after it and must not.
INSTANTIATE_TEST_SUITE_P(Presses, LeavingALedge,
                         ::testing::Values(LedgeCase{0.05, true}, LedgeCase{0.15, true},
                                           LedgeCase{0.3, false}));

// The press comes in the air and is never released. It has to wait through the fall and act on
// landing.
TEST(GroundSensor, APressHeldInTheAirJumpsOnLanding) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -5, 5), Player(0, 3)}));
    h.Frames(5);
    Character ch(h);
    ASSERT_FALSE(ch.sensor()->isGround);
    ch.PressJump();
    h.Frames(3);
    ASSERT_LT(ch.velocity().y, 0) << "still falling";
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return ch.velocity().y > 9; }));
    // The jump uses up the press; if it stayed set, the next landing would jump again. The root
    // rests about 0.5 above the floor, so a height from 0.4 to 0.7 places the take-off at the
    // floor.
    EXPECT_FALSE(ch.inputs()->isJumpPressed);
    EXPECT_GT(ch.position().y, 0.4f);
    EXPECT_LT(ch.position().y, 0.7f) << "jumped from the floor";
}

TEST(GroundSensor, HoldingTheButtonAfterAJumpDoesNotJumpAgain) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -5, 5), Player(0, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.PressJump();
    ASSERT_TRUE(RunUntil(h, 0.2, [&] { return ch.velocity().y > 9; }));
    // The speed condition is needed because the sensor can still report ground just after
    // take-off, during the exit delay. Only grounded and no longer rising means landed.
    ASSERT_TRUE(RunUntil(h, 2, [&] { return ch.sensor()->isGround && ch.velocity().y <= 0; }));
    h.Seconds(1);
    EXPECT_LT(ch.position().y, 0.6f);
    EXPECT_TRUE(ch.sensor()->isGround);
}

// Expected state after dropping onto one kind of floor; control is the value of isGroundControl.
struct LandingCase {
    const char* what;
    std::string floor;  // objects under the character, whose top is at y = 0
    bool ground, ice, control;
    const char* clip;  // the landing sound, or "" for silence
};

class Landing : public ::testing::TestWithParam<LandingCase> {};

// Sounds are sampled on each frame, as a short clip may be over before the last one. For a silent
// floor the expected clip is "", which equals neither name, so either sound counts as the wrong
// one.
TEST_P(Landing, SetsTheFlagsAndSoundOfTheFloor) {
    const LandingCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Services(), c.floor, Player(0, 1)}));
    Character ch(h);
    bool heard = false;
    bool otherClip = false;
    for (int i = 0; i < 60; ++i) {
        h.Frames(1);
        for (const char* clip : {"Sounds/land.wav", "Sounds/bounce.wav"}) {
            if (!Playing(clip)) continue;
            if (std::string(clip) == c.clip)
                heard = true;
            else
                otherClip = true;
        }
    }
    EXPECT_EQ(ch.sensor()->isGround, c.ground) << c.what;
    EXPECT_EQ(ch.sensor()->isIceGround, c.ice) << c.what;
    EXPECT_EQ(ch.sensor()->isGroundControl, c.control) << c.what;
    EXPECT_EQ(heard, std::string(c.clip) != "") << c.what;
    EXPECT_FALSE(otherClip) << c.what;
}

// The stone row shows that an untagged floor alone gives no ground. In the last row the same stone
// lies under an ice trigger reaching from y = 0 to 0.5, so the ground flag there comes from the
// trigger, and it sets neither the ice flag nor a sound.
INSTANTIATE_TEST_SUITE_P(
    Floors, Landing,
    ::testing::Values(
        LandingCase{"ground", Floor("F", -3, 3, "Ground"), true, false, true, "Sounds/land.wav"},
        LandingCase{"ice, landed from the air", Floor("F", -3, 3, "IceGround"), true, true, false,
                    "Sounds/land.wav"},
        LandingCase{"wind is silent", Floor("F", -3, 3, "Wind"), true, false, true, ""},
        LandingCase{"box", Floor("F", -3, 3, "Box"), true, false, true, "Sounds/bounce.wav"},
        LandingCase{"a stone is no floor", Floor("F", -3, 3, "Untagged"), false, false, false, ""},
        LandingCase{
            "an ice trigger is ordinary floor",
            Floor("Stone", -3, 3, "Untagged") + ", " + Block("IceArea", "IceGround", 0, 0.25f, 6, 0.5f, true),
            true, false, true, ""}));

// Landing on ice from the air leaves isGroundControl off. Walking onto ordinary ground must both
// clear the ice flag and turn control on.
TEST(GroundSensor, SteppingFromIceOntoGroundDropsTheIceFlagAtOnce) {
    Harness h;
    h.LoadText(Scene({Floor("Ice", -6, 0, "IceGround"), Floor("Ground", 0, 8), Player(-2, 0)}));
    h.Seconds(0.5);
    Character ch(h);
    ASSERT_TRUE(ch.sensor()->isIceGround);
    EXPECT_FALSE(ch.sensor()->isGroundControl) << "landed on the ice from the air";
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return ch.position().x > 1; }));
    EXPECT_TRUE(ch.sensor()->isGround);
    EXPECT_FALSE(ch.sensor()->isIceGround);
    EXPECT_TRUE(ch.sensor()->isGroundControl);
}

TEST(GroundSensor, InfiniteJumpsJumpInMidAir) {
    Harness h;
    // The scene has no floor, and the override sets infiniteJump on the sensor's own object. The
    // character falls from the start, so ground contact cannot explain the jumps.
    h.LoadText(Scene({Player(0, 0, "", R"("IsGroundedController": {"components": [
                         {"type": "IsGroundedController", "infiniteJump": true}]})")}));
    h.Frames(2);
    Character ch(h);
    for (int jump = 0; jump < 3; ++jump) {
        h.Seconds(0.5);
        ASSERT_LT(ch.velocity().y, 0) << "falling, nothing below";
        ch.PressJump();
        h.Frames(1);
        EXPECT_FLOAT_EQ(ch.velocity().y, 10) << jump;
        // Releasing makes the next PressJump a new press. Each jump sets the speed to 10 whatever
        // the falling speed was.
        ch.ReleaseJump();
    }
}

TEST(GroundSensor, TheExitDelayStandsStillWithTheGameClock) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(WalkOffTheLedge(h));
    Character ch(h);
    // A full second at time scale 0 is five times the delay, yet the character stays grounded.
    // Once the clock runs again, 0.25 seconds are enough to end it.
    h.rt().SetTimeScale(0);
    h.Seconds(1);
    EXPECT_TRUE(ch.sensor()->isGround);
    h.rt().SetTimeScale(1);
    h.Seconds(0.25);
    EXPECT_FALSE(ch.sensor()->isGround);
}

// Contacts handed to the sensor directly, to time two exits exactly.
TEST(GroundSensor, ANewExitDelayReplacesTheOneBefore) {
    Harness h;
    // The floors lie far away and the body has no gravity, so physics adds no contacts and only
    // the calls below drive the sensor.
    h.LoadText(Scene({Block("FloorA", "Ground", 50, 50, 1, 1), Block("FloorB", "Ground", 60, 50, 1, 1),
                      Player(0, 0, R"({"type": "Rigidbody2D", "gravityScale": 0})")}));
    h.Frames(1);
    Character ch(h);
    auto* sensor = ch.sensor();
    engine::Collision2D a, b;
    a.gameObject = h.Find("FloorA");
    b.gameObject = h.Find("FloorB");
    sensor->OnCollisionEnter2D(a);
    sensor->OnCollisionEnter2D(b);
    // Floor A is left at 0 and floor B at 0.1. At 0.25 the first delay would be over, but the
    // second lasts until 0.3, so the character is still grounded; at 0.35 it is not.
    sensor->OnCollisionExit2D(a);
    h.Seconds(0.1);
    sensor->OnCollisionExit2D(b);
    h.Seconds(0.15);
    EXPECT_TRUE(sensor->isGround) << "the first delay would have ended the grace of the second";
    h.Seconds(0.1);
    EXPECT_FALSE(sensor->isGround);
}

TEST(GroundSensor, ALandingDuringTheDelayKeepsTheCharacterGrounded) {
    Harness h;
    h.LoadText(Scene({Block("FloorA", "Ground", 50, 50, 1, 1),
                      Player(0, 0, R"({"type": "Rigidbody2D", "gravityScale": 0})")}));
    h.Frames(1);
    Character ch(h);
    auto* sensor = ch.sensor();
    engine::Collision2D a;
    a.gameObject = h.Find("FloorA");
    sensor->OnCollisionEnter2D(a);
    sensor->OnCollisionExit2D(a);
    h.Seconds(0.1);
    // The landing comes halfway through the delay and must cancel it. If it kept running, isGround
    // would turn off at 0.2, well within the half second that follows.
    sensor->OnCollisionEnter2D(a);
    h.Seconds(0.5);
    EXPECT_TRUE(sensor->isGround);
    EXPECT_FALSE(sensor->groundDeactiveControl);
}

TEST(GroundSensor, WithoutTheCharactersBodyRestingContactsAreSkippedWithOneErrorLine) {
    Harness h;
    // The object tagged Player has no Rigidbody2D, and the sensor sits on a separate object. Three
    // resting contacts must give one error line in total, not one for each contact.
    h.LoadText(Scene({Block("FloorA", "Ground", 50, 50, 1, 1), R"({"name": "Hero", "tag": "Player"})",
                      R"({"name": "Feet", "tag": "IsGroundedController",
                          "components": [{"type": "IsGroundedController"}]})"}));
    h.Frames(1);
    auto* sensor = h.Find("Feet")->GetComponent<fakeout::IsGroundedController>();
    engine::Collision2D a;
    a.gameObject = h.Find("FloorA");
    sensor->OnCollisionEnter2D(a);
    sensor->OnCollisionExit2D(a);
    for (int i = 0; i < 3; ++i) sensor->OnCollisionStay2D(a);
    EXPECT_TRUE(sensor->groundDeactiveControl) << "a resting contact without a body does not touch the floor";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("resting contacts are not counted", engine::LogLevel::Error));
}

}  // namespace
