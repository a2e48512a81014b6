// The following camera: bounds, easing per rendered frame, and its set-up.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/CameraController.h"
#include "Support/Harness.h"

using fakeout::CameraController;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Values for one camera scene. The markers span x -10 to 10 and y -5 to 5, and smoothSpeed 1
// covers the whole way in one frame, so a test that is not about easing can compare exact
// positions.
struct Rig {
    float left = -10, right = 10, bottom = -5, top = 5;
    float xOffset = 0, yOffset = 0;
    float smoothSpeed = 1;
    // Goes into the CameraController object after yOffset, so it must start with a comma when it
    // is not empty.
    std::string extraFields;
    std::string skipMarker;  // a marker left out of the scene
    bool withPlayer = true;
};

// The text ends in a comma because the Lens child always follows; for the skipped marker it is
// empty and the list stays valid JSON. The camera stands at x 0, y 0, so the local position given
// here is the world position as well.
std::string Marker(const Rig& rig, const std::string& name, float x, float y) {
    if (rig.skipMarker == name) return "";
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [{"type": "SpriteRenderer"}]},)";
}

std::string CameraScene(const Rig& rig, float playerX, float playerY) {
    std::string markers = Marker(rig, "LeftLimit", rig.left, 0) + Marker(rig, "RightLimit", rig.right, 0) +
                          Marker(rig, "TopLimit", 0, rig.top) + Marker(rig, "BottomLimit", 0, rig.bottom);
    // A child that is no marker: it closes the list without a comma and lets a test check that it
    // stays attached to the camera.
    markers += R"({"name": "Lens"})";
    std::string player = rig.withPlayer ? R"({"name": "Player", "tag": "Player", "position": [)" +
                                              std::to_string(playerX) + ", " + std::to_string(playerY) + "]},"
                                        : "";
    return SceneJson("[" + player + R"(
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}, {"type": "CameraController", "smoothSpeed": )" +
                     std::to_string(rig.smoothSpeed) + R"(, "xOffset": )" + std::to_string(rig.xOffset) +
                     R"(, "yOffset": )" + std::to_string(rig.yOffset) + rig.extraFields + R"(}],
       "children": [)" +
                     markers + "]}]");
}

engine::Vec3 CameraAt(Harness& h) {
    return h.Tagged("MainCamera")->transform().position();
}

struct BoundsCase {
    const char* what;
    Rig rig;
    float playerX, playerY;
    float expectX, expectY;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.what;
}

class CameraBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CameraBounds, SnapsOntoTheLimitedTarget) {
    const BoundsCase& c = GetParam();
    Harness h;
    h.LoadText(CameraScene(c.rig, c.playerX, c.playerY));
    h.Frames(2);
    EXPECT_FLOAT_EQ(CameraAt(h).x, c.expectX) << c.what;
    EXPECT_FLOAT_EQ(CameraAt(h).y, c.expectY) << c.what;
    EXPECT_FLOAT_EQ(CameraAt(h).z, -10) << c.what;
}

// An offset moves both bounds of its axis inward: 2 and 1 turn x -10 to 10 into -8 to 8 and y -5
// to 5 into -4 to 4.
Rig Insets(float x, float y) {
    Rig r;
    r.xOffset = x;
    r.yOffset = y;
    return r;
}

Rig Crossed() {
    // Lower bounds above upper ones: x from 3 down to -1, y from 2 down to -2.
    Rig r;
    // With offsets of 3 the left bound is 0 + 3 = 3 and the right one 2 - 3 = -1; the bottom is -1
    // + 3 = 2 and the top 1 - 3 = -2.
    r.left = 0;
    r.right = 2;
    r.bottom = -1;
    r.top = 1;
    r.xOffset = 3;
    r.yOffset = 3;
    return r;
}

// The crossed cases fix the order of the two checks. A value below the lower bound takes that
// bound, even if it is above the upper one: x = 0 lies under 3 and gives 3. Otherwise a value
// above the upper bound takes the upper one: x = 3 is not below 3, so it gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraBounds,
    ::testing::Values(BoundsCase{"inside", Rig{}, 3, -2, 3, -2},
                      BoundsCase{"left of and below the markers", Rig{}, -30, -30, -10, -5},
                      BoundsCase{"right of and above the markers", Rig{}, 30, 30, 10, 5},
                      BoundsCase{"insets keep the centre inside", Insets(2, 1), -30, 30, -8, 4},
                      BoundsCase{"insets, other corner", Insets(2, 1), 30, -30, 8, -4},
                      BoundsCase{"crossed, below both bounds", Crossed(), -5, -5, 3, 2},
                      BoundsCase{"crossed, between the bounds, still below the lower", Crossed(), 0, 1, 3, 2},
                      BoundsCase{"crossed, exactly the lower bound", Crossed(), 3, 2, -1, -2},
                      BoundsCase{"crossed, above both bounds", Crossed(), 10, 10, -1, -2}));

