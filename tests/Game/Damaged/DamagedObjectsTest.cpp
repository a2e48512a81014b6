/*
 * Checks how a DamagedObjects component kills the character, either on contact or after a ticking
 * countdown, and what the scene looks like afterwards. Death is read from the scene by tag: the
 * character and the game panel are gone and the death panel is shown. Most tests walk the
 * character into a hazard, while some call Dead() on the hazard or on the scene's kill service,
 * the object named DeadObject. Each component acts once per scene load, and objects missing from
 * the scene cost only their own step and a warning.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Global/HeartManager.h"
#include "Game/Scripts/Global/SoundManager.h"

using namespace fakeout::test::scenes;
using fakeout::DamagedObjects;
using fakeout::test::Harness;

namespace {

// A lethal block; its top at y = top, its bottom on the floor.
std::string Spikes(const std::string& name, float x, float top, bool trigger = true, bool delayed = false) {
    // The block is placed by its centre, hence top / 2: a top of 0.1 gives a centre at 0.05 and a
    // block from 0 to 0.1.
    return Block(name, "StaticSpike", x, top / 2, 1, top, trigger,
                 R"({"type": "DamagedObjects", "delayedDamage": )" + std::string(delayed ? "true" : "false") +
                     R"(, "damagedTimeSound": "Sounds/tick.wav"})");
}

// Requires the game panel to be gone as well, so a death that only half changes the screen does
// not count.
bool Died(Harness& h) {
    return !h.Tagged("Player") && h.Tagged("DeadPanel") && !h.Tagged("GamePanel");
}

// The times at which the pooled sources started the tick clip.
struct TickListener {
    std::vector<double> times;
    // For each source, whether it was playing the tick at the last sample and how far the clip had
    // got. A source seen for the first time starts as not playing, so its first tick is counted.
    std::map<const engine::AudioSource*, std::pair<bool, float>> last;
    // Has to be called after each frame: a tick that starts and ends between two samples would be
    // missed, and the recorded time is that of the sample.
    void Sample(Harness& h) {
        auto* sound = fakeout::SoundManager::Instance.Get();
        if (!sound) return;
        for (const auto& handle : sound->Pool()) {
            engine::AudioSource* s = handle.Get();
            if (!s) continue;
            bool playing = s->isPlaying() && s->clip.path == "Sounds/tick.wav";
            auto& [was, lastTime] = last[s];
            float t = s->playbackTime();
            // A tick has begun if the source was not playing it before, or if its playback time
            // went backwards. The second case catches a source that is started again while still
            // sounding, for instance going from 0.20 to 0.02.
            if (playing && (!was || t < lastTime)) times.push_back(h.rt().time().time);
            was = playing;
            lastTime = t;
        }
    }
};

// The rows choose which part of the character meets the hazard, as any of them must be enough to
// kill.
struct ContactCase {
    const char* what;
    float top;     // height of the lethal block: 0.1 reaches only the feet
    float bottom;  // raised blocks miss the feet
    bool trigger;
};

class KillOnContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(KillOnContact, KillsAtOnce) {
    const ContactCase& c = GetParam();
    Harness h;
    // Turns the two edges into a centre and a height. The raised case from 0.45 to 1.5 becomes
    // 1.05 high with its centre at 0.975.
    std::string hazard = Block("Hazard", "StaticSpike", 2, c.bottom + (c.top - c.bottom) / 2, 1,
                               c.top - c.bottom, c.trigger, R"({"type": "DamagedObjects"})");
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), hazard, Player(0, 0)}));
    h.Seconds(0.3);
    Character ch(h);
    // Still alive before any input, so the death that follows comes from walking into the hazard.
    ASSERT_FALSE(Died(h));
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Died(h); })) << c.what;
    EXPECT_EQ(fakeout::HeartManager::Instance->currentHealth, 10) << "a death costs no life";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error) + h.log().Count(engine::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Contacts, KillOnContact,
                         ::testing::Values(ContactCase{"body and sensor", 1, 0, true},
                                           ContactCase{"only the ground sensor", 0.1f, 0, true},
                                           ContactCase{"only the body", 1.5f, 0.45f, true},
                                           ContactCase{"a solid hazard", 1, 0, false}));

TEST(DeathRoad, StartHidesTheEffectAndTheDeathPanelAndDeadShowsThem) {
    Harness h;
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Spikes("Spikes", 3, 1), Player(0, 0)}));
    h.Frames(1);
    // The effect is moved out from under its parent at the start, so looking for it among the
    // children finds nothing, and it stays hidden until the death.
    engine::GameObject* effect = h.Find("Effects")->FindChild("PlayerEffect");
    EXPECT_EQ(effect, nullptr) << "detached from its parent";
    EXPECT_EQ(h.Tagged("PlayerEffect"), nullptr);
    EXPECT_EQ(h.Tagged("DeadPanel"), nullptr);
    ASSERT_NE(h.Tagged("GamePanel"), nullptr);
    h.Seconds(0.3);
    Character ch(h);
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Died(h); }));
    engine::GameObject* shown = h.Tagged("PlayerEffect");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent(), nullptr);
    engine::GameObject* player = h.Find("Player");
    EXPECT_EQ(player, nullptr) << "the character is out of the scene";
    // The spikes are 1 wide and centred on 3, so they begin at 2.5. With 0.4 for the character's
    // own extent the touch is expected at 2.1, give or take 0.3.
    EXPECT_NEAR(shown->transform().position().x, 2.5f - 0.4f, 0.3f)
        << "where the character touched the spikes";
    EXPECT_NEAR(shown->transform().position().y, 0.5f, 0.1f);
    h.Seconds(1);
    EXPECT_TRUE(Died(h)) << "the scene goes on behind the death panel";
    // Death does not stop the clock, unlike a pause, which sets the time scale to 0.
    EXPECT_FLOAT_EQ(h.rt().timeScale(), 1);
}

TEST(DeathRoad, EachKillComponentActsOncePerSceneLoad) {
    Harness h;
    std::string scene =
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Spikes("Spikes", 2, 1), Player(0, 0)});
    h.LoadText(scene, "Level");
    h.Seconds(0.3);
    Character(h).Hold(1);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Died(h); }));

    // Undo the death by hand: the spikes' Dead does nothing a second time...
    engine::GameObject* deadPanel = h.Tagged("DeadPanel");
    // Hiding the panel again makes a second action visible, as that would switch it back on.
    deadPanel->SetActive(false);
    auto* spikes = h.Get<DamagedObjects>("Spikes");
    spikes->Dead();
    EXPECT_FALSE(deadPanel->activeSelf());
    // ...while the kill service has not acted yet.
    h.Get<DamagedObjects>("DeadObject")->Dead();
    EXPECT_TRUE(deadPanel->activeSelf());

    // A reload makes new kill components, which find the new scene's objects.
    Character(h).Hold(0);  // input events come with changes: let go before the new character listens
    // The frame lets the release be processed in the old scene, so that the press after the reload
    // is a change again.
    h.Frames(1);
    h.LoadText(scene, "Level");
    h.Frames(1);
    EXPECT_EQ(h.Tagged("DeadPanel"), nullptr) << "the new death panel is hidden";
    EXPECT_NE(h.Tagged("GamePanel"), nullptr);
    h.Seconds(0.3);
    Character(h).Hold(1);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Died(h); }));
    EXPECT_EQ(fakeout::HeartManager::Instance->currentHealth, 10);
}

TEST(DeathRoad, TheKillServiceAfterAHazardChangesNothingVisible) {
    Harness h;
    h.LoadText(
        Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Spikes("Spikes", 2, 1), Player(0, 0)}));
    h.Seconds(0.3);
    Character(h).Hold(1);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return Died(h); }));
    // Taken before the second kill, so that an effect moved by it would be noticed.
    engine::Vec3 effectAt = h.Tagged("PlayerEffect")->transform().position();
    h.Get<DamagedObjects>("DeadObject")->Dead();
    h.Frames(1);
    EXPECT_TRUE(Died(h));
    EXPECT_EQ(h.Tagged("PlayerEffect")->transform().position(), effectAt);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error) + h.log().Count(engine::LogLevel::Warning), 0);
}

// With walkAway the character leaves the block and returns during the countdown, which must
// neither stop nor restart it.
struct DelayCase {
    const char* what;
    bool walkAway;
};

class DelayedKill : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayedKill, TicksEighteenTimesAndKillsAfterThreePointFourSeconds) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10),
                      Spikes("Bomb", 1.5f, 0.1f, true, true), Player(0, 0)}));
    h.Seconds(0.3);
    Character ch(h);
    TickListener ticks;
    ch.Hold(1);
    // Sampling inside the condition catches the first tick as it comes, and that tick marks the
    // moment of contact.
    ASSERT_TRUE(RunUntil(h, 1, [&] {
        ticks.Sample(h);
        return !ticks.times.empty();
    }));
    // Stops as soon as the character is dead, so the clock read afterwards is the time of death,
    // and no tick on the way goes unsampled.
    auto advance = [&](double seconds) {
        for (double t = 0; t < seconds && !Died(h); t += h.frameTime()) {
            h.Frames(1);
            ticks.Sample(h);
        }
    };
    if (GetParam().walkAway) {
        ch.Hold(-1);  // off and back on again: no second countdown
        advance(0.6);
        ch.Hold(1);
        advance(0.4);
    }
    ch.Hold(0);
    double contact = ticks.times.front();
    advance(5);
    ASSERT_TRUE(Died(h));
    double death = h.rt().time().time - contact;
    // Death may come up to one frame late, because it can happen only on a frame, but not early.
    // The 1e-4 is for rounding.
    EXPECT_GE(death, 3.405 - 1e-4);
    EXPECT_LT(death, 3.405 + h.frameTime() + 1e-4);
    // The pause between ticks starts at 0.300 and shrinks by 0.015 each time: 0.300, 0.285, 0.270
    // and so on down to 0.060 before the last tick. Death follows 0.345 s after that tick, at
    // 3.405.
    const double table[] = {0.000, 0.300, 0.585, 0.855, 1.110, 1.350, 1.575, 1.785, 1.980,
                            2.160, 2.325, 2.475, 2.610, 2.730, 2.835, 2.925, 3.000, 3.060};
    ASSERT_EQ(ticks.times.size(), 18u) << GetParam().what;
    for (size_t i = 0; i < 18; ++i) {
        double at = ticks.times[i] - contact;
        EXPECT_GE(at, table[i] - 1e-4) << "tick " << i + 1;
        EXPECT_LT(at, table[i] + h.frameTime() + 1e-4) << "tick " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Contacts, DelayedKill,
                         ::testing::Values(DelayCase{"standing on it", false},
                                           DelayCase{"leaving it", true}));

TEST(DelayedKillPause, TheCountdownStandsStillWhileTheGameIsPaused) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Floor("Floor", -10, 10),
                      Spikes("Bomb", 1.5f, 0.1f, true, true), Player(0, 0)}));
    h.Seconds(0.3);
    Character ch(h);
    ch.Hold(1);
    h.Seconds(0.5);
    ch.Hold(0);
    h.Seconds(1);
    h.rt().SetTimeScale(0);
    // Longer than the entire countdown of 3.405 s, so a countdown that ignored the time scale
    // would have killed by now.
    h.Seconds(5);
    EXPECT_FALSE(Died(h));
    h.rt().SetTimeScale(1);
    ASSERT_TRUE(RunUntil(h, 3.5, [&] { return Died(h); }));
}

// The parts switch off the effect, the game panel and the death panel one by one; an empty list
// keeps the defaults, with all three present. The names to look for include their quotation marks,
// as they appear in the warning.
struct MissingCase {
    const char* what;
    DeathRoadParts parts;
    bool heartManager;
    std::vector<const char*> named;
};

class DeadWithMissingObjects : public ::testing::TestWithParam<MissingCase> {};

TEST_P(DeadWithMissingObjects, SkipsOnlyTheirStepsAndSaysSo) {
    const MissingCase& c = GetParam();
    Harness h;
    h.LoadText(Scene({Services(c.heartManager), DeathRoad(c.parts), Floor("Floor", -10, 10), Player(0, 0)}));
    h.Seconds(0.3);
    h.Get<DamagedObjects>("DeadObject")->Dead();
    h.Frames(1);
    // The character goes in every case, whatever else is missing.
    EXPECT_EQ(h.Tagged("Player"), nullptr) << c.what;
    if (c.parts.deadPanel) {
        EXPECT_NE(h.Tagged("DeadPanel"), nullptr) << c.what;
    }
    if (c.parts.gamePanel) {
        EXPECT_EQ(h.Tagged("GamePanel"), nullptr) << c.what;
    }
    if (c.parts.effect) {
        EXPECT_NE(h.Tagged("PlayerEffect"), nullptr) << c.what;
    }
    // One warning even when four objects are missing, so it has to name them all, which the next
    // line checks.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1) << c.what;
    for (const char* name : c.named) EXPECT_TRUE(h.log().Contains(name, engine::LogLevel::Warning)) << name;
    // A second call does nothing more, and so does not repeat the warning.
    h.Get<DamagedObjects>("DeadObject")->Dead();
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DeadWithMissingObjects,
    ::testing::Values(MissingCase{"no effect", {true, false, true, true}, true, {"\"PlayerEffect\""}},
                      MissingCase{"no game panel", {true, true, false, true}, true, {"\"GamePanel\""}},
                      MissingCase{"no death panel", {true, true, true, false}, true, {"\"DeadPanel\""}},
                      MissingCase{"no lives keeper", {}, false, {"\"HeartManager\""}},
                      MissingCase{
                          "only the character",
                          {true, false, false, false},
                          false,
                          {"\"PlayerEffect\"", "\"GamePanel\"", "\"DeadPanel\"", "\"HeartManager\""}}));

TEST(DeathRoad, AnInactiveDeathPanelInTheSceneDataIsNotFound) {
    Harness h;
    std::string scene = Scene({Services(), DeathRoad(), Floor("Floor", -10, 10), Player(0, 0)});
    // The panel authored hidden: a lookup by tag cannot see it.
    std::string from = R"("name": "DeadPanel",)";
    // Relies on DeathRoad() writing the name exactly like this. If it did not, the search would
    // find nothing and replace() would throw, failing the test instead of quietly running it with
    // a visible panel.
    scene.replace(scene.find(from), from.size(), R"("name": "DeadPanel", "active": false,)");
    h.LoadText(scene);
    h.Seconds(0.3);
    h.Get<DamagedObjects>("DeadObject")->Dead();
    // The panel stays hidden, because what the lookup cannot find cannot be shown; the warning is
    // the one sign of it.
    EXPECT_EQ(h.Tagged("DeadPanel"), nullptr);
    EXPECT_TRUE(h.log().Contains("\"DeadPanel\"", engine::LogLevel::Warning));
}

}  // namespace
