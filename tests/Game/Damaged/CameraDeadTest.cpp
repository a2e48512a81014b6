/*
 * Checks a trigger zone that tolerates a character standing still, draws it faintly while it is
 * inside and kills it as soon as it moves. The scenes differ in how the contact starts: the zone
 * is switched on around a resting character, or the character walks into it. Leaving out the kill
 * service lets a walker cross the whole zone, which makes the way out observable.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"

using namespace fakeout::test::scenes;
using fakeout::test::Harness;

namespace {

// The box is 3 wide and centred between bottom and top, so a zone at x = 4 covers 2.5 to 5.5.
std::string WatchZone(float x, float bottom, float top, bool active = true) {
    return R"({"name": "Watch", "tag": "Untagged", "active": )" + std::string(active ? "true" : "false") +
           R"(, "position": [)" + Num(x) + ", " + Num((bottom + top) / 2) +
           R"(], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [3, )" +
           Num(top - bottom) + R"(]}, {"type": "CameraDead"}]})";
}

bool Died(Harness& h) {
    return !h.Tagged("Player") && h.Tagged("DeadPanel");
}

// Once the character is gone its sprite may not be found. The fallback colour then makes a
// comparison with either tint fail instead of dereferencing null.
engine::Color SpriteColor(Harness& h) {
    return h.rt().Find("PlayerSprite")
               ? h.rt().Find("PlayerSprite")->GetComponent<engine::SpriteRenderer>()->color
               : engine::Color::Clear();
}

TEST(WatchZone, ACharacterAtRestLivesFaintlyAndDiesWhenItMoves) {
    Harness h;
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0), WatchZone(0, 0, 3, false)}));
    // The zone is still inactive here. Any leftover speed at the moment it is switched on would
    // count as movement, hence the exact zero check below.
    h.Seconds(1.5);  // at rest first: the area then reaches the character
    Character ch(h);
    ASSERT_EQ(ch.velocity(), engine::Vec2(0, 0));
    // Walking every object reaches the zone although it is inactive.
    h.rt().ForEachObject([](engine::GameObject& o) {
        if (o.name() == "Watch") o.SetActive(true);
    });
    h.Seconds(2);
    EXPECT_FALSE(Died(h)) << "standing still inside the zone";
    EXPECT_EQ(SpriteColor(h), engine::Color(1, 1, 1, 0.2f));
    ch.Hold(0.1f);  // a push of half a unit per second, more than one step of floor friction takes away
    h.Frames(3);
    EXPECT_TRUE(Died(h)) << "any speed at all";
}

TEST(WatchZone, ACharacterThatWalksInDiesAtTheEntry) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0), WatchZone(4, 0, 3)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return Died(h); }));
    // The zone's near edge is at 4 - 1.5 = 2.5. The character's centre is still about 0.4 short of
    // it when its body touches, so the effect should appear near x = 2.1.
    EXPECT_NEAR(h.Tagged("PlayerEffect")->transform().position().x, 2.5f - 0.4f, 0.2f)
        << "at the zone's edge";
}

TEST(WatchZone, LeavingRestoresTheSpriteAndAMissingKillServiceIsLoggedOnce) {
    Harness h;
    // Without Services and DeathRoad nothing can carry out the death, so the character survives
    // while moving through the zone.
    h.LoadText(Scene({Floor("Floor", -10, 10), Player(0, 0), WatchZone(4, 0, 3)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return ch.position().x > 4; }));
    EXPECT_EQ(SpriteColor(h), engine::Color(1, 1, 1, 0.2f));
    // The zone ends at 5.5, so at 6.5 the body has left it completely.
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return ch.position().x > 6.5f; }));
    EXPECT_EQ(SpriteColor(h), engine::Color(1, 1, 1, 1));
    EXPECT_NE(h.Tagged("Player"), nullptr);
    // The character moved inside the zone for many frames, yet the missing service is reported a
    // single time.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("\"DeadObject\"", engine::LogLevel::Error));
}

TEST(WatchZone, TheGroundSensorAloneIsNotWatched) {
    Harness h;
    // A zone only 0.1 high lies along the floor, where the ground sensor reaches it but the body
    // does not.
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0), WatchZone(4, 0, 0.1f)}));
    h.Seconds(0.5);
    Character ch(h);
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 1.5, [&] { return ch.position().x > 4; }));
    EXPECT_FALSE(Died(h));
    EXPECT_EQ(SpriteColor(h), engine::Color(1, 1, 1, 1));
}

}  // namespace
