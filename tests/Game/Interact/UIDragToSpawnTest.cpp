// Dragging an icon from the HUD into the level to create an object there, typically a numbered coin.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Collectipble/Coin.h"
#include "Game/Scripts/Global/CoinManager.h"
#include "Game/Scripts/Interact/UIDragToSpawn.h"

using fakeout::Coin;
using fakeout::CoinManager;
using fakeout::UIDragToSpawn;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

struct IconSetup {
    std::string reference = "[1920, 1080]";  // the HUD canvas's reference resolution
    std::string fields = R"("number": 1, "worldObjectTemplate": "template:Templates/Coin.json")";
};

// The character on a floor, the coin counter and a HUD with three coin slots and one coin icon
// near the bottom-left corner.
std::string SpawnScene(const IconSetup& s = {}) {
    std::string slots;
    for (int i = 0; i < 3; ++i)
        slots +=
            std::string(i ? "," : "") + R"({"name": "Slot)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0.3, 0.3, 0.3, 1]}]})";
    return Scene({Services(), DeathRoad(),
                  R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
                      "components": [{"type": "Camera", "orthographicSize": 5}]})",
                  Floor("Floor", -10, 10), Player(-3, 0),
                  R"({"name": "Coins", "tag": "CoinManager", "components": [{"type": "CoinManager"}]})",
                  R"({"name": "Hud", "components": [{"type": "Canvas", "referenceResolution": )" +
                      s.reference +
                      R"(}], "children": [
                      {"name": "CoinImages", "tag": "CoinImages", "components": [{"type": "RectTransform"}],
                       "children": [)" +
                      slots + R"(]},
                      {"name": "CoinIcon", "components": [
                         {"type": "RectTransform", "anchoredPosition": [-300, -200], "sizeDelta": [100, 100]},
                         {"type": "Image"}, {"type": "CanvasGroup"}, {"type": "UIDragToSpawn", )" +
                      s.fields + "}]}]}"});
}

engine::Vec2 IconCentre(Harness& h) {
    engine::GameObject* icon = h.Find("CoinIcon");
    auto* rect = icon->GetComponent<engine::RectTransform>();
    const auto r = rect->CanvasRect();
    return engine::Vec2{r.x + r.w / 2, r.y + r.h / 2} * rect->canvas()->scaleFactor();
}

// Presses the icon, drags it 40 pixels right, then on to the screen point of `world` and lets go.
void DragIconTo(Harness& h, engine::Vec2 world) {
    engine::InputState& in = engine::Input(h.rt());
    const engine::Vec2 from = IconCentre(h);
    const engine::Vec2 to = engine::Camera::main(h.rt())->WorldToScreenPoint(world);
    in.InjectTouch(0, from, engine::TouchPhase::Began);
    h.Frames(1);
    in.InjectTouch(0, from + engine::Vec2{40, 0}, engine::TouchPhase::Moved);
    h.Frames(1);
    for (int i = 1; i <= 5; ++i) {
        in.InjectTouch(0, from + engine::Vec2{40, 0} + (to - from - engine::Vec2{40, 0}) * (i / 5.0f),
                       engine::TouchPhase::Moved);
        h.Frames(1);
    }
    in.InjectTouch(0, to, engine::TouchPhase::Ended);
    h.Frames(1);
}

std::string Painted(Harness& h) {
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += h.Get<engine::Image>("Slot" + std::to_string(i))->color == CoinManager::kGold ? 'G' : '.';
    return out;
}

Coin* SpawnedCoin(Harness& h) {
    auto coins = h.rt().FindObjectsOfType<Coin>();
    return coins.empty() ? nullptr : coins.front();
}

// Dropping the icon numbered 1 makes a coin there that, once collected, paints slot 1 only;
// the icon is used up.
TEST(UIDragToSpawn, ADroppedCoinIconMakesANumberedCoin) {
    Harness h;
    h.LoadText(SpawnScene());
    h.Frames(2);
    ASSERT_EQ(SpawnedCoin(h), nullptr);
    DragIconTo(h, {2, 0.5f});
    Coin* coin = SpawnedCoin(h);
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->numberActive);
    EXPECT_EQ(coin->number, 1);
    // Within a screen pixel of the drop point.
    EXPECT_NEAR(coin->transform().position().x, 2, 0.01f);
    EXPECT_NEAR(coin->transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(coin->gameObject()->parent(), nullptr);
    EXPECT_EQ(h.Find("CoinIcon"), nullptr) << "the icon is removed";
    EXPECT_TRUE(h.log().Contains("Drag başladı", engine::LogLevel::Info));
    EXPECT_TRUE(h.log().Contains("Sürükleniyor: Delta=(40.00, 0.00), YeniPozisyon=(-260.00, -200.00)",
                                 engine::LogLevel::Info));
    EXPECT_TRUE(h.log().Contains("Drag bırakıldı", engine::LogLevel::Info));
    EXPECT_TRUE(h.log().Contains("Şablon sahnede oluşturuldu: (2.00, 0.50, 0.00)", engine::LogLevel::Info));

    Character hero(h);
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return coin->Taken(); }));
    EXPECT_EQ(Painted(h), ".G.");
    EXPECT_EQ(h.Get<CoinManager>("Coins")->index, 1);
}

