// What the player must be able to read on screen, checked on pictures drawn headless from the
// real levels: surfaces and hazards stand out from what lies behind them, lamps show their
// colour, and the heads-up display stays legible over any sky.
#include <gtest/gtest.h>

#include <functional>

#include "Engine/Core/Json.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/ScreenshotCheck.h"
#include "Game/Scripts/Global/CameraController.h"
#include "Support/LevelList.h"

using fakeout::test::Harness;
using fakeout::test::Picture;
using fakeout::test::Rgb;
using fakeout::test::scenes::OpenLevelAfterBoot;
using fakeout::test::scenes::RunUntil;

namespace {

std::string Shoot(Harness& h, const std::string& name) {
    const std::string path = fakeout::test::MakeTempDir("readable") + "/" + name + ".png";
    EXPECT_TRUE(engine::SaveScreenshot(h.rt(), path));
    return path;
}

// Stops the following camera and looks at a world point.
void LookAt(Harness& h, engine::Vec2 world) {
    engine::GameObject* cam = h.Tagged("MainCamera");
    cam->GetComponent<fakeout::CameraController>()->SetEnabled(false);
    cam->transform().SetPosition(engine::Vec3(world, cam->transform().position().z));
    h.Frames(1);
}

engine::Vec2 OnScreen(Harness& h, engine::Vec2 world) {
    return engine::Camera::main(h.rt())->WorldToScreenPoint(world);
}

Rgb Sky(Harness& h) {
    const engine::Color c = engine::Camera::main(h.rt())->backgroundColor;
    return {int(c.r * 255), int(c.g * 255), int(c.b * 255)};
}

// A point of a level's surface or hazard and what the player sees around it.
struct ContrastCase {
    const char* name;
    const char* scene;
    engine::Vec2 look;                    // where the camera looks
    engine::Vec2 thing;                   // a point on the thing to read
    std::function<bool(Harness&)> ready;  // the moment to look (the thing's visible phase)
    bool againstSky;                      // compare with the sky colour, else with `beside`
    engine::Vec2 beside;                  // a point next to it
    float minDistance;
};

class Contrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(Contrast, StandsOutFromItsBackground) {
    const ContrastCase& c = GetParam();
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, c.scene));
    h.Frames(5);
    LookAt(h, c.look);
    ASSERT_TRUE(RunUntil(h, 10, [&] { return c.ready(h); }));
    h.Frames(1);
    Picture shot(Shoot(h, c.name));
    ASSERT_TRUE(shot.ok());
    const engine::Vec2 at = OnScreen(h, c.thing);
    ASSERT_TRUE(shot.OnScreen(at));
    const Rgb thing = shot.At(at);
    const Rgb back = c.againstSky ? Sky(h) : shot.At(OnScreen(h, c.beside));
    EXPECT_GE(fakeout::test::Distance(thing, back), c.minDistance)
        << c.name << ": (" << thing.r << "," << thing.g << "," << thing.b << ") against (" << back.r << ","
        << back.g << "," << back.b << ")";
}

bool Always(Harness&) {
    return true;
}

// The electric barrier in its live phase, when touching it kills.
bool BarrierLive(Harness& h) {
    auto* area = h.Find("ElectricBarrier")->GetComponent<engine::BoxCollider2D>();
    return area->enabled();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Contrast,
    ::testing::Values(
        // Ice is a floor: it must not read as a gap of open sky.
        ContrastCase{"IceIsNotSky", "L2", {8, 1}, {6, -1}, Always, true, {}, 90},
        // The live barrier is seen from where the character approaches, not only when close.
        ContrastCase{"LiveBarrierInTheDark", "L8", {0, 2}, {4.5f, 1.5f}, BarrierLive, false, {6, 1.5f}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

// The red/green light shows red in its stop phase and green in its go phase.
TEST(Readability, TrafficLightShowsRedAndGreen) {
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, "L8"));
    h.Frames(5);
    engine::GameObject* light = h.Find("LightWatch")->FindChild("RedGreenLight");
    ASSERT_NE(light, nullptr);
    light->SetActive(true);
    engine::GameObject* lamp = light->FindChild("Lamp");
    auto* face = lamp->GetComponent<engine::SpriteRenderer>();
    const engine::Vec3 at = lamp->transform().position();
    LookAt(h, {at.x, at.y});
    auto* lamb = lamp->GetComponentByTypeName("Lamb");
    ASSERT_NE(lamb, nullptr);
    engine::Json fields = h.rt().DumpObject(*lamp)["components"];
    std::string green, red;
    for (const auto& c : fields)
        if (c["type"] == "Lamb") {
            green = c["green"].get<std::string>();
            red = c["red"].get<std::string>();
        }
    struct Phase {
        const char* name;
        std::string sprite;
        std::function<bool(Rgb)> looks;
    };
    const Phase phases[] = {
        {"go", green, [](Rgb p) { return p.g > 60 && p.g > 1.6f * std::max(p.r, p.b); }},
        {"stop", red, [](Rgb p) { return p.r > 60 && p.r > 1.6f * std::max(p.g, p.b); }},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        ASSERT_TRUE(RunUntil(h, 8, [&] { return face->sprite.source == phase.sprite; }));
        h.Frames(1);
        Picture shot(Shoot(h, std::string("lamp-") + phase.name));
        ASSERT_TRUE(shot.ok());
        const Rgb p = shot.At(OnScreen(h, {at.x, at.y}));
        EXPECT_TRUE(phase.looks(p)) << "(" << p.r << "," << p.g << "," << p.b << ")";
    }
}

class LevelHud : public ::testing::TestWithParam<std::string> {};

// The lives count ("∞" or a number) is white: whatever sky, hill or cloud lies behind the
// heads-up display, the ground right around the glyph is dark enough to read it.
TEST_P(LevelHud, LivesStayLegibleOverTheLevel) {
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, GetParam()));
    h.Seconds(0.5);
    engine::GameObject* text = h.Find("LivesText");
    ASSERT_NE(text, nullptr);
    const engine::Color c = text->GetComponent<engine::Text>()->color;
    const Rgb glyph{int(c.r * 255), int(c.g * 255), int(c.b * 255)};
    const auto r = text->GetComponent<engine::RectTransform>()->CanvasRect();
    Picture shot(Shoot(h, GetParam()));
    ASSERT_TRUE(shot.ok());
    // The corners of the label's box: beside the glyph, where the level would show through.
    for (engine::Vec2 corner :
         {engine::Vec2{r.x + 6, r.y + 6}, engine::Vec2{r.x + r.w - 6, r.y + 6},
          engine::Vec2{r.x + 6, r.y + r.h - 6}, engine::Vec2{r.x + r.w - 6, r.y + r.h - 6}}) {
        const Rgb behind = shot.At(corner);
        EXPECT_GE(fakeout::test::Distance(glyph, behind), 150)
            << "behind the lives at (" << corner.x << "," << corner.y << "): (" << behind.r << "," << behind.g
            << "," << behind.b << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHud, ::testing::ValuesIn(fakeout::test::AllLevelScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
