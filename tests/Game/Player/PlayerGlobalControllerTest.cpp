/*
 * Checks how the character's driver ties its parts together frame by frame: ground sensor, input
 * state, jump, movement and upright angle, plus the saved current level. A typical test loads an
 * inline scene, runs a frame so the scripts have started, sets sensor or input flags through
 * Character, then runs more frames and reads velocity and flags back. The order matters, because a
 * flag set between frames is only acted on by the next one. Other cases take parts away, before or
 * during play, and check what is reported and what still works.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Game/Player/PlayerScenes.h"

using namespace fakeout::test::scenes;
using fakeout::test::Harness;
using fakeout::test::HarnessOptions;

namespace {

// The character floating still: no floor, no gravity, so the tests set the sensor themselves.
std::string Floating(const std::string& jumpFields = "") {
    // jumpFields is the inside of a JSON object, without braces. When it is empty, no jump entry
    // is added and the template's own jump settings stand.
    return Player(
        0, 0,
        R"({"type": "Rigidbody2D", "gravityScale": 0})" +
            (jumpFields.empty() ? "" : R"(, {"type": "PlayerJumpController", )" + jumpFields + "}"));
}

// An empty storedBefore means the key is not written before the scene loads; an empty storedAfter
// means the key must not exist afterwards, which is stricter than an empty string.
struct LevelCase {
    const char* scene;
    std::optional<std::string> storedBefore;
    std::optional<std::string> storedAfter;
};

class CurrentLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(CurrentLevel, IsStoredAndSavedOnlyForALevelItself) {
    const LevelCase& c = GetParam();
    HarnessOptions options;
    // The result is read after Restart, so the preferences have to outlive it.
    options.keepPrefs = true;
    Harness h(options);
    // Written and saved before the scene loads, so the character finds the earlier level already
    // stored when it starts.
    if (c.storedBefore) {
        h.prefs().SetString("CurrentLevel", *c.storedBefore);
        h.prefs().Save();
    }
    h.LoadText(Scene({Floating()}), c.scene);
    h.Frames(2);
    h.Restart();  // what was saved, not just what is in memory
    if (c.storedAfter) {
        EXPECT_EQ(h.prefs().GetString("CurrentLevel", "<none>"), *c.storedAfter) << c.scene;
    } else {
        EXPECT_FALSE(h.prefs().HasKey("CurrentLevel")) << c.scene;
    }
}

// Names ending in exactly "Plus" or "Back" leave the stored level alone, whatever comes before the
// ending: CashBack keeps L2. The match is case-sensitive and only at the end, so Surplus and
// L3Backs count as levels and replace L2. L3Plus with nothing stored must not create the key.
INSTANTIATE_TEST_SUITE_P(Scenes, CurrentLevel,
                         ::testing::Values(LevelCase{"L3", std::nullopt, "L3"}, LevelCase{"L3", "L2", "L3"},
                                           LevelCase{"L3Plus", "L3", "L3"}, LevelCase{"L3Back", "L3", "L3"},
                                           LevelCase{"L3Plus", std::nullopt, std::nullopt},
                                           LevelCase{"CashBack", "L2", "L2"},
                                           LevelCase{"SurPlus", "L2", "L2"},
                                           LevelCase{"Surplus", "L2", "Surplus"},
                                           LevelCase{"L3Backs", "L2", "L3Backs"}));

TEST(PlayerGlobalController, JumpClearsTheSensorsAndTheInputStatesOwnFlags) {
    Harness h;
    h.LoadText(Scene({Floating()}));
    h.Frames(1);
    Character ch(h);
    ch.sensor()->isGround = true;
    // One call raises both the jump and the colour request; the checks below tell them apart, as a
    // plain jump uses up only the first.
    ch.inputs()->SetJumpPressedTrue();
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().y, 10);
    EXPECT_FALSE(ch.inputs()->isJumpPressed);
    EXPECT_FALSE(ch.sensor()->isGround);
    EXPECT_TRUE(ch.inputs()->isColorChange) << "only the colour mode uses the colour request";
}

// The sensor is never set, so the two requests part ways in the air: the colour request is used at
// once, moving from the starting Red to Green, while the jump request stays.
TEST(PlayerGlobalController, ColourModeClearsTheInputStatesColourRequest) {
    Harness h;
    h.LoadText(Scene({Floating(R"("colorActive": true)")}));
    h.Frames(1);
    Character ch(h);
    ch.inputs()->SetJumpPressedTrue();
    h.Frames(1);
    EXPECT_FALSE(ch.inputs()->isColorChange);
    EXPECT_TRUE(ch.inputs()->isJumpPressed) << "not grounded: the request waits for landing";
    EXPECT_EQ(ch.jump()->activeColorType, fakeout::ColorType::Green);
}

TEST(PlayerGlobalController, SetsATiltedCharacterUprightOnTheNextFrame) {
    Harness h;
    h.LoadText(Scene({Floating()}));
    h.Frames(1);
    Character ch(h);
    ch.root()->transform().SetLocalEulerAngles({0, 0, 30});
    h.Frames(1);
    EXPECT_EQ(ch.root()->transform().localEulerAngles(), engine::Vec3(0, 0, 0));
    // The angle is kept as written, so 360 can be told from 0: a correction that compared the raw
    // number with 0 would rewrite it and fail here.
    ch.root()->transform().SetLocalEulerAngles({0, 0, 360});
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.root()->transform().localEulerAngles().z, 360) << "360 degrees is upright already";
    // This also puts z back to 0, leaving the x tilt as the only thing that could be corrected.
    ch.root()->transform().SetLocalEulerAngles({25, 0, 0});
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.root()->transform().localEulerAngles().x, 25) << "only a tilt about z is corrected";
}

// A rider of a turned parent: the parent's angle must be undone too, in the world.
TEST(PlayerGlobalController, KeepsARiderOfATurnedParentUprightInTheWorld) {
    struct Case {
        float parentZ, childZ;
    };
    // Each pair starts with a world tilt to undo: 30, -35, 15 and 400, which is the same as 40.
    // Clearing only the local angle would leave the first rider at 30.
    for (Case c : {Case{30, 0}, Case{-45, 10}, Case{90, -90 + 15}, Case{400, 0}}) {
        Harness h;
        h.LoadText(Scene({Floating(), R"({"name": "Turner"})"}));
        h.Frames(1);
        Character ch(h);
        engine::GameObject* turner = h.Find("Turner");
        ASSERT_NE(turner, nullptr);
        turner->transform().SetLocalEulerAngles({0, 0, c.parentZ});
        ch.root()->SetParent(turner, true);
        // Set after the parenting, so the rider starts from the case's own local angle whatever
        // SetParent did to it.
        ch.root()->transform().SetLocalEulerAngles({0, 0, c.childZ});
        h.Frames(1);
        // Repeat folds the angle into -180 to 180, so a result just below a full turn counts as
        // close to 0: 359.9995 becomes -0.0005.
        EXPECT_NEAR(engine::mathf::Repeat(ch.root()->transform().rotationZ() + 180, 360) - 180, 0, 1e-3)
            << "parent " << c.parentZ << ", rider " << c.childZ;
        // The parent keeps turning (a rotating platform): the rider stays upright each frame.
        turner->transform().SetLocalEulerAngles({0, 0, c.parentZ + 7});
        h.Frames(1);
        EXPECT_NEAR(engine::mathf::Repeat(ch.root()->transform().rotationZ() + 180, 360) - 180, 0, 1e-3)
            << "after the parent turned on, parent " << c.parentZ;
    }
}

// The press arrives through the input action, not the driver, so it is recorded while the driver
// is disabled. Nothing uses it up for ten frames, and the first frame with the driver enabled
// turns it into a jump.
TEST(PlayerGlobalController, AJumpRequestedWhileFrozenIsUsedWhenTheDriverIsBack) {
    Harness h;
    h.LoadText(Scene({Floating()}));
    h.Frames(1);
    Character ch(h);
    ch.sensor()->isGround = true;
    ch.driver()->SetEnabled(false);
    ch.PressJump();
    h.Frames(10);
    EXPECT_FLOAT_EQ(ch.velocity().y, 0) << "a frozen character does not jump";
    EXPECT_TRUE(ch.inputs()->isJumpPressed);
    ch.driver()->SetEnabled(true);
    h.Frames(1);
    EXPECT_FLOAT_EQ(ch.velocity().y, 10);
}

// The driver keeps what its handles gave until something is destroyed: a collaborator destroyed
// in play must stop being driven, and a destruction elsewhere must leave the others driven.
TEST(PlayerGlobalController, AfterADestructionInPlayDrivesOnlyWhatIsLeft) {
    for (bool jumpGoes : {true, false}) {
        SCOPED_TRACE(jumpGoes ? "the jump goes" : "another object goes");
        Harness h;
        h.LoadText(Scene({Floating(), R"({"name": "Crate"})"}));
        h.Frames(2);
        Character ch(h);
        if (jumpGoes)
            h.rt().Destroy(ch.jump());
        else
            h.rt().Destroy(h.Find("Crate"));
        h.Frames(1);  // destroyed at the end of the frame
        // Set only after the frame that ends with the destruction; a press made earlier would be
        // used up by a jump that is still there.
        ch.sensor()->isGround = true;
        ch.inputs()->SetJumpPressedTrue();
        h.Frames(1);
        // With the jump gone there is no rise and the press stays pending; with only the crate
        // gone the press gives 10 and is cleared.
        EXPECT_FLOAT_EQ(ch.velocity().y, jumpGoes ? 0 : 10);
        EXPECT_EQ(ch.inputs()->isJumpPressed, jumpGoes);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    }
}

TEST(PlayerGlobalController, ACharacterMissingItsPartsIsReportedOnceAndKeepsRunning) {
    Harness h;
    h.LoadText(Scene(
        {R"({"name": "Player", "tag": "Player", "components": [{"type": "PlayerGlobalController"}]})"}));
    h.Frames(30);
    // A single entry over thirty frames has to name all the missing parts, so the six checks below
    // look into the same message.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    for (const char* part : {"PlayerInputs", "Rigidbody2D", "Animator", "PlayerMovementController",
                             "PlayerJumpController", "IsGroundedController"})
        EXPECT_TRUE(h.log().Contains(part, engine::LogLevel::Error)) << part;
}

}  // namespace

namespace {

// Changes the template's PlayerInputs object through its overrides, with fields as bare JSON text;
// gravity stays off, so horizontal speed is all that matters.
std::string WithInputs(const std::string& fields) {
    return Player(0, 0, R"({"type": "Rigidbody2D", "gravityScale": 0})",
                  R"("PlayerInputs": {"components": [{"type": "PlayerInputs", )" + fields + "}]}");
}

TEST(PlayerGlobalController, OnADelayedLevelTheCharacterFollowsTheKeysLate) {
    Harness h;
    h.LoadText(Scene({WithInputs(R"("delayActive": true)")}));
    h.Frames(1);
    Character ch(h);
    ch.Hold(1);
    // The key is injected between frames, so the delay is counted from the next frame, the first
    // that can see it. The speed must then appear no sooner than 0.1 s later, less a rounding
    // margin, and within two further frames.
    double pressed = h.rt().time().time + h.frameTime();
    ASSERT_TRUE(RunUntil(h, 1, [&] { return ch.velocity().x != 0; }));
    EXPECT_GE(h.rt().time().time - pressed, 0.1 - 1e-4);
    EXPECT_LT(h.rt().time().time - pressed, 0.1 + 2 * h.frameTime());
    EXPECT_FLOAT_EQ(ch.velocity().x, 5);
}

TEST(PlayerGlobalController, OnATiltLevelTheDevicesTiltSteers) {
    Harness h;
    h.LoadText(Scene({WithInputs(R"("tiltControlActive": true)")}));
    h.Frames(1);
    Character ch(h);
    engine::Input(h.rt()).InjectAcceleration({-0.2f, -1, 0});
    h.Frames(3);
    // A sideways tilt of -0.2 steers at -0.6 of the full speed 5, so -3 units/s, and the character
    // is mirrored to face left.
    EXPECT_FLOAT_EQ(ch.velocity().x, 5 * -0.6f);
    EXPECT_EQ(ch.root()->transform().localScale().x, -1);
}

}  // namespace