struct SpeedCase {
    float smoothSpeed;
    float expectX;  // after one frame, from 0 toward 8
};

class CameraSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(CameraSpeed, CoversTheClampedFractionPerFrame) {
    Rig rig;
    rig.smoothSpeed = GetParam().smoothSpeed;
    Harness h;
    h.LoadText(CameraScene(rig, 0, 0));
    // The first frame puts the camera on the character at 0; moving the character before it would
    // make the camera start at 8 with no easing to measure.
    h.Frames(1);
    h.Find("Player")->transform().SetPosition({8, 0, 0});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, GetParam().expectX);
}

// A level opens with the camera where it settles, whatever the scene file says, so that a
// start or a restart does not slide in from the authored position.
TEST(CameraController, StartsWhereItSettles) {
    // A smoothSpeed of 0 never eases, so x = 6 after one frame can only come from the placement at
    // the start. The right bound, 10 - 1.5 = 8.5, does not limit it.
    for (float smoothSpeed : {0.125f, 0.0f}) {
        Rig rig = Insets(1.5f, 0);
        rig.smoothSpeed = smoothSpeed;
        Harness h;
        h.LoadText(CameraScene(rig, 6, 2));
        h.Frames(1);
        EXPECT_FLOAT_EQ(CameraAt(h).x, 6) << "smoothSpeed " << smoothSpeed;
        EXPECT_FLOAT_EQ(CameraAt(h).y, 2);
        EXPECT_FLOAT_EQ(CameraAt(h).z, -10);
        h.Frames(20);
        EXPECT_FLOAT_EQ(CameraAt(h).x, 6) << "nothing left to settle";
    }
}

// In every level of the game, with the character standing, the camera does not move.
TEST(CameraController, RealLevelsStartStill) {
    for (const char* level : {"L1", "L3", "L8", "L12"}) {
        Harness h;
        ASSERT_TRUE(h.Load("Boot"));
        h.Seconds(0.3);
        ASSERT_TRUE(h.Load(level));
        h.Frames(1);
        const engine::Vec3 first = CameraAt(h);
        h.Seconds(0.3);
        EXPECT_NEAR(CameraAt(h).x, first.x, 0.02f) << level;
        EXPECT_NEAR(CameraAt(h).y, first.y, 0.05f) << level;
    }
}

// The fraction is held between 0 and 1: 0.25 covers 2 of the 8 units, 2.5 counts as 1 and does not
// overshoot, and -1 counts as 0 rather than moving away.
INSTANTIATE_TEST_SUITE_P(Cases, CameraSpeed,
                         ::testing::Values(SpeedCase{1, 8}, SpeedCase{2.5f, 8}, SpeedCase{0.5f, 4},
                                           SpeedCase{0.25f, 2}, SpeedCase{0, 0}, SpeedCase{-1, 0}));

// The character at -100 is far outside, so the target is the left bound, -10 + 1.5 = -8.5. The
// extra 60 frames show that the camera does not creep past it.
TEST(CameraController, ConvergesOnTheLeftBoundAndStays) {
    Rig rig = Insets(1.5f, 0);
    rig.smoothSpeed = 0.125f;
    Harness h;
    h.LoadText(CameraScene(rig, -100, 0));
    h.Frames(300);
    EXPECT_NEAR(CameraAt(h).x, -8.5f, 1e-3f);
    h.Frames(60);
    EXPECT_NEAR(CameraAt(h).x, -8.5f, 1e-3f);
}

