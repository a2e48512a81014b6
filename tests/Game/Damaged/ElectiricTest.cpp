/*
 * Runs a barrier through its Setup, Off, Warning and Live phases in simulated time and checks its
 * collider, colour and sound against the schedule. Barrier() writes the scene JSON from a few
 * flags, the harness loads it and advances frames, and Look() takes a snapshot to compare. The
 * timed tests measure from a clock reading taken after the first frame, so that frame has to run
 * before any timing starts. The later tests put a character inside the barrier, then leave out one
 * component at a time.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Audio/Audio.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/Electiric.h"

using fakeout::Electiric;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The parameter table at the end fills this by position, so a new or reordered field changes the
// meaning of its flags.
struct BarrierParts {
    bool sprite = true;
    bool collider = true;
    bool audio = true;
    bool colliderOn = true;  // the collider's state in the scene data
    bool lethal = false;
};

// A barrier floor to sky at x; the character stands at 0.
std::string Barrier(float x, const std::string& fields, BarrierParts p = {}) {
    std::string c;
    // Puts a comma before each component but the first, so the list stays valid JSON whichever
    // parts are left out.
    auto add = [&c](const std::string& s) { c += (c.empty() ? "" : ", ") + s; };
    if (p.collider)
        add(R"({"type": "BoxCollider2D", "size": [0.4, 6], "isTrigger": true, "enabled": )" +
            std::string(p.colliderOn ? "true" : "false") + "}");
    if (p.sprite) add(R"({"type": "SpriteRenderer", "sprite": "shape:rect", "color": "#7df9ff"})");
    if (p.audio)
        add(R"({"type": "AudioSource", "clip": "Sounds/electric.wav", "loop": true, "playOnAwake": true})");
    // The extra fields go straight after the type value, so they must be empty or start with a
    // comma, like `, "startDuration": 3`.
    add(R"({"type": "Electiric")" + fields + "}");
    if (p.lethal) add(R"({"type": "DamagedObjects"})");
    return R"({"name": "Barrier", "position": [)" + Num(x) + R"(, 3], "components": [)" + c + "]}";
}

struct Seen {
    Electiric::Phase phase;
    bool collider;
    engine::Color color;
    bool audioOn;
    bool audioPlaying;
};

// Dereferences every lookup, so the barrier needs its sprite, collider and sound; a scene without
// one of them has to look up its parts itself.
Seen Look(Harness& h) {
    engine::GameObject* b = h.Find("Barrier");
    auto* audio = b->GetComponent<engine::AudioSource>();
    return {b->GetComponent<Electiric>()->CurrentPhase(), b->GetComponent<engine::Collider2D>()->enabled(),
            b->GetComponent<engine::SpriteRenderer>()->color, audio->enabled(), audio->isPlaying()};
}

bool Died(Harness& h) {
    return !h.Tagged("Player") && h.Tagged("DeadPanel");
}

// With a start delay of 3 s and the default phases the barrier is touchable from 7 s to 9 s,
// then from 13 s to 15 s; off and warning in between, with its sound only in warning and live.
TEST(Electiric, CyclesThroughItsPhasesOnSchedule) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 20), Player(0, 0),
                      Barrier(8, R"(, "startDuration": 3)")}));
    h.Frames(1);
    const double t0 = h.rt().time().time;
    auto elapsed = [&] { return h.rt().time().time - t0; };

    using P = Electiric::Phase;
    // Read while the 3 s start delay still runs, before the first Off phase replaces the tint.
    const engine::Color scene = Look(h).color;
    struct Expect {
        double at;
        P phase;
    };
    // Most times sit 0.05 s to either side of a switch: Off begins at 3, Warning at 5, Live at 7,
    // and the 6 s cycle starts again at 9. They must ascend, because the clock only moves forward.
    for (Expect e :
         {Expect{1.0, P::Setup}, Expect{3.05, P::Off}, Expect{4.95, P::Off}, Expect{5.05, P::Warning},
          Expect{6.95, P::Warning}, Expect{7.05, P::Live}, Expect{8.95, P::Live}, Expect{9.05, P::Off},
          Expect{12.0, P::Warning}, Expect{13.05, P::Live}, Expect{14.95, P::Live}, Expect{15.05, P::Off}}) {
        ASSERT_TRUE(RunUntil(h, 20, [&] { return elapsed() >= e.at; }));
        SCOPED_TRACE("at " + std::to_string(e.at) + " s");
        Seen s = Look(h);
        // Stops here on a wrong phase, since the switch below picks its checks by the expected
        // phase and would report misleading failures.
        ASSERT_EQ(s.phase, e.phase);
        switch (e.phase) {
            case P::Setup:  // as the scene set it up
                EXPECT_TRUE(s.collider);
                EXPECT_EQ(s.color, scene);
                EXPECT_TRUE(s.audioPlaying);
                break;
            case P::Off:
                EXPECT_FALSE(s.collider);
                EXPECT_EQ(s.color, engine::Color(1, 1, 1, 0.01f)) << "the tint is replaced";
                EXPECT_FALSE(s.audioOn);
                EXPECT_FALSE(s.audioPlaying);
                break;
            case P::Warning:
                EXPECT_FALSE(s.collider) << "faint and humming, but harmless";
                EXPECT_EQ(s.color, engine::Color(1, 1, 1, 0.2f));
                EXPECT_TRUE(s.audioOn);
                EXPECT_TRUE(s.audioPlaying);
                break;
            case P::Live:
                EXPECT_TRUE(s.collider);
                EXPECT_EQ(s.color, engine::Color(1, 1, 1, 1));
                EXPECT_TRUE(s.audioPlaying);
                break;
        }
    }
}

TEST(Electiric, TheLivePhaseBeginsOnItsFrameAfterManyCycles) {
    // Waits aim at the schedule: a minute of short phases at an odd frame time does not drift.
    Harness h;
    // A 0.3 s phase is 14.1 of these frames, so waits end between frames. If each wait started
    // from the frame that ended the last one, a phase would take 15 frames, and the 203 phases up
    // to 60.9 s would end almost 4 s late.
    h.SetFrameTime(1.0 / 47.0);
    h.LoadText(Scene(
        {Services(), Floor("Floor", -10, 20), Player(0, 0),
         Barrier(8, R"(, "invisibleDuration": 0.3, "transparentDuration": 0.3, "visibleDuration": 0.3)")}));
    h.Frames(1);
    const double t0 = h.rt().time().time;
    // 60.3 s is 67 full cycles of 0.9 s, the start of an Off phase. Checking for Off first makes
    // the wait below catch the beginning of a Live phase and not the middle of one.
    h.Seconds(60.3);
    ASSERT_EQ(Look(h).phase, Electiric::Phase::Off);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Look(h).phase == Electiric::Phase::Live; }));
    // Live phases start at 0.6 + 0.9 k seconds; this one at 60.9 s.
    EXPECT_GE(h.rt().time().time - t0, 60.9 - 1e-6);
    // A switch shows only on a frame, so it may come up to one frame after its scheduled time.
    EXPECT_LT(h.rt().time().time - t0, 60.9 + h.frameTime() + 1e-6);
}

// The physics reports the collider switching on over a standing character as an entry, so the
// kill component on the barrier kills it right then.
TEST(Electiric, ACharacterStandingInItDiesWhenTheLivePhaseBegins) {
    Harness h;
    BarrierParts parts;
    // Setup leaves the collider as the scene has it, so it starts off here to keep the character
    // from being touched before the first Off phase.
    parts.colliderOn = false;
    parts.lethal = true;
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 20), Player(0, 0), Barrier(0, "", parts)}));
    h.Frames(1);
    const double t0 = h.rt().time().time;
    ASSERT_TRUE(RunUntil(h, 6, [&] { return Died(h); }));
    const double at = h.rt().time().time - t0;
    EXPECT_GE(at, 4.0 - 1e-6) << "off 0-2 s and warning 2-4 s are harmless";
    EXPECT_LE(at, 4.0 + 2 * h.frameTime() + 1e-6);
}

// `cycles` tells whether the barrier still runs without the part: sprite and collider are
// required, sound is not.
struct MissingCase {
    const char* what;
    BarrierParts parts;
    engine::LogLevel level;
    const char* text;
    bool cycles;
};

class ElectiricMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ElectiricMissing, IsReportedAndNeverCrashes) {
    const MissingCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), Barrier(8, "", c.parts)}));
    h.Seconds(3);
    EXPECT_TRUE(h.log().Contains(c.text, c.level)) << c.what;
    EXPECT_TRUE(h.log().Contains("\"Barrier\"", c.level)) << "names the object";
    auto* barrier = h.Find("Barrier")->GetComponent<Electiric>();
    EXPECT_EQ(barrier->CurrentPhase() != Electiric::Phase::Setup, c.cycles);
    // The lookup gives null in the case without a collider. Where the cycle never starts, the
    // collider keeps its enabled state from the scene.
    if (auto* collider = h.Find("Barrier")->GetComponent<engine::Collider2D>()) {
        EXPECT_EQ(collider->enabled(), !c.cycles) << "at 3 s a running cycle is in its warning phase";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ElectiricMissing,
    ::testing::Values(
        MissingCase{"no sprite", {false, true, true, true, false}, engine::LogLevel::Error, "eksik!", false},
        MissingCase{
            "no collider", {true, false, true, true, false}, engine::LogLevel::Error, "eksik!", false},
        MissingCase{
            "no sound", {true, true, false, true, false}, engine::LogLevel::Warning, "no AudioSource", true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "no sprite" becomes
        // "no_sprite".
        std::string n = info.param.what;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
