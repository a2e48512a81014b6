/*
 * Puts the character into a portal area low in the level and checks that it comes out at the
 * height of the top marker, with its vertical speed limited to 5 in either direction and x, depth
 * and horizontal speed kept. One group of cases places the body in the area with a chosen
 * velocity, another test lets it fall in by gravity, and the last leaves a crate there to show
 * that other bodies stay put.
 */
#include <gtest/gtest.h>

#include "Game/Player/PlayerScenes.h"
#include "Interact/DownUpPortal.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A portal area around (0, -4) and the level's top marker at y = 9 (under the camera, which
// detaches it); the character waits weightless away from the portal.
std::string Portal(const std::string& more = "") {
    std::string camera =
        R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera"}, {"type": "CameraController"}], "children": [
        {"name": "LeftLimit", "position": [-20, 0]}, {"name": "RightLimit", "position": [20, 0]},
        {"name": "TopLimit", "position": [0, 9]}, {"name": "BottomLimit", "position": [0, -9]}]})";
    // The portal covers x -3 to 3 and y -5 to -3, so the character at x = -8 touches it only when
    // a test moves it there. Zero gravity keeps it from falling and its set velocity from
    // changing.
    return Scene({Services(), camera,
                  Block("Portal", "Untagged", 0, -4, 6, 2, true, R"({"type": "DownUpPortal"})"),
                  Player(-8, 0, R"({"type": "Rigidbody2D", "gravityScale": 0})"), more});
}

class DownUpPortalSpeed : public ::testing::TestWithParam<std::pair<float, float>> {};

// Sent to the top marker's height at the same x; a vertical speed above 5 is capped at 5.
TEST_P(DownUpPortalSpeed, IsCappedAtFiveOnTheWayUpToTheTop) {
    auto [in, out] = GetParam();
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Portal());
    h.Frames(2);
    Character hero(h);
    hero.driver()->SetEnabled(false);  // nothing else writes the velocity
    hero.root()->transform().SetPosition(engine::Vec3{1.5f, -4, 0.25f});
    hero.body()->SetVelocity({0.5f, in});
    // One frame moves the body by 0.5 * 0.02 = 0.01 in x before the portal acts, hence the small
    // offset expected below. The height has no such offset, since it is set to the marker's.
    h.Frames(1);
    EXPECT_FLOAT_EQ(hero.position().y, 9);
    EXPECT_NEAR(hero.position().x, 1.5f + 0.5f * 0.02f, 1e-4) << "same x";
    EXPECT_FLOAT_EQ(hero.position().z, 0.25f);
    EXPECT_FLOAT_EQ(hero.velocity().y, out);
    EXPECT_FLOAT_EQ(hero.velocity().x, 0.5f) << "the horizontal speed stays";
}

// The limit works on both signs: -12 becomes -5 and 8 becomes 5, while 3, 0 and exactly 5 or -5
// pass unchanged.
INSTANTIATE_TEST_SUITE_P(Speeds, DownUpPortalSpeed,
                         ::testing::Values(std::pair{-12.0f, -5.0f}, std::pair{3.0f, 3.0f},
                                           std::pair{-5.0f, -5.0f}, std::pair{5.0f, 5.0f},
                                           std::pair{8.0f, 5.0f}, std::pair{0.0f, 0.0f}));

TEST(DownUpPortal, AFallIntoItComesOutAtTheTopStillFalling) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Portal());
    h.Frames(2);
    Character hero(h);
    hero.root()->transform().SetPosition(engine::Vec3{0, 2, 0});
    hero.body()->SetGravityScale(3);
    // The fall starts at y = 2, so a height above 5 can only come from the portal. At triple
    // gravity the character arrives much faster than 5, which makes the limit visible.
    ASSERT_TRUE(RunUntil(h, 2, [&] { return hero.position().y > 5; }));
    EXPECT_FLOAT_EQ(hero.velocity().y, -5);
}

TEST(DownUpPortal, OnlyTheCharacterIsSentUp) {
    Harness h;
    h.SetFrameTime(0.02);
    // The crate starts inside the area and has no gravity, so any change of its height would be
    // the portal's doing.
    h.LoadText(Portal(R"({"name": "Crate", "tag": "Box", "position": [-1, -4], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"));
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(h.Find("Crate")->transform().position().y, -4);
}

}  // namespace
