#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Reflection.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Interact/Lamb.h"

using fakeout::Lamb;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Stands in for a conveyor: carries the character along with no input at all.
class LambTestCarrier : public engine::Component {
    ENGINE_COMPONENT(LambTestCarrier)
public:
    void FixedUpdate() override {
        if (auto* rb = gameObject()->GetComponent<engine::Rigidbody2D>())
            rb->SetVelocity({2, rb->velocity().y});
    }
};
ENGINE_REGISTER_COMPONENT(LambTestCarrier);

const char* kClose = "shape:rect";
const char* kGreen = "shape:circle";
const char* kRed = "shape:triangle";

struct LambCase {
    const char* name;
    bool inverse;
    int blinks;
    float interval;
    float on;
    float off;
    float warning() const { return blinks > 0 ? 2 * blinks * interval : 0; }
    // Where the phases of the first cycle begin.
    float goAt() const { return warning(); }
    float stopAt() const { return 2 * warning() + on; }
    float cycle() const { return stopAt() + off; }
    std::string fields() const {
        return R"(, "inverse": )" + std::string(inverse ? "true" : "false") + R"(, "warningBlinks": )" +
               std::to_string(blinks) + R"(, "blinkInterval": )" + Num(interval) +
               R"(, "lightOnDuration": )" + Num(on) + R"(, "lightOffDuration": )" + Num(off);
    }
};

const LambCase kDefaults{"defaults", false, 5, 0.1f, 1, 1};

std::string LampObject(const std::string& name, float x, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "position": [)" + Num(x) + R"(, 4], "components": [
        {"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "Lamb", "close": ")" +
           kClose + R"(", "green": ")" + kGreen + R"(", "red": ")" + kRed + "\"" + fields + R"(},
        {"type": "DamagedObjects"}]})";
}

// The character at x = 0 against a wall on its right; the light somewhere above.
std::string LampLevel(const std::string& lamps, DeathRoadParts road = {}, const std::string& hero = "") {
    return Scene({Services(), DeathRoad(road), Floor("Floor", -10, 10),
                  Block("Wall", "Untagged", 0.9f, 1, 1, 2), hero.empty() ? Player(0, 0) : hero, lamps});
}

std::string Shown(Harness& h, const std::string& lamp = "Lamp") {
    return h.Find(lamp)->GetComponent<engine::SpriteRenderer>()->sprite.source;
}

bool Died(Harness& h) {
    return h.Tagged("Player") == nullptr;
}

// Holds the move input from the first frame on and returns when, after the light's start, the
// character died (a negative value: it lived for the given time).
double DeathTime(Harness& h, double within) {
    Character(h).Hold(1);
    h.Frames(1);
    const double t0 = h.rt().time().time;
    if (!RunUntil(h, within, [&] { return Died(h); })) return -1;
    return h.rt().time().time - t0;
}

class LambCycle : public ::testing::TestWithParam<LambCase> {};

// Warning (the stop colour flashing), go, warning (the go colour flashing), stop; swapped
// colours with inverse.
TEST_P(LambCycle, ShowsItsPhasesOnSchedule) {
    const LambCase& c = GetParam();
    Harness h;
    h.LoadText(LampLevel(LampObject("Lamp", 0, c.fields())));
    h.Frames(1);
    const double t0 = h.rt().time().time;
    const std::string go = c.inverse ? kRed : kGreen;
    const std::string stop = c.inverse ? kGreen : kRed;
    Lamb* lamb = h.Find("Lamp")->GetComponent<Lamb>();
    struct Expect {
        float at;
        std::string sprite;
        bool warning;
        bool lightOn;
    };
    std::vector<Expect> expected;
    const float w = c.warning();
    if (c.blinks > 0) {
        expected.push_back({c.interval * 0.5f, stop, true, false});
        expected.push_back({c.interval * 1.5f, kClose, true, false});
    }
    expected.push_back({c.goAt() + c.on * 0.5f, go, false, true});
    if (c.blinks > 0) {
        expected.push_back({c.goAt() + c.on + c.interval * 0.5f, go, true, true});
        expected.push_back({c.goAt() + c.on + c.interval * 1.5f, kClose, true, true});
    }
    expected.push_back({c.stopAt() + c.off * 0.5f, stop, false, false});
    if (c.blinks > 0) expected.push_back({c.cycle() + c.interval * 0.5f, stop, true, false});
    expected.push_back({c.cycle() + w + c.on * 0.5f, go, false, true});
    for (const Expect& e : expected) {
        ASSERT_TRUE(RunUntil(h, 20, [&] { return h.rt().time().time - t0 >= e.at; }));
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(e.at) + " s");
        EXPECT_EQ(Shown(h), e.sprite);
        EXPECT_EQ(lamb->IsWarning(), e.warning);
        EXPECT_EQ(lamb->IsLightOn(), e.lightOn);
    }
    EXPECT_FALSE(Died(h)) << "no input, no death";
}

