/*
 * Checks that a light brightens while a linked body rests and darkens while it moves, between a
 * minimum and a maximum. The scenes are built as text: a crate supplies the velocity, and a lamp
 * carries both the light and its controller, joined by ids. The tests set the crate's velocity by
 * hand, step frames and read the intensity back from the light.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

std::string Crate(float y) {
    return R"({"name": "Crate", "id": "crate", "position": [0, )" + Num(y) + R"(], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [1, 1]}]})";
}

// The two references go into the JSON as they are, so callers pass either a quoted id or a bare
// null.
std::string FadingLight(const std::string& rb, const std::string& light, float start = 0) {
    return R"({"name": "Lamp", "id": "lamp", "position": [0, 4], "components": [
        {"type": "Light2D", "intensity": )" +
           Num(start) + R"(},
        {"type": "LightIntensityController", "playerRb": )" +
           rb + R"(, "playerLight": )" + light +
           R"(, "maxIntensity": 1, "minIntensity": 0.2, "intensityChangeSpeed": 0.5}]})";
}

float Intensity(Harness& h) {
    return h.Find("Lamp")->GetComponent<engine::Light2D>()->intensity;
}

// Still bodies brighten the light at its speed up to the maximum; any velocity at all, falling
// included, darkens it towards the minimum.
TEST(LightIntensityController, FadesUpAtRestAndDownWhileTheBodyMoves) {
    Harness h;
    h.LoadText(Scene({Floor("Floor", -10, 10), Crate(0.5f), FadingLight("\"#crate\"", "\"#lamp\"")}));
    auto* rb = h.Find("Crate")->GetComponent<engine::Rigidbody2D>();
    ASSERT_TRUE(RunUntil(h, 1, [&] { return rb->velocity() == engine::Vec2(0, 0); }));
    h.Frames(1);
    const float i0 = Intensity(h);
    const double t0 = h.rt().time().time;
    h.Seconds(0.6);
    // At 0.5 per second, 0.6 s adds about 0.3; the real elapsed time is used because the frames
    // may not add up to exactly 0.6.
    EXPECT_NEAR(Intensity(h) - i0, 0.5 * (h.rt().time().time - t0), 1e-4);
    h.Seconds(2);
    EXPECT_EQ(Intensity(h), 1.0f) << "settles exactly at the maximum";

    rb->SetVelocity({0, 8});  // thrown up: rising and falling both count as moving
    float last = Intensity(h);
    for (int i = 0; i < 40; ++i) {
        h.Frames(1);
        if (rb->velocity() == engine::Vec2(0, 0)) break;
        ASSERT_LT(Intensity(h), last);
        last = Intensity(h);
    }
    EXPECT_NEAR(Intensity(h), 1.0f - 0.5f * 40 * h.frameTime(), 0.1f);
    // The way from 1 down to 0.2 takes 1.6 s at this speed, so 3 s leave time to show that the
    // light stops at the minimum.
    rb->SetVelocity({0, 30});
    h.Seconds(3);
    EXPECT_EQ(Intensity(h), 0.2f) << "settles exactly at the minimum";
}

TEST(LightIntensityController, StaysPassiveWithoutBothReferences) {
    // The start value 0.4 lies between both limits, so a fade in either direction would show.
    for (const auto& [rb, light] : {std::pair{"null", "\"#lamp\""}, std::pair{"\"#crate\"", "null"}}) {
        Harness h;
        h.LoadText(Scene({Floor("Floor", -10, 10), Crate(3), FadingLight(rb, light, 0.4f)}));
        h.Seconds(1);
        EXPECT_EQ(Intensity(h), 0.4f);
        EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    }
}

}  // namespace