struct ScaleCase {
    const char* name;
    const char* reference;
    const char* delta;  // the 40-pixel move in canvas units
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class DragScale : public ::testing::TestWithParam<ScaleCase> {};

// The icon follows the finger: screen pixels over the canvas's scale factor. It lets the pointer
// through while dragged and blocks it again after the drop.
TEST_P(DragScale, TheIconFollowsTheFingerInCanvasUnits) {
    const ScaleCase& c = GetParam();
    Harness h;
    IconSetup setup;
    setup.reference = c.reference;
    setup.fields = R"("deleteObject": false, "worldObjectTemplate": "template:Templates/Coin.json")";
    h.LoadText(SpawnScene(setup));
    h.Frames(2);
    engine::GameObject* icon = h.Find("CoinIcon");
    auto* rect = icon->GetComponent<engine::RectTransform>();
    auto* group = icon->GetComponent<engine::CanvasGroup>();
    engine::InputState& in = engine::Input(h.rt());
    const engine::Vec2 from = IconCentre(h);
    in.InjectTouch(0, from, engine::TouchPhase::Began);
    h.Frames(1);
    in.InjectTouch(0, from + engine::Vec2{40, 0}, engine::TouchPhase::Moved);
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains(std::string("Sürükleniyor: Delta=") + c.delta, engine::LogLevel::Info));
    EXPECT_FALSE(group->blocksRaycasts);
    const engine::Vec2 dragged = rect->anchoredPosition;
    in.InjectTouch(0, from + engine::Vec2{40, -30}, engine::TouchPhase::Moved);
    h.Frames(1);
    const float k = rect->canvas()->scaleFactor();
    EXPECT_NEAR(rect->anchoredPosition.y, dragged.y - 30 / k, 1e-3f);
    in.InjectTouch(0, from + engine::Vec2{40, -30}, engine::TouchPhase::Ended);
    h.Frames(2);
    // Kept, back at its place, no longer answering drags.
    ASSERT_EQ(h.Find("CoinIcon"), icon);
    EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{-300, -200}));
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FALSE(icon->GetComponent<UIDragToSpawn>()->enabled());
    ASSERT_NE(SpawnedCoin(h), nullptr);
    h.log().Clear();
    DragIconTo(h, {4, 1});
    EXPECT_FALSE(h.log().Contains("Drag başladı"));
    EXPECT_EQ(h.rt().FindObjectsOfType<Coin>().size(), 1u) << "one drop per icon";
}

INSTANTIATE_TEST_SUITE_P(Canvases, DragScale,
                         ::testing::Values(ScaleCase{"OnePixelPerUnit", "[1920, 1080]", "(40.00, 0.00)"},
                                           ScaleCase{"TwoPixelsPerUnit", "[960, 540]", "(20.00, 0.00)"},
                                           ScaleCase{"HalfAPixelPerUnit", "[3840, 2160]", "(80.00, 0.00)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A drop with no template says so and still uses the icon up.
TEST(UIDragToSpawn, ADropWithoutATemplateStillUsesTheIconUp) {
    Harness h;
    IconSetup setup;
    setup.fields = R"("number": 2)";
    h.LoadText(SpawnScene(setup));
    h.Frames(2);
    DragIconTo(h, {2, 1});
    EXPECT_TRUE(h.log().Contains("worldObjectTemplate atanmamış", engine::LogLevel::Error));
    EXPECT_EQ(SpawnedCoin(h), nullptr);
    EXPECT_EQ(h.Find("CoinIcon"), nullptr);
}

// The set-up is checked at creation: an icon outside any canvas, without a canvas group.
TEST(UIDragToSpawn, ReportsAMissingCanvasAndCanvasGroup) {
    Harness h;
    h.LoadText(Scene({R"({"name": "Loose", "components": [{"type": "RectTransform"}, {"type": "Image"},
                          {"type": "UIDragToSpawn"}]})"}));
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("Canvas bulunamadı! Lütfen UI nesnesi bir Canvas altında olsun.",
                                 engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("CanvasGroup bulunamadı!", engine::LogLevel::Error));
}

}  // namespace