// Moving is allowed in both warnings and the go phase; the first frame of the stop phase kills.
TEST_P(LambCycle, HeldInputKillsWhenTheStopPhaseBegins) {
    const LambCase& c = GetParam();
    Harness h;
    h.LoadText(LampLevel(LampObject("Lamp", 0, c.fields())));
    const double at = DeathTime(h, c.cycle() + 1);
    ASSERT_GE(at, 0) << c.name;
    EXPECT_GE(at, c.stopAt() - 1e-6);
    // The stop phase begins among the routines, after the frame's per-frame checks: the next frame kills.
    EXPECT_LE(at, c.stopAt() + 2 * h.frameTime() + 1e-6);
    EXPECT_EQ(Shown(h), c.inverse ? kGreen : kRed);
    EXPECT_TRUE(Lamb::DeadActive());
    EXPECT_TRUE(h.Tagged("DeadPanel"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LambCycle,
                         ::testing::Values(kDefaults, LambCase{"inverse", true, 5, 0.1f, 1, 1},
                                           LambCase{"noWarning", false, 0, 0.1f, 1, 1},
                                           LambCase{"longer", false, 2, 0.25f, 2, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The input counts, not the motion: steering into a wall kills, being carried without input does not.
TEST(Lamb, TheInputCountsNotTheMotion) {
    {
        Harness h;
        h.LoadText(LampLevel(LampObject("Lamp", 0, "")));
        const double at = DeathTime(h, 5);
        EXPECT_NEAR(at, kDefaults.stopAt(), 2 * h.frameTime()) << "pressed against the wall, standing still";
    }
    {
        Harness h;
        h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 30),
                          Player(0, 0, R"({"type": "LambTestCarrier"})"), LampObject("Lamp", 0, "")}));
        h.Frames(1);
        Character hero(h);
        const float x0 = hero.position().x;
        h.Seconds(2 * kDefaults.cycle());
        ASSERT_FALSE(Died(h)) << "carried through two stop phases";
        EXPECT_GT(hero.position().x, x0 + 5);
    }
}

// Two lights in their stop phase: the first that sees the movement kills, the other calls
// nothing. Without a death effect every effective death logs its kill component's path.
TEST(Lamb, OfTwoLightsOnlyOneKills) {
    Harness h;
    DeathRoadParts road;
    road.effect = false;
    h.LoadText(LampLevel(LampObject("LampA", -3, "") + ", " + LampObject("LampB", 3, ""), road));
    ASSERT_GE(DeathTime(h, 5), 0);
    h.Seconds(5);
    int deaths = 0;
    for (const auto& e : h.log().Entries())
        if (e.text.find("DamagedObjects on \"Lamp") != std::string::npos) ++deaths;
    EXPECT_EQ(deaths, 1);
}

// A restart makes new lights; they clear the class-wide flag and can kill again.
TEST(Lamb, AfterARestartTheLightsCycleAgainAndKillAgain) {
    Harness h;
    const std::string level = LampLevel(LampObject("Lamp", 0, ""));
    h.LoadText(level);
    ASSERT_GE(DeathTime(h, 5), 0);
    ASSERT_TRUE(Lamb::DeadActive());
    h.Seconds(0.5);
    h.LoadText(level);
    h.Frames(1);
    EXPECT_FALSE(Lamb::DeadActive());
    EXPECT_TRUE(h.Find("Lamp")->GetComponent<Lamb>()->IsWarning()) << "from its first warning";
    EXPECT_EQ(Shown(h), kRed);
    const double at = DeathTime(h, 5);
    EXPECT_NEAR(at, kDefaults.stopAt(), 3 * h.frameTime());
}

TEST(Lamb, AMissingKillComponentOrInputIsReported) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10),
                      R"({"name": "Lamp", "components": [{"type": "SpriteRenderer"}, {"type": "Lamb"}]})"}));
    h.Seconds(5);
    EXPECT_TRUE(h.log().Contains("\"PlayerInputs\"", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("no DamagedObjects", engine::LogLevel::Error));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 2);
}

}  // namespace