// Half of the remaining way is covered in each frame: x goes from 0 to 4, then by half of the last
// 4 units to 6, though the time scale is 0 and the second frame lasts 0.25 s.
TEST(CameraController, MovesAtTimeScaleZeroOncePerRenderedFrame) {
    Rig rig;
    rig.smoothSpeed = 0.5f;
    Harness h;
    h.LoadText(CameraScene(rig, 0, 0));
    h.Frames(1);
    h.rt().SetTimeScale(0);
    h.Find("Player")->transform().SetPosition(engine::Vec2{8, 4});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 4);
    EXPECT_FLOAT_EQ(CameraAt(h).y, 2);
    // The step is per frame, not per second: a longer frame covers the same fraction.
    h.SetFrameTime(0.25);
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 6);
}

// The position is written before the character is switched off and remains the target: half of 6
// gives 3, and 30 more halvings leave far less than 0.001.
TEST(CameraController, KeepsEasingTowardADeactivatedCharactersLastPosition) {
    Rig rig;
    rig.smoothSpeed = 0.5f;
    Harness h;
    h.LoadText(CameraScene(rig, 0, 0));
    h.Frames(1);
    engine::GameObject* player = h.Find("Player");
    player->transform().SetPosition({6, 0, 0});
    player->SetActive(false);
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 3);
    h.Frames(30);
    EXPECT_NEAR(CameraAt(h).x, 6, 1e-3f);
}

TEST(CameraController, ZNeverChangesAndOffsetAddsOnlyXAndY) {
    Rig rig;
    rig.extraFields = R"(, "offset": [1, 2, 50])";
    Harness h;
    h.LoadText(CameraScene(rig, 3, 1));
    h.Frames(3);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 4);
    EXPECT_FLOAT_EQ(CameraAt(h).y, 3);
    EXPECT_FLOAT_EQ(CameraAt(h).z, -10);
}

TEST(CameraController, SwitchedOffOrNotTargetingItStaysWhereItIs) {
    for (bool viaTargetPlayer : {false, true}) {
        Rig rig;
        Harness h;
        h.LoadText(CameraScene(rig, 5, 0));
        h.Frames(1);
        ASSERT_FLOAT_EQ(CameraAt(h).x, 5);
        auto* follow = h.Tagged("MainCamera")->GetComponent<CameraController>();
        if (viaTargetPlayer)
            follow->targetPlayer = false;
        else
            follow->SetEnabled(false);
        h.Find("Player")->transform().SetPosition(engine::Vec2{-5, 0});
        h.Frames(5);
        EXPECT_FLOAT_EQ(CameraAt(h).x, 5) << viaTargetPlayer;
        // Switched back on, it eases back from wherever it is.
        follow->targetPlayer = true;
        // Both switches are set whichever one was used, and with smoothSpeed 1 the return to -5
        // takes a single frame.
        follow->SetEnabled(true);
        h.Frames(1);
        EXPECT_FLOAT_EQ(CameraAt(h).x, -5) << viaTargetPlayer;
    }
}

// The markers leave the camera at the start with their world positions kept. As its children they
// would move along with it, and the bounds with them: at x = 7 the left one would be at -3 instead
// of -10.
TEST(CameraController, MarkersStayInPlaceHiddenWhileTheCameraMoves) {
    Rig rig;
    Harness h;
    h.LoadText(CameraScene(rig, 7, 3));
    h.Frames(2);
    ASSERT_FLOAT_EQ(CameraAt(h).x, 7);
    engine::GameObject* camera = h.Tagged("MainCamera");
    for (const char* name : {"LeftLimit", "RightLimit", "TopLimit", "BottomLimit"}) {
        engine::GameObject* marker = h.Find(name);
        ASSERT_NE(marker, nullptr) << name;
        EXPECT_EQ(marker->parent(), nullptr) << name;
        EXPECT_FALSE(marker->GetComponent<engine::SpriteRenderer>()->enabled()) << name;
    }
    EXPECT_FLOAT_EQ(h.Find("LeftLimit")->transform().position().x, -10);
    EXPECT_FLOAT_EQ(h.Find("TopLimit")->transform().position().y, 5);
    EXPECT_EQ(h.Find("Lens")->parent(), camera) << "other children stay with the camera";
}

