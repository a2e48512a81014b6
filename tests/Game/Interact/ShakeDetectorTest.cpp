// The shake puzzle: a counted shake removes the active spikes found at that moment, and the
// game clock, not the real one, spaces the counted shakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Game/Scripts/Interact/ShakeDetector.h"
#include "Support/Harness.h"

using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Each object stands for one case: a plain spike, a spike with a child that must go with it, an
// inactive spike that a shake must pass over, and an object with another tag that must stay.
const std::string kScene = SceneJson(R"([
  {"name": "Shaker", "components": [{"type": "ShakeDetector"}]},
  {"name": "SpikeA", "tag": "StaticSpike"},
  {"name": "SpikeB", "tag": "StaticSpike", "children": [{"name": "Tooth"}]},
  {"name": "Asleep", "tag": "StaticSpike", "active": false},
  {"name": "Rock", "tag": "Untagged"}
])");

// Any object by name, inactive ones included.
engine::GameObject* Object(Harness& h, const std::string& name) {
    engine::GameObject* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        // The walk visits further objects after a match, so the check on found keeps the first
        // one.
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

int ShakeLines(Harness& h) {
    // This is a running total since the harness was made, so a test that wants new shakes compares
    // it before and after a frame.
    int n = 0;
    for (const auto& e : h.log().Entries())
        if (e.text == "Telefon sallandı!") ++n;
    return n;
}

// The injected value holds until the next one replaces it, so a single call with a strong value
// acts as shaking without pause.
void Accelerate(Harness& h, engine::Vec3 g) {
    engine::Input(h.rt()).InjectAcceleration(g);
}

TEST(ShakeDetector, ThePhoneAtRestOrTiltedNeverCounts) {
    Harness h;
    h.LoadText(kScene);
    h.Seconds(1);
    Accelerate(h, {0.9f, -0.9f, 0.9f});  // length about 1.56
    // Squared, this tilt is 2.43 against a threshold of 4, and the second is long enough for the
    // interval not to be what blocks it.
    h.Seconds(1);
    EXPECT_EQ(ShakeLines(h), 0);
    EXPECT_NE(h.Find("SpikeA"), nullptr);
}

// The threshold compares the squared length, so exactly twice gravity counts.
TEST(ShakeDetector, ThresholdIsReachedAtTwiceGravityInAnyDirection) {
    struct Case {
        engine::Vec3 g;
        bool counts;
    };
    // The squares are 4 for the first three cases, 3.96 for 1.99 and 3.88 for the last, so the two
    // failing cases sit just under the limit.
    for (const Case& c : {Case{{2, 0, 0}, true}, Case{{0, 0, -2}, true}, Case{{1.2f, 1.6f, 0}, true},
                          Case{{1.99f, 0, 0}, false}, Case{{1.2f, 1.2f, 1.0f}, false}}) {
        SCOPED_TRACE(std::to_string(c.g.x) + ", " + std::to_string(c.g.y) + ", " + std::to_string(c.g.z));
        Harness h;
        h.LoadText(kScene);
        // No shake counts in the first 0.5 s. Without this wait the true cases would fail and the
        // false ones would pass for the wrong reason.
        h.Seconds(0.6);
        Accelerate(h, c.g);
        h.Frames(2);
        EXPECT_EQ(ShakeLines(h), c.counts ? 1 : 0);
        EXPECT_EQ(h.Find("SpikeA") == nullptr, c.counts);
    }
}

TEST(ShakeDetector, ShakingWithoutStopClearsTheSpikesOnceThenOnlyLogsEveryHalfSecond) {
    Harness h;
    h.LoadText(kScene);
    Accelerate(h, {3, 0, 0});
    std::vector<double> counted;
    // With 60 frames a second, 31 frames is the first step beyond 0.5 s. Shakes therefore count
    // near frames 31, 62, 93, 124 and 155, and a sixth would come after the 180 frames run here.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        const int before = ShakeLines(h);
        h.Frames(1);
        if (ShakeLines(h) > before) counted.push_back(h.rt().time().time);
        // True only on the frame in which the first shake is counted, so the spikes must be gone
        // in that same frame.
        if (counted.size() == 1 && ShakeLines(h) == 1 && before == 0) {
            EXPECT_EQ(h.Find("SpikeA"), nullptr);
            EXPECT_EQ(h.Find("SpikeB"), nullptr);
            EXPECT_EQ(h.Find("Tooth"), nullptr) << "a spike goes with its children";
            EXPECT_NE(h.Find("Rock"), nullptr);
        }
    }
    // The clock starts at 0, as does the last counted shake: the first counts after 0.5 s;
    // then one on the first frame more than 0.5 s after the last one counted.
    ASSERT_EQ(counted.size(), 5u);
    EXPECT_GT(counted[0], 0.5);
    EXPECT_LE(counted[0], 0.5 + 1.0 / 60 + 1e-6);
    for (size_t i = 1; i < counted.size(); ++i) {
        EXPECT_GT(counted[i] - counted[i - 1], 0.5) << "#" << i;
        EXPECT_LE(counted[i] - counted[i - 1], 0.5 + 1.0 / 60 + 1e-6) << "#" << i;
    }
}

TEST(ShakeDetector, ASpikeInactiveAtTheShakeSurvivesItAndGoesAtALaterShake) {
    Harness h;
    h.LoadText(kScene);
    h.Seconds(0.6);
    Accelerate(h, {3, 0, 0});
    h.Frames(1);
    // Back to rest after one frame, so that only one shake is counted and none follows during the
    // wait below.
    Accelerate(h, {0, -1, 0});
    h.Frames(1);
    ASSERT_EQ(ShakeLines(h), 1);
    engine::GameObject* asleep = Object(h, "Asleep");
    ASSERT_NE(asleep, nullptr) << "not found, so not destroyed";
    asleep->SetActive(true);
    // Longer than the interval, so the next shake can count; the spike surviving it shows that the
    // first shake left no removal pending.
    h.Seconds(0.6);
    EXPECT_NE(h.Find("Asleep"), nullptr);
    Accelerate(h, {3, 0, 0});
    h.Frames(2);
    EXPECT_EQ(ShakeLines(h), 2);
    EXPECT_EQ(Object(h, "Asleep"), nullptr);
}

TEST(ShakeDetector, APausedGameCountsNoShakeUntilItRunsForMoreThanTheInterval) {
    Harness h;
    h.LoadText(kScene);
    h.Seconds(0.6);
    Accelerate(h, {3, 0, 0});
    h.Frames(1);
    ASSERT_EQ(ShakeLines(h), 1);
    h.rt().SetTimeScale(0);
    h.Seconds(3);
    EXPECT_EQ(ShakeLines(h), 1) << "the game clock stands still";
    h.rt().SetTimeScale(1);
    // The strong acceleration has stayed in force throughout, so only the interval holds the count
    // back: 0.45 s is short of 0.5, and the next 0.1 s takes it past.
    h.Seconds(0.45);
    EXPECT_EQ(ShakeLines(h), 1);
    h.Seconds(0.1);
    EXPECT_EQ(ShakeLines(h), 2);
}

}  // namespace
