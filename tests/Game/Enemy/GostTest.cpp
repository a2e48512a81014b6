#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Render/Renderers.h"
#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/Gost.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::Gost;
using fakeout::test::Harness;

namespace {

// The text in fields is pasted right after the type, so it must start with a comma; empty keeps
// the template's values.
std::string Ghost(float x, float y, const std::string& fields, const std::string& more = "") {
    return Instance("Gost.json", "Ghost", x, y, R"({"type": "Gost")" + fields + "}", "", more);
}

// Plain pointers into the loaded scene, not owned here.
struct Parts {
    Gost* ghost;
    engine::Rigidbody2D* rb;
    engine::SpriteRenderer* sprite;
    engine::GameObject* key;
};

// Call it after LoadText: the object named Ghost must exist, as the result of Find is used at
// once.
Parts Get(Harness& h) {
    engine::GameObject* o = h.Find("Ghost");
    return {o->GetComponent<Gost>(), o->GetComponent<engine::Rigidbody2D>(),
            o->GetComponent<engine::SpriteRenderer>(), o->FindChild("Key")};
}

TEST(Gost, PosesAsAKeyUntilTheCharacterComesNearThenChases) {
    Harness h;
    h.LoadText(Scene({Target(-8, 0), Ghost(0, 0, R"(, "stopKeySprite": true)")}));
    h.Frames(3);
    Parts p = Get(h);
    EXPECT_TRUE(p.key->activeSelf());
    EXPECT_FALSE(p.sprite->enabled());
    EXPECT_EQ(p.rb->velocity(), engine::Vec2(0, 0));

    // Now about 2.83 away instead of 8, which is within range.
    Teleport(*h.Find("Target"), {2, 2});
    h.Frames(2);
    EXPECT_FALSE(p.key->activeSelf());
    EXPECT_TRUE(p.sprite->enabled());
    EXPECT_NEAR(p.rb->velocity().Length(), p.ghost->moveSpeed, 1e-4)
        << "a constant speed, only the heading turns";
    h.Seconds(0.5);
    EXPECT_GT(p.ghost->Heading().y, 0.2f) << "turned toward the character";
    const engine::Vec2 heading = p.ghost->Heading();

    Teleport(*h.Find("Target"), {-30, 0});
    h.Frames(2);
    EXPECT_EQ(p.rb->velocity(), engine::Vec2(0, 0));
    EXPECT_TRUE(p.key->activeSelf());
    EXPECT_FALSE(p.sprite->enabled());
    const engine::Vec3 stopped = h.Find("Ghost")->transform().position();
    h.Seconds(0.5);
    EXPECT_EQ(h.Find("Ghost")->transform().position(), stopped);
    // Exact equality holds because the heading is not blended at all while the character is out of
    // range.
    EXPECT_EQ(p.ghost->Heading(), heading) << "kept for when the character comes back";
}

struct AwayCase {
    const char* name;
    // The ghost starts at the origin heading (1, 0) and the character is at x -3, so 0 puts it
    // exactly behind.
    float targetY;
    bool turns;
};

void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.name;
}

class GostAway : public ::testing::TestWithParam<AwayCase> {};

// The heading is blended toward the character, not rotated: straight away from it the blend
// only shortens the vector, so the ghost flies on; any sideways offset lets it turn.
TEST_P(GostAway, AHeadingStraightAwayIsKept) {
    const AwayCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Target(-3, c.targetY), Ghost(0, 0, "")}));
    h.Seconds(0.3);
    Parts p = Get(h);
    if (c.turns) {
        EXPECT_GT(p.ghost->Heading().y, 0.05f);
    } else {
        // For example, 0.9 of (1, 0) plus 0.1 of (-1, 0) is (0.8, 0), which at unit length is (1,
        // 0) again. With the character 0.5 higher, the blend gains some y and the ghost can turn.
        EXPECT_EQ(p.ghost->Heading(), engine::Vec2(1, 0));
        EXPECT_FLOAT_EQ(p.rb->velocity().x, p.ghost->moveSpeed);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GostAway,
                         ::testing::Values(AwayCase{"StraightBehind", 0, false},
                                           AwayCase{"SlightlyAbove", 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the heading is within 0.1 of vertical the scale is left as it was, even when the
// heading has already tipped to the other side.
TEST(Gost, NearlyVerticalFlightKeepsTheScaleItHad) {
    Harness h;
    // Short frames and a slow ghost keep the heading from leaping over the narrow band between 0
    // and 0.1 that is checked below.
    h.SetFrameTime(0.02);
    h.LoadText(
        Scene({Target(0.2f, 4), Ghost(0, 0, R"(, "isRight": false, "moveSpeed": 0.3)", R"("scale": 1.2)")}));
    h.Frames(1);
    Parts p = Get(h);
    engine::Transform& t = h.Find("Ghost")->transform();
    EXPECT_FLOAT_EQ(t.localScale().x, -1.2f) << "heading left";
    ASSERT_TRUE(RunUntil(h, 5, [&] { return p.ghost->Heading().x > 0; }));
    // Confirms the run stopped inside the band; beyond it the unchanged scale would not be
    // expected.
    EXPECT_LE(p.ghost->Heading().x, 0.1f);
    EXPECT_FLOAT_EQ(t.localScale().x, -1.2f) << "tipped right, but too steep to turn the sprite";
    ASSERT_TRUE(RunUntil(h, 5, [&] { return p.ghost->Heading().x > 0.1f; }));
    // Turning changes the sign of x alone; the size of 1.2 stays.
    EXPECT_EQ(t.localScale(), engine::Vec3(1.2f, 1.2f, 1));
}

}  // namespace