TEST(CameraController, ATargetDestroyedInPlayStopsTheCameraWithOneErrorLine) {
    for (const char* gone : {"Player", "LeftLimit", "BottomLimit"}) {
        SCOPED_TRACE(gone);
        Rig rig;
        Harness h;
        h.LoadText(CameraScene(rig, 5, 3));
        h.Frames(1);
        ASSERT_FLOAT_EQ(CameraAt(h).x, 5);
        h.rt().Destroy(h.Find(gone));
        h.Frames(1);  // destroyed at the end of the frame
        // When the character is the one destroyed there is nothing to move; for a lost marker the
        // move to -5 shows that the camera really stopped following.
        if (engine::GameObject* player = h.Find("Player"))
            player->transform().SetPosition(engine::Vec2{-5, 0});
        h.Frames(10);
        EXPECT_FLOAT_EQ(CameraAt(h).x, 5);
        EXPECT_FLOAT_EQ(CameraAt(h).y, 3);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(h.log().Contains("stopped following", engine::LogLevel::Error));
    }
}

TEST(CameraController, AMarkerMovedInPlayMovesItsBound) {
    Rig rig;
    Harness h;
    h.LoadText(CameraScene(rig, 8, 4));
    h.Frames(1);
    ASSERT_FLOAT_EQ(CameraAt(h).x, 8);
    engine::GameObject* right = h.Find("RightLimit");
    right->transform().SetPosition(engine::Vec2{6, 0});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 6) << "the moved marker holds the camera back";
    h.Find("TopLimit")->transform().SetPosition(engine::Vec2{0, 2});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).y, 2);

    // Under a moving parent the marker moves without a write of its own.
    engine::GameObject* rail = h.rt().CreateObject("Rail");
    right->SetParent(rail, true);
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 6);
    // The step of 1 takes the marker's world x from 6 to 7, and the bound has to follow although
    // the marker's local position is unchanged.
    rail->transform().SetPosition(engine::Vec2{1, 0});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 7);
    right->SetParent(nullptr, true);
    right->transform().SetPosition(engine::Vec2{20, 0});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 8) << "back at the top level and moved again";
}

TEST(CameraController, AReopenedSceneFollowsItsNewCharacter) {
    Rig rig;
    Harness h;
    h.LoadText(CameraScene(rig, 5, 3));
    h.Frames(1);
    // The handle turns false once its object has gone with the replaced scene, which shows that
    // the camera below follows a new character and not the old one.
    engine::Handle<engine::GameObject> first(h.Find("Player"));
    h.LoadText(CameraScene(rig, -4, 1));
    EXPECT_FALSE(first);
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, -4);
    EXPECT_FLOAT_EQ(CameraAt(h).y, 1);
    h.Find("Player")->transform().SetPosition(engine::Vec2{2, -2});
    h.Frames(1);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 2);
    EXPECT_FLOAT_EQ(CameraAt(h).y, -2);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

struct MissingCase {
    const char* what;
    std::string skipMarker;
    bool withPlayer;
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.what;
}

class CameraMissing : public ::testing::TestWithParam<MissingCase> {};

// The scene text puts the camera at 0, 0 and the character at 5, 3, so any following would show.
// The error comes once in ten frames, and once even where both the character and a marker are
// absent.
TEST_P(CameraMissing, DoesNothingWithOneErrorLine) {
    Rig rig;
    rig.skipMarker = GetParam().skipMarker;
    rig.withPlayer = GetParam().withPlayer;
    Harness h;
    h.LoadText(CameraScene(rig, 5, 3));
    h.Frames(10);
    EXPECT_FLOAT_EQ(CameraAt(h).x, 0) << GetParam().what;
    EXPECT_FLOAT_EQ(CameraAt(h).y, 0) << GetParam().what;
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1) << GetParam().what;
    EXPECT_TRUE(h.log().Contains("CameraController", engine::LogLevel::Error)) << GetParam().what;
    // Nothing was taken apart either.
    for (const char* name : {"LeftLimit", "RightLimit", "TopLimit", "BottomLimit"})
        if (engine::GameObject* marker = h.Find(name)) {
            // Markers are detached only when the set-up is complete, so with one absent the others
            // are still children of the camera; the null check passes over the absent one.
            EXPECT_EQ(marker->parent(), h.Tagged("MainCamera")) << name;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraMissing,
                         ::testing::Values(MissingCase{"no character", "", false},
                                           MissingCase{"no left marker", "LeftLimit", true},
                                           MissingCase{"no right marker", "RightLimit", true},
                                           MissingCase{"no top marker", "TopLimit", true},
                                           MissingCase{"no bottom marker", "BottomLimit", true},
                                           MissingCase{"nothing at all", "TopLimit", false}));

}  // namespace
