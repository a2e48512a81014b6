/*
 * Checks a component that switches a collider and a light on and off at a fixed interval.
 * BlinkingLight builds the object with either part optional and both starting in the same state.
 * One test samples those states between flips, and the other adds DamagedObjects to the same
 * object to show that a collider switched on around a standing character kills it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Only the collider and the light take startOn; the sprite is left at its default so that a test
// can see it being hidden. The interval is in seconds, and lethal adds the component that kills on
// contact.
std::string BlinkingLight(float x, bool collider, bool light, bool startOn, bool lethal, float interval) {
    const std::string on = startOn ? "true" : "false";
    std::string c = R"({"type": "SpriteRenderer", "sprite": "shape:circle"})";
    if (collider)
        c += R"(, {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true, "enabled": )" + on + "}";
    if (light) c += R"(, {"type": "Light2D", "radius": 2, "enabled": )" + on + "}";
    c += R"(, {"type": "DamagedLight", "interval": )" + Num(interval) + "}";
    if (lethal) c += R"(, {"type": "DamagedObjects"})";
    return R"({"name": "Blinker", "position": [)" + Num(x) + R"(, 1], "components": [)" + c + "]}";
}

struct BlinkCase {
    const char* what;
    bool collider;
    bool light;
};

class DamagedLightBlink : public ::testing::TestWithParam<BlinkCase> {};

// Collider and light flip together every interval from the states the scene gives them; either
// may be missing. The own sprite is hidden at start for good.
TEST_P(DamagedLightBlink, FlipsWhatItHasEveryInterval) {
    const BlinkCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Floor("Floor", -10, 10), BlinkingLight(5, c.collider, c.light, true, false, 0.5f)}));
    h.Frames(1);
    // Time is counted from after the first frame, when the component has started, so flips are
    // expected near 0.5, 1.0, 1.5 and so on.
    const double t0 = h.rt().time().time;
    engine::GameObject* o = h.Find("Blinker");
    EXPECT_FALSE(o->GetComponent<engine::SpriteRenderer>()->enabled());
    // The samples keep 0.05 seconds or more away from a flip, because a flip can only land on a
    // frame. The late one at 3.05 would expose a drift that builds up over several intervals.
    for (double at : {0.25, 0.55, 0.95, 1.05, 1.45, 1.55, 3.05}) {
        ASSERT_TRUE(RunUntil(h, 4, [&] { return h.rt().time().time - t0 >= at; }));
        // The parts start on, so an even number of finished intervals means on: 0.55 / 0.5 gives
        // 1, so off, and 1.05 / 0.5 gives 2, so on.
        const bool on = static_cast<int>(at / 0.5) % 2 == 0;
        SCOPED_TRACE("at " + std::to_string(at) + " s");
        if (c.collider) {
            EXPECT_EQ(o->GetComponent<engine::Collider2D>()->enabled(), on);
        }
        if (c.light) {
            EXPECT_EQ(o->GetComponent<engine::Light2D>()->enabled(), on);
        }
        EXPECT_FALSE(o->GetComponent<engine::SpriteRenderer>()->enabled())
            << "nothing shows the sprite again";
    }
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Parts, DamagedLightBlink,
                         ::testing::Values(BlinkCase{"both", true, true}, BlinkCase{"no light", true, false},
                                           BlinkCase{"no collider", false, true}),
                         [](const auto& info) {
                             // The name is built from the flags because the descriptions contain
                             // spaces, which GoogleTest does not accept in test names.
                             return std::string(info.param.collider ? "Collider" : "") +
                                    (info.param.light ? "Light" : "");
                         });

// A light that starts dark with its collider off can be touched exactly while it shines.
TEST(DamagedLight, KillsACharacterStandingInItWhenItLightsUp) {
    Harness h;
    // The light shares the character's x and starts off, so the contact comes from the collider
    // being enabled and not from any movement.
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0),
                      BlinkingLight(0, true, true, false, true, 1)}));
    h.Frames(1);
    const double t0 = h.rt().time().time;
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("Player") == nullptr; }));
    const double at = h.rt().time().time - t0;
    EXPECT_GE(at, 1.0 - 1e-6);
    // The flip lands on the first frame past one second, and the contact may need another frame to
    // take effect, hence two frames of slack. The 1e-6 absorbs rounding in the summed time.
    EXPECT_LE(at, 1.0 + 2 * h.frameTime() + 1e-6);
    EXPECT_TRUE(h.Find("Blinker")->GetComponent<engine::Light2D>()->enabled());
}

}  // namespace
