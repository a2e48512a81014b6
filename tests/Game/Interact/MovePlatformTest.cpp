/*
 * Checks the order in which a MovePlatform visits its waypoints, the timing of its legs, the track
 * it draws and how it carries riders. Scenes are put together as JSON text, loaded into a fresh
 * Harness and stepped by frames until the platform's state or position changes. One waypoint list
 * usually feeds both the scene and the check, so the indices found can be compared directly with
 * those expected. Where time is measured, the frame time is fixed before the scene is loaded, and
 * the tolerances follow from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/MovePlatform.h"

using fakeout::MovePlatform;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Depth may be left out, so flat waypoints are written as pairs. The same type also gives the
// platform's starting place.
struct Dot {
    float x, y, z = 0;
};

// The waypoint holder, as a top-level object or under the platform.
std::string Dots(const std::vector<Dot>& dots) {
    // The children are named Dot0, Dot1 and so on in list order, and that order is the route.
    // Every child but the first is preceded by a comma.
    std::string children;
    for (size_t i = 0; i < dots.size(); ++i)
        children += std::string(i ? ", " : "") + R"({"name": "Dot)" + std::to_string(i) +
                    R"(", "position": [)" + Num(dots[i].x) + ", " + Num(dots[i].y) + ", " + Num(dots[i].z) +
                    "]}";
    return R"({"name": "Dots", "id": "dots", "children": [)" + children + "]}";
}

// A bare mover with the track templates; `fields` adds MovePlatform fields.
std::string Mover(const std::string& mode, Dot at, const std::string& fields, const std::vector<Dot>& dots,
                  bool dotsUnderPlatform = false) {
    // The ease is fixed to Linear, so distance grows evenly with time; the check half way along a
    // leg relies on it. Extra fields bring their own separator only when there are some.
    std::string platform =
        R"({"name": "Platform", "position": [)" + Num(at.x) + ", " + Num(at.y) + ", " + Num(at.z) +
        R"(], "components": [
        {"type": "MovePlatform", "rotationType": ")" +
        mode + R"(", "moveTargetDots": "#dots", "endPoint": "#dot", "bar": "#bar", "ease": "Linear")" +
        (fields.empty() ? "" : ", " + fields) + "}]";
    // Under the platform the waypoints are relative to it: with the platform at x 10, a waypoint
    // given as x 4 lies at x 14 in the world.
    if (dotsUnderPlatform) platform += R"(, "children": [)" + Dots(dots) + "]";
    platform += "}";
    // The templates are inactive, so that Copies(), which visits active objects, finds the drawn
    // track and not the templates themselves.
    std::string templates = R"({"name": "TrackDot", "id": "dot", "active": false,
            "components": [{"type": "SpriteRenderer", "sprite": "shape:circle"}]},
        {"name": "TrackBar", "id": "bar", "active": false,
            "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"}]})";
    // The holder goes in either here or under the platform, so the id "dots" occurs just once.
    return Scene({templates, platform, dotsUnderPlatform ? "" : Dots(dots)});
}

// Depth is left out of the distance, because the mover keeps its own. On equal distances the
// earlier waypoint wins.
int NearestDot(const engine::Vec3& p, const std::vector<Dot>& dots) {
    int best = -1;
    float bestDistance = 1e9f;
    for (size_t i = 0; i < dots.size(); ++i) {
        float d = std::hypot(p.x - dots[i].x, p.y - dots[i].y);
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    // Close is not enough: farther than 0.001 from every waypoint gives -1, so a leg that ends
    // between waypoints shows up as a wrong entry in the list.
    return bestDistance < 1e-3f ? best : -1;
}

// Runs frames and lists where each leg ended (the waypoint the mover stands on after it).
std::vector<int> Arrivals(Harness& h, MovePlatform& platform, const std::vector<Dot>& dots, size_t count) {
    // A leg's end is the change of MoveActive() from true to false between two frames, so the
    // platform must be seen idle for at least one frame between legs. The position is read after
    // that frame, with any jump already done.
    std::vector<int> out;
    bool wasMoving = false;
    // The limit keeps a platform that never moves from hanging the test; the list then comes back
    // short and the comparison fails.
    for (int frame = 0; frame < 2000 && out.size() < count; ++frame) {
        h.Frames(1);
        if (wasMoving && !platform.MoveActive())
            out.push_back(NearestDot(platform.transform().position(), dots));
        wasMoving = platform.MoveActive();
    }
    return out;
}

// The length of arrivals also sets how many legs are run.
struct TravelCase {
    const char* mode;
    std::vector<int> arrivals;
};

class MovePlatformTravel : public ::testing::TestWithParam<TravelCase> {};

// Three waypoints; the platform starts on waypoint 0, so the first leg heads for waypoint 1.
TEST_P(MovePlatformTravel, LegsVisitTheWaypointsInTheModesOrder) {
    // The points form a corner, so the closing leg from waypoint 2 to waypoint 0 is a diagonal of
    // its own and not a way back over waypoint 1.
    const std::vector<Dot> dots = {{0, 0}, {2, 0}, {2, 2}};
    Harness h;
    h.LoadText(Mover(GetParam().mode, {0, 0}, R"("speed": 20)", dots));
    auto* platform = h.Get<MovePlatform>("Platform");
    EXPECT_EQ(Arrivals(h, *platform, dots, GetParam().arrivals.size()), GetParam().arrivals);
}

// The lists go past one full cycle to catch a wrong turn at its end. Loop makes two rounds of
// three and one more leg; StartEnd goes out and back twice, four legs each time.
INSTANTIATE_TEST_SUITE_P(
    Modes, MovePlatformTravel,
    ::testing::Values(TravelCase{"Loop", {1, 2, 0, 1, 2, 0, 1}},
                      TravelCase{"StartEnd", {1, 2, 1, 0, 1, 2, 1, 0}},
                      // Arriving at the last waypoint jumps to waypoint 0 in the same frame.
                      TravelCase{"Teleportation", {1, 0, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.mode); });

// With two waypoints the closing leg of a loop is the same as the way back, so both modes must
// give the same list.
TEST(MovePlatform, TwoWaypointsShuttleInBothBackAndForthAndLoopModes) {
    const std::vector<Dot> dots = {{0, 0}, {3, 0}};
    for (const char* mode : {"StartEnd", "Loop"}) {
        SCOPED_TRACE(mode);
        Harness h;
        h.LoadText(Mover(mode, {0, 0}, R"("speed": 30)", dots));
        EXPECT_EQ(Arrivals(h, *h.Get<MovePlatform>("Platform"), dots, 6),
                  (std::vector<int>{1, 0, 1, 0, 1, 0}));
    }
}

TEST(MovePlatform, ALegTakesItsLengthOverSpeedAndKeepsTheMoversDepth) {
    Harness h;
    h.SetFrameTime(0.02);
    // The waypoints lie at other depths; the mover stays at its own.
    h.LoadText(Mover("Loop", {0, 0, 1.5f}, R"("speed": 2)", {{0, 0, 7}, {3, 0, -2}}));
    auto* platform = h.Get<MovePlatform>("Platform");
    // The first leg begins in this frame, so the clock is read after it; that leaves about a frame
    // of uncertainty.
    h.Frames(1);
    const double start = h.rt().time().time;
    ASSERT_TRUE(RunUntil(h, 3, [&] { return !platform->MoveActive(); }));
    // Length 3 over speed 2 gives 1.5 s. The waypoints' depths, 7 and -2, must not count: with
    // them the leg would be about 9.5 long and take over 4.7 s.
    EXPECT_NEAR(h.rt().time().time - start, 1.5, 0.03);
    EXPECT_NEAR(platform->transform().position().x, 3, 1e-4);
    EXPECT_FLOAT_EQ(platform->transform().position().z, 1.5f);
    // Half of the 1.5 s return leg. A frame moves the platform by 0.04, so the tolerance of 0.1
    // allows for two and a half frames.
    h.Seconds(0.75);
    EXPECT_NEAR(platform->transform().position().x, 1.5, 0.1) << "linear: half way back after half the time";
}

struct DelayCase {
    const char* mode;
    int legs;
};

// Five legs of Loop include the closing one, the third. In Teleportation the second leg ends in
// the jump, so the third is the first one after it.
class MovePlatformDotDelay : public ::testing::TestWithParam<DelayCase> {};

// Every leg waits dotDelayTime first: the closing leg of a loop and the first leg after a jump too.
TEST_P(MovePlatformDotDelay, IsWaitedBeforeEveryLeg) {
    // At speed 50 a leg of length 1 takes 0.02 s, a single frame, so nearly all the time that
    // passes is delay.
    const std::vector<Dot> dots = {{0, 0}, {1, 0}, {1, 1}};
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Mover(GetParam().mode, {0, 0}, R"("speed": 50, "dotDelayTime": 0.5)", dots));
    auto* platform = h.Get<MovePlatform>("Platform");
    h.Frames(1);  // the first leg is asked for on the first frame
    std::vector<double> waits;
    for (int leg = 0; leg < GetParam().legs; ++leg) {
        // Standing on a waypoint (after a jump: on waypoint 0) until the leg's delay is over.
        const double since = h.rt().time().time;
        const engine::Vec3 at = platform->transform().position();
        // The end of the wait is read from the position, so the result does not depend on what
        // MoveActive() reports during the delay.
        ASSERT_TRUE(RunUntil(h, 2, [&] {
            engine::Vec3 p = platform->transform().position();
            return std::hypot(p.x - at.x, p.y - at.y) > 1e-5f;
        }));
        waits.push_back(h.rt().time().time - since);
        // The leg has to be over before the next round notes its starting time and place, or
        // travel would be counted as waiting.
        ASSERT_TRUE(RunUntil(h, 2, [&] { return !platform->MoveActive(); }));
    }
    ASSERT_EQ(static_cast<int>(waits.size()), GetParam().legs);
    // The tolerance is a little over two frames, since both the arrival and the first movement are
    // noticed only at the end of a frame.
    for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], 0.5, 0.045) << "leg " << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, MovePlatformDotDelay,
                         ::testing::Values(DelayCase{"Loop", 5}, DelayCase{"Teleportation", 4}),
                         [](const auto& info) { return std::string(info.param.mode); });

// The top-level, active copies of a track template.
std::vector<engine::GameObject*> Copies(Harness& h, const std::string& name) {
    // The copies come in the order the runtime visits them, and the track test compares them index
    // by index with the waypoints.
    std::vector<engine::GameObject*> out;
    h.rt().ForEachActiveObject([&](engine::GameObject& o) {
        if (o.name() == name && !o.parent()) out.push_back(&o);
    });
    return out;
}

// The centre is relative to the platform's start, so the test adds 10 to x. The rotation is in
// degrees and compared as it is: -90 and 270 would not match.
struct Bar {
    float x, y, rotation, width;
};

// bars lists the expected bars in drawing order and stays empty where no track is drawn.
struct TrackCase {
    const char* name;
    const char* mode;
    std::vector<Dot> dots;
    std::vector<Bar> bars;
    bool bgActive = true;
};

class MovePlatformTrack : public ::testing::TestWithParam<TrackCase> {};

TEST_P(MovePlatformTrack, DrawsMarkersAndBarsAlongTheWaypoints) {
    const TrackCase& c = GetParam();
    Harness h;
    // The holder sits under the platform in the scene and is detached at start, where it is.
    h.LoadText(Mover(c.mode, {10, 0},
                     std::string(R"("speed": 1, "bgActive": )") + (c.bgActive ? "true" : "false"), c.dots,
                     true));
    h.Frames(1);
    auto* holder = h.Find("Dots");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->parent(), nullptr);
    // Detaching has to keep the world position: waypoint 1, at x 4 under a platform at x 10, must
    // still be at 14.
    EXPECT_NEAR(holder->GetChild(1)->transform().position().x, 10 + c.dots[1].x, 1e-4)
        << "waypoints stay put";

    auto dots = Copies(h, "TrackDot");
    // A teleporting platform draws no track even with bgActive set, so either condition alone
    // brings the expected counts to zero.
    const bool drawn = c.bgActive && std::string(c.mode) != "Teleportation";
    // A fatal check, because the loop below uses the same index for the copies and the case's
    // list.
    ASSERT_EQ(dots.size(), drawn ? c.dots.size() : 0u);
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Vec3 p = dots[i]->transform().position();
        EXPECT_NEAR(p.x, 10 + c.dots[i].x, 1e-4);
        EXPECT_NEAR(p.y, c.dots[i].y, 1e-4);
        EXPECT_NEAR(p.z, c.dots[i].z + MovePlatform::kDotDepth, 1e-4) << "behind the waypoint";
    }
    auto bars = Copies(h, "TrackBar");
    ASSERT_EQ(bars.size(), drawn ? c.bars.size() : 0u);
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Vec3 p = bars[i]->transform().position();
        EXPECT_NEAR(p.x, 10 + c.bars[i].x, 1e-4);
        EXPECT_NEAR(p.y, c.bars[i].y, 1e-4);
        EXPECT_NEAR(p.z, MovePlatform::kBarDepth, 1e-4);
        EXPECT_NEAR(bars[i]->transform().localEulerAngles().z, c.bars[i].rotation, 1e-3);
        auto* sprite = bars[i]->GetComponent<engine::SpriteRenderer>();
        // The bar gets its length through the sprite's size, and its height stays 1 whatever the
        // length.
        EXPECT_NEAR(sprite->size.x, c.bars[i].width, 1e-4);
        EXPECT_FLOAT_EQ(sprite->size.y, 1);
    }
    // The track stays where it was drawn while the platform travels.
    h.Seconds(1);
    // At speed 1 the platform has moved about one unit by now, so a bar that moved with it would
    // be far outside the tolerance.
    if (!bars.empty()) {
        EXPECT_NEAR(bars[0]->transform().position().x, 10 + c.bars[0].x, 1e-4);
    }
}

// A bar sits midway between its two waypoints, is as wide as they are apart, and its angle points
// from the leg's end back to its start. For (4, 3) to (0, 0) that gives centre (2, 1.5), width 5
// and atan(3/4), or 36.87 degrees. StartEnd has no closing leg and so one bar fewer.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovePlatformTrack,
    ::testing::Values(
        // Level bar: +180; rising bar: -90; the closing bar falls back to the start: +36.87.
        TrackCase{"Loop",
                  "Loop",
                  {{0, 0}, {4, 0}, {4, 3}},
                  {{2, 0, 180, 4}, {4, 1.5f, -90, 3}, {2, 1.5f, 36.8699f, 5}}},
        TrackCase{"StartEnd", "StartEnd", {{0, 0}, {4, 0}, {4, 3}}, {{2, 0, 180, 4}, {4, 1.5f, -90, 3}}},
        // Two waypoints in a loop: two bars over the same segment.
        TrackCase{"LoopOfTwo", "Loop", {{0, 0}, {4, 0}}, {{2, 0, 180, 4}, {2, 0, 0, 4}}},
        TrackCase{"Teleportation", "Teleportation", {{0, 0}, {4, 0}}, {}},
        TrackCase{"Hidden", "Loop", {{0, 0}, {4, 0}}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A floor on the left, a 2-wide platform (trigger area above its surface) ferrying between
// x = 1 and x = 5, and whatever stands on it.
std::string Ferry(const std::string& mode, const std::string& riders, float delay = 0.5f) {
    // The solid box has its top at y 0. The trigger area lies directly on it, from y 0 to 1.2, and
    // is slightly narrower than the platform, so something standing against its side is not taken.
    std::string platform = R"({"name": "Platform", "tag": "Ground", "position": [1, -0.25], "components": [
        {"type": "BoxCollider2D", "size": [2, 0.5]},
        {"type": "BoxCollider2D", "size": [1.9, 1.2], "offset": [0, 0.85], "isTrigger": true},
        {"type": "MovePlatform", "rotationType": ")" +
                           mode + R"(", "speed": 2, "ease": "Linear", "dotDelayTime": )" + Num(delay) +
                           R"(, "moveTargetDots": "#dots"}]})";
    return Scene({Services(), Floor("Floor", -6, 0), platform, Dots({{1, -0.25f}, {5, -0.25f}}), riders});
}

// The height given is that of the centre: at y 0.3 the crate's underside is 0.05 above the
// platform, already inside the trigger area.
std::string Crate(const std::string& name, const std::string& tag, float x, float y) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + Num(x) + ", " + Num(y) +
           R"(], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})";
}

TEST(MovePlatformRiders, TheCharacterRidesAlongAndJumpingOffReleasesIt) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Ferry("StartEnd", Player(1, 0)));
    Character hero(h);
    engine::GameObject* platform = h.Find("Platform");
    // Shorter than the 0.5 s delay, so the character is taken while the platform still stands at x
    // 1.
    h.Seconds(0.3);
    ASSERT_EQ(hero.root()->parent(), platform) << "the body entered the trigger area";
    EXPECT_EQ(h.Tagged("IsGroundedController")->parent(), hero.root())
        << "the sensor is not taken on its own";
    // Waits 0.5 s, then 2 s to the far end.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return platform->transform().position().x >= 5 - 1e-4f; }));
    EXPECT_NEAR(hero.position().x, 5, 0.05) << "carried the whole way";
    EXPECT_NEAR(hero.position().y, 0.5, 0.05);
    hero.PressJump();
    h.Frames(2);
    hero.ReleaseJump();
    // Being released depends on leaving the trigger area, so the jump has to carry the body clear
    // of it.
    ASSERT_TRUE(RunUntil(h, 1, [&] { return hero.root()->parent() == nullptr; })) << "released on leaving";
    const float x = hero.position().x;
    // Back down on the platform, which is on its way back by now: taken again.
    ASSERT_TRUE(RunUntil(h, 2, [&] { return hero.root()->parent() == platform; }));
    // At speed 2 the platform covers up to two units in this second, so the bound of one leaves
    // room for the time in the air.
    h.Seconds(1);
    EXPECT_LT(hero.position().x, x - 1) << "carried back toward the start";
}

TEST(MovePlatformRiders, OnlyListedTagsRideAndATakenObjectIsNotTakenTwice) {
    Harness h;
    h.SetFrameTime(0.02);
    // This crate has a tag that may ride and lies in the trigger area, so its existing parent is
    // the one reason for it not to be taken.
    std::string carrier = R"({"name": "Carrier", "position": [1.6, 0.5], "children": [)" +
                          Crate("HeldCrate", "Box", 0, 0) + "]}";
    // The delay of 2 s keeps the platform at its start while the first half second shows who is
    // taken.
    h.LoadText(Ferry(
        "StartEnd",
        Crate("Crate", "Box", 0.6f, 0.3f) + ", " + Crate("Stone", "Untagged", 1.3f, 0.3f) + ", " + carrier,
        2));
    engine::GameObject* platform = h.Find("Platform");
    h.Seconds(0.5);
    EXPECT_EQ(h.Find("Crate")->parent(), platform);
    EXPECT_EQ(h.Find("Stone")->parent(), nullptr);
    engine::GameObject* held = h.Find("HeldCrate");
    EXPECT_EQ(held->parent(), h.Find("Carrier")) << "already carried by something else";
    // Freed and dropped in again: taken on that entry.
    held->SetParent(nullptr, true);
    // At y 3 the crate is well above the trigger area's top at 1.2, so falling back counts as a
    // new entry.
    held->transform().SetPosition(engine::Vec3{1.6f, 3, 0});
    ASSERT_TRUE(RunUntil(h, 1, [&] { return held->parent() == platform; }));
}

TEST(MovePlatformRiders, ATeleportingPlatformTakesItsRidersBackInTheSameFrame) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Ferry("Teleportation", Crate("Crate", "Box", 1, 0.3f), 0.3f));
    auto* platform = h.Get<MovePlatform>("Platform");
    engine::GameObject* crate = h.Find("Crate");
    ASSERT_TRUE(RunUntil(h, 4, [&] { return platform->transform().position().x > 4.9f; }));
    ASSERT_EQ(crate->parent(), platform->gameObject());
    // The way back is four units and a frame's travel just 0.04, so only the jump can bring x
    // below 2 this soon.
    ASSERT_TRUE(RunUntil(h, 1, [&] { return platform->transform().position().x < 2; }));
    EXPECT_FLOAT_EQ(platform->transform().position().x, 1) << "at waypoint 0 at once";
    EXPECT_NEAR(crate->transform().position().x, 1, 0.05) << "the rider came along";
    // Waypoint 0 is already reached by the jump, so the next target must be 1; a target of 0 would
    // give a leg of no length.
    EXPECT_EQ(platform->ActiveDot(), 1);
    // After the 0.3 s delay about 0.7 s of travel remain, which takes the platform to roughly x
    // 2.4, clear of the 1.5 asked for.
    h.Seconds(1);
    EXPECT_EQ(crate->parent(), platform->gameObject()) << "still riding after the jump";
    EXPECT_GT(platform->transform().position().x, 1.5f)
        << "the next leg heads for waypoint 1 after the delay";
}

}  // namespace
