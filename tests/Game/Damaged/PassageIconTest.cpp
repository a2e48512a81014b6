/*
 * Runs the character through a passage marker in small scenes built from JSON text and checks when
 * the spikes linked to it switch on. The scene builders supply a marker and spikes out of reach,
 * and the parameterized walk crosses the marker in both directions while a counter on the spikes
 * records each enabling. Two further tests put deadly spikes in the path and leave the link empty.
 * Each scene runs for 0.3 seconds before the walk, so the marker has already hidden its spikes
 * when the character reaches it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Reflection.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Counts how often the spikes were switched on.
class PassageIconTestEnableCounter : public engine::Component {
    ENGINE_COMPONENT(PassageIconTestEnableCounter)
public:
    // Loading an active object can also call this, so readers compare with a count taken after the
    // load instead of expecting an absolute value.
    void OnEnable() override { ++count; }
    int count = 0;
};
ENGINE_REGISTER_COMPONENT(PassageIconTestEnableCounter);

// The spikes argument is pasted into the JSON unquoted, so a reference must bring its own quotes,
// while a bare null makes an empty link. The trigger spans x - 0.5 to x + 0.5.
std::string Marker(float x, bool isTrue, const std::string& spikes = "\"#spikes\"") {
    return R"({"name": "Marker", "position": [)" + Num(x) + R"(, 1], "components": [
        {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true},
        {"type": "PassageIcon", "isTrue": )" +
           std::string(isTrue ? "true" : "false") + R"(, "spikes": )" + spikes + "}]}";
}

// Harmless spikes high above the path, so that the character can walk back.
std::string HighSpikes() {
    return R"({"name": "Spikes", "id": "spikes", "position": [4, 6], "components": [
        {"type": "PassageIconTestEnableCounter"}, {"type": "SpriteRenderer", "sprite": "shape:triangle"}]})";
}

struct PassCase {
    const char* what;
    bool isTrue;
    bool sprung;
};

class PassageWalk : public ::testing::TestWithParam<PassCase> {};

// There and back again: a wrong marker springs its spikes once and for good; a right one never.
TEST_P(PassageWalk, SpringsOnlyTheWrongPassageAndOnlyOnce) {
    const PassCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), Marker(4, c.isTrue), HighSpikes()}));
    // Lookups see only active objects: take the spikes before the marker hides them.
    engine::GameObject* spikes = h.Find("Spikes");
    ASSERT_NE(spikes, nullptr);
    auto* counter = spikes->GetComponent<PassageIconTestEnableCounter>();
    const int enabledAtLoad = counter->count;
    h.Seconds(0.3);
    EXPECT_FALSE(spikes->activeSelf()) << "hidden at start";
    Character hero(h);
    hero.Hold(1);
    // The marker at 4 covers 3.5 to 4.5, so x > 7 is well past it. Turning back to x < 1 then
    // crosses it a second time.
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x > 7; }));
    hero.Hold(-1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x < 1; }));
    EXPECT_EQ(spikes->activeSelf(), c.sprung) << c.what;
    // Exactly 1 for the wrong marker shows that the way back did not enable the spikes again.
    EXPECT_EQ(counter->count - enabledAtLoad, c.sprung ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Markers, PassageWalk,
                         ::testing::Values(PassCase{"wrong", false, true}, PassCase{"right", true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The wrong passage's spikes spring up under the character's feet and kill it.
TEST(PassageIcon, SpringingSpikesUnderTheCharacterKillIt) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 20), Player(0, 0), Marker(4, false),
                      R"({"name": "Spikes", "id": "spikes", "tag": "StaticSpike", "position": [4, 0.25],
                          "components": [{"type": "BoxCollider2D", "size": [2, 0.5], "isTrigger": true},
                                         {"type": "DamagedObjects"}]})"}));
    h.Seconds(0.3);
    Character hero(h);
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return h.Tagged("Player") == nullptr; }));
    // Find skips inactive objects, so a result here means the spikes are switched on.
    EXPECT_NE(h.Find("Spikes"), nullptr) << "sprung";
}

TEST(PassageIcon, AWrongMarkerWithoutSpikesIsReportedAndHarmless) {
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), Marker(4, false, "null")}));
    h.Seconds(0.3);
    EXPECT_TRUE(h.log().Contains("\"spikes\"", engine::LogLevel::Error));
    Character hero(h);
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 3, [&] { return hero.position().x > 7; }));
    // Still one error after the crossing: passing the marker adds no second report to the one made
    // at the start.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
}

}  // namespace
