// Layout rules of particular levels, played on the real scene files: a trick that must be within
// the character's reach, signs whose advice must hold where they stand, and a countdown that
// must stay clear of the ground.
#include <gtest/gtest.h>

#include <set>

#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Localization/LocalizedText.h"
#include "Support/LevelList.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Puts the character down at a point of the level, at rest.
void PlaceCharacter(Harness& h, engine::Vec2 at) {
    Character hero(h);
    hero.root()->transform().SetPosition(at);
    hero.body()->SetPosition(at);
    hero.body()->SetVelocity({0, 0});
    h.Seconds(0.5);
}

bool Died(Harness& h) {
    return h.Tagged("DeadPanel") != nullptr || h.Tagged("Player") == nullptr;
}

struct WatchCase {
    const char* name;
    bool jump;
    bool seen;
};

class L3WatchZone : public ::testing::TestWithParam<WatchCase> {};

// On L3's top floor the watching zone sees a jump under it (the trick fires) but lets a walk
// pass below.
TEST_P(L3WatchZone, SeesAJumpButNotAWalk) {
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, "L3"));
    h.Frames(5);
    Character hero(h);
    engine::GameObject* zone = h.Find("WatchZone");
    ASSERT_NE(zone, nullptr);
    const float zoneX = zone->transform().position().x;
    PlaceCharacter(h, {zoneX - 3.5f, 3});
    ASSERT_FALSE(Died(h));
    hero.Hold(1);
    bool jumped = false;
    ASSERT_TRUE(RunUntil(h, 6, [&] {
        if (GetParam().jump && !jumped && hero.position().x > zoneX - 0.5f) {
            hero.PressJump();
            jumped = true;
        }
        return Died(h) || hero.position().x > zoneX + 2.5f;
    }));
    h.Seconds(1);
    EXPECT_EQ(Died(h), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Moves, L3WatchZone,
                         ::testing::Values(WatchCase{"Jump", true, true}, WatchCase{"Walk", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Signs that tell the player to wait: standing still where they stand must be safe.
const std::set<std::string> kWaitAdvice = {"hintWait", "hintWaitForRide", "hintSparkFades", "hintStandStill"};

struct Sign {
    std::string scene, key;
    engine::Vec2 at;
};

std::vector<Sign> WaitSigns() {
    std::vector<Sign> signs;
    Harness h;  // without the first scene the signs keep their keys
    for (const std::string& scene : fakeout::test::AllLevelScenes()) {
        if (!h.Load(scene)) continue;
        for (auto* sign : h.rt().FindObjectsOfType<fakeout::LocalizedText>()) {
            const std::string& key = sign->gameObject()->GetComponent<engine::TextMesh>()->text;
            const engine::Vec3 p = sign->gameObject()->transform().position();
            if (kWaitAdvice.count(key)) signs.push_back({scene, key, {p.x, p.y}});
        }
    }
    return signs;
}

TEST(LevelSigns, WaitingWhereASignSaysWaitIsSafe) {
    const std::vector<Sign> signs = WaitSigns();
    ASSERT_FALSE(signs.empty());
    for (const Sign& sign : signs) {
        SCOPED_TRACE(sign.scene + " " + sign.key);
        Harness h;
        ASSERT_TRUE(OpenLevelAfterBoot(h, sign.scene));
        h.Frames(5);
        PlaceCharacter(h, {sign.at.x, sign.at.y - 1});
        ASSERT_FALSE(Died(h)) << "the place under the sign kills at once";
        h.Seconds(3);
        EXPECT_FALSE(Died(h)) << "waiting 3 s under the sign killed the character";
    }
}

// L11's countdown digit is read while standing still on the floor: it must not sit over it.
TEST(L11Countdown, StandsAboveTheGround) {
    Harness h;
    ASSERT_TRUE(OpenLevelAfterBoot(h, "L11"));
    h.Seconds(1.5);
    engine::GameObject* digit = h.Find("Countdown");
    ASSERT_NE(digit, nullptr);
    EXPECT_NE(digit->GetComponent<engine::Text>()->text, "")
        << "the countdown runs while the character stands";
    const auto box = digit->GetComponent<engine::RectTransform>()->CanvasRect();
    float groundTop = -1e9f;
    for (const char* piece : {"Start", "Middle", "Ledge", "End"}) {
        engine::GameObject* g = h.Find(piece);
        ASSERT_NE(g, nullptr) << piece;
        const float top = g->transform().position().y + g->GetComponent<engine::SpriteRenderer>()->size.y / 2;
        const engine::Vec2 s =
            engine::Camera::main(h.rt())->WorldToScreenPoint({g->transform().position().x, top});
        groundTop = std::max(groundTop, s.y);
    }
    EXPECT_GT(box.y, groundTop) << "the digit's box begins at " << box.y << ", the ground reaches "
                                << groundTop;
}

}  // namespace
