/*
 * Checks the timed cycle of a Could platform: it looks as the scene set it until the start delay
 * ends, then repeats an invisible passable phase, a visible solid one and a blinking solid one.
 * Cloud builds the scene, and RunTo advances the game clock to moments between two changes, where
 * alpha, collider or the character's height are read.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Could.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A red-tinted cloud 4 wide with its top at y = 0 and a floor far below.
std::string Cloud(const std::string& fields, const std::string& more = "", bool collider = true) {
    // The collider entry carries its own trailing comma, so leaving it out still gives valid JSON.
    std::string components = std::string(collider ? R"({"type": "BoxCollider2D", "size": [4, 0.5]}, )" : "") +
                             R"({"type": "SpriteRenderer", "sprite": "shape:rounded", "color": "#ff0000"},
        {"type": "Could")" + (fields.empty() ? "" : ", " + fields) +
                             "}";
    return Scene(
        {Services(),
         R"({"name": "Cloud", "tag": "Ground", "position": [0, -0.25], "components": [)" + components + "]}",
         Block("Below", "Ground", 0, -6.5f, 20, 1), more});
}

// `t` is an absolute game time, not a duration, and a time already passed runs no frame. The small
// tolerance avoids an extra frame when the summed frame times end a rounding error short of `t`.
void RunTo(Harness& h, double t) {
    while (h.rt().time().time < t - 1e-9) h.Frames(1);
}

// Expected look at game time `at`. The list must be in ascending order because RunTo cannot go
// back.
struct Phase {
    double at;
    float alpha;
    bool solid;
};

TEST(Could, CyclesInvisibleSolidAndBlinkingForever) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Cloud(R"("startDuration": 1)"));
    auto* sprite = h.Find("Cloud")->GetComponent<engine::SpriteRenderer>();
    auto* collider = h.Find("Cloud")->GetComponent<engine::Collider2D>();
    // Start at 1 s; each cycle 6 s: 2 s at 0.1 passable, 2 s at 0.8 solid, 5 blinks of 0.4 s solid.
    const std::vector<Phase> phases = {
        {0.9, 1, true},     {1.1, 0.1f, false}, {2.9, 0.1f, false}, {3.1, 0.8f, true}, {4.9, 0.8f, true},
        {5.1, 0.6f, true},  {5.5, 0.3f, true},  {5.9, 0.6f, true},  {6.3, 0.3f, true}, {6.7, 0.6f, true},
        {7.1, 0.1f, false}, {9.1, 0.8f, true},  {19.1, 0.1f, false}};
    // Samples lie 0.1 s from the phase changes, so frame rounding cannot tip them. Blinks
    // alternate 0.6 and 0.3 every 0.4 s from 5 s: 5.1 gives 0.6 and 5.5 gives 0.3. Cycles start at
    // 1, 7, 13 and 19 s, so 19.1 is in the fourth.
    for (const Phase& p : phases) {
        RunTo(h, p.at);
        SCOPED_TRACE(p.at);
        EXPECT_FLOAT_EQ(sprite->color.a, p.alpha);
        EXPECT_EQ(collider->enabled(), p.solid);
        // Before the start delay ends the sprite still has the scene's red, with green at 0.
        if (p.at > 1) {
            EXPECT_EQ(sprite->color.r, 1) << "the scene's tint is replaced by white";
            EXPECT_EQ(sprite->color.g, 1);
        }
    }
}

TEST(Could, WithNoStartDelayItShowsAsSetUpForOneFrameThenTheCharacterFallsThrough) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Cloud("", Player(0, 0)));
    auto* sprite = h.Find("Cloud")->GetComponent<engine::SpriteRenderer>();
    h.Frames(1);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    EXPECT_FLOAT_EQ(sprite->color.g, 0) << "still as the scene set it";
    h.Frames(1);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.1f);
    h.Seconds(1);
    EXPECT_LT(Character(h).position().y, -3);
}

TEST(Could, TheCharacterCanStandThroughTheBlinkingUntilTheInvisiblePhase) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Cloud(R"("invisibleDuration": 0.5, "visibleDuration": 1, "transparentDuration": 1)",
                     Player(0, 2, R"({"type": "Rigidbody2D", "gravityScale": 0})")));
    Character hero(h);
    RunTo(h, 0.6);  // solid from 0.52 s
    // Gravity stays off until the cloud is solid; otherwise the character would fall through
    // during the first invisible phase.
    hero.body()->SetGravityScale(3);
    RunTo(h, 2.45);  // blinking from 1.52 s to 2.52 s
    EXPECT_NEAR(hero.position().y, 0.5, 0.02) << "standing on the blinking cloud";
    // The second invisible phase runs from 2.52 s to 3.02 s, so the cloud is still passable at
    // this point.
    RunTo(h, 3);
    EXPECT_LT(hero.position().y, -1) << "fell once it went invisible";
}

TEST(Could, WithoutAColliderItSaysSoAndDoesNothing) {
    Harness h;
    h.LoadText(Cloud("", "", false));
    h.Seconds(3);
    // Exactly one error after 3 s also shows that the message is not repeated every frame.
    ASSERT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    const std::string& line = h.log().Entries().back().text;
    EXPECT_NE(line.find("Cloud"), std::string::npos) << line;
    // The expected ending is six characters long.
    EXPECT_EQ(line.substr(line.size() - 6), "eksik!");
    EXPECT_FLOAT_EQ(h.Find("Cloud")->GetComponent<engine::SpriteRenderer>()->color.a, 1) << "no cycle runs";
}

}  // namespace
