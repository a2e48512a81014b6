/*
 * Loads small scenes with a mover called Saw and three waypoints, steps the engine frame by frame
 * and checks the order of the legs, the start delay, the arrival sounds, and what pausing and
 * switching off do to pending starts. Mover writes the scene text, and a test adds its speed,
 * delays and clip as extra JSON fields. Arrivals and sounds are not reported by callbacks here:
 * the tests compare the state after one frame with the state after the frame before. Where sounds
 * matter, frames therefore have to be run through SoundWatch::Frame, which steps the harness
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/SoundManager.h"
#include "Interact/MoveScript.h"
#include "Interact/WaypointMode.h"

using fakeout::MoveScript;
using fakeout::SoundManager;
using fakeout::WaypointMode;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// The fields text is pasted in after a comma and just before the closing brace, so it must be at
// least one JSON member, without a comma at its end. The waypoints form a corner: the legs are 2
// and 2 units long, and the way straight back from Dot2 to Dot0 is about 2.83.
std::string Mover(const std::string& mode, const std::string& fields) {
    return Scene({Services(), R"({"name": "Saw", "components": [{"type": "MoveScript", "rotationType": ")" +
                                  mode + R"(", "moveTargetDots": "#dots", "ease": "Linear", )" + fields +
                                  R"(}]},
        {"name": "Dots", "id": "dots", "children": [
            {"name": "Dot0", "position": [0, 0]}, {"name": "Dot1", "position": [2, 0]}, {"name": "Dot2", "position": [2, 2]}]})"});
}

// Holds copies taken when the start is noticed, because a pooled source can be moved and given
// another clip later.
struct Played {
    std::string clip;
    engine::Vec3 at;
    float spatialBlend;
};

// Watches the sound manager's pool between frames and lists every sound that started.
class SoundWatch {
public:
    void Frame(Harness& h) {
        h.Frames(1);
        auto* manager = SoundManager::Instance.Get();
        if (!manager) return;
        const auto& pool = manager->Pool();
        // The pool may have grown since the last frame. New slots begin at -1, which means idle,
        // so a sound that starts in a brand-new slot still counts as a start.
        last.resize(pool.size(), -1);
        for (size_t i = 0; i < pool.size(); ++i) {
            engine::AudioSource* s = pool[i].Get();
            const float t = s && s->isPlaying() ? s->playbackTime() : -1;
            // A start is a slot that was idle before, or one whose playback time ran backwards
            // because it was reused between two looks. Going from 0.30 to 0.32 is the same sound
            // playing on; going from 0.30 to 0.02 is a new one.
            if (t >= 0 && (last[i] < 0 || t < last[i]))
                played.push_back({s->clip.path, s->transform().position(), s->spatialBlend});
            last[i] = t;
        }
    }
    std::vector<Played> played;

private:
    // Playback time by pool index as of the previous frame, with -1 for a slot that was not
    // playing.
    std::vector<float> last;
};

struct ModeCase {
    const char* name;
    WaypointMode mode;
    std::vector<int> arrivals;  // the waypoint the mover stands on after each leg
};

class MoveScriptModes : public ::testing::TestWithParam<ModeCase> {};

// The scene names the mode; the mover starts on waypoint 0 and first heads for waypoint 1,
// with the platform's order of waypoints in each mode.
TEST_P(MoveScriptModes, TheNamedModeGivesTheOrderOfTheWaypoints) {
    const ModeCase& c = GetParam();
    const engine::Vec2 dots[] = {{0, 0}, {2, 0}, {2, 2}};
    Harness h;
    h.LoadText(Mover(c.name, R"("speed": 20)"));
    auto* saw = h.Get<MoveScript>("Saw");
    EXPECT_EQ(saw->rotationType, c.mode);
    std::vector<int> arrivals;
    bool wasMoving = false;
    // The frame limit ends the run for a mover that stops arriving; the list is then too short and
    // the comparison at the end fails.
    for (int frame = 0; frame < 2000 && arrivals.size() < c.arrivals.size(); ++frame) {
        h.Frames(1);
        // An arrival is the change from moving to not moving between two samples, so this relies
        // on an idle sample between one leg and the next.
        if (wasMoving && !saw->MoveActive()) {
            const engine::Vec3 p = saw->transform().position();
            // Stays -1 when the mover halts away from all three waypoints, which can match no
            // expected entry.
            int at = -1;
            for (int i = 0; i < 3; ++i)
                if (std::hypot(p.x - dots[i].x, p.y - dots[i].y) < 1e-3f) at = i;
            arrivals.push_back(at);
        }
        wasMoving = saw->MoveActive();
    }
    EXPECT_EQ(arrivals, c.arrivals);
}

// The lists run past a full round so that the turn or wrap is tested as well: Loop goes from 2 to
// 0, StartEnd goes back through 1. Teleportation has no 2 in its list because the position is
// sampled after the jump: the leg from 1 to 2 already reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, MoveScriptModes,
    ::testing::Values(ModeCase{"Loop", WaypointMode::Loop, {1, 2, 0, 1, 2, 0, 1}},
                      ModeCase{"StartEnd", WaypointMode::StartEnd, {1, 2, 1, 0, 1, 2, 1, 0}},
                      // Arriving at the last waypoint jumps to waypoint 0 at once.
                      ModeCase{"Teleportation", WaypointMode::Teleportation, {1, 0, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveScript, SitsStillForItsStartDelayThenTravelsWithoutPauses) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Mover("Loop", R"("speed": 4, "startDelayTime": 3)"));
    engine::GameObject* saw = h.Find("Saw");
    // The two checks lie 0.05 s before and after the 3 s delay, more than two frames of 0.02 s on
    // either side.
    h.Seconds(2.95);
    EXPECT_EQ(saw->transform().position().x, 0) << "still during the start delay";
    h.Seconds(0.1);
    EXPECT_GT(saw->transform().position().x, 0) << "the first leg started after 3 s";
    // From here on a leg follows the last at once: 2 + 2 + 2.83 units at 4 units per second.
    auto* mover = saw->GetComponent<MoveScript>();
    int idleRun = 0, longestIdle = 0, arrivals = 0;
    const double start = h.rt().time().time;
    while (h.rt().time().time - start < 5) {
        h.Frames(1);
        idleRun = mover->MoveActive() ? 0 : idleRun + 1;
        // The run length is 1 just on the first idle frame, so a longer pause still counts as one
        // arrival.
        if (idleRun == 1) ++arrivals;
        longestIdle = std::max(longestIdle, idleRun);
    }
    // A round of 6.83 units takes about 1.7 s, so 5 s hold roughly eight arrivals; asking for six
    // leaves room for the idle frames between legs.
    EXPECT_GE(arrivals, 6);
    EXPECT_LE(longestIdle, 1) << "the next leg starts on the frame after an arrival";
}

TEST(MoveScript, PlaysItsSoundAtEveryArrivalWhereItArrivesAndNeverAtStart) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Mover("Teleportation", R"("speed": 10, "audioClipMove": "Sounds/switch.wav")"));
    SoundWatch watch;
    // Five frames are 0.1 s, while the first leg of 2 units takes 0.2 s at this speed, so no
    // arrival can fall in this stretch.
    for (int i = 0; i < 5; ++i) watch.Frame(h);
    EXPECT_TRUE(watch.played.empty()) << "no sound at start";
    while (watch.played.size() < 3 && h.rt().time().time < 5) watch.Frame(h);
    // Has to stop the test on failure, as the loop below indexes three entries.
    ASSERT_EQ(watch.played.size(), 3u);
    // The third sound belongs to waypoint 1 again: the jump to waypoint 0 makes no sound of its
    // own.
    const std::vector<engine::Vec2> where = {{2, 0}, {2, 2}, {2, 0}};
    for (size_t i = 0; i < where.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(watch.played[i].clip, "Sounds/switch.wav");
        // The second arrival is the last waypoint: sounded there, just before the jump to 0.
        EXPECT_NEAR(watch.played[i].at.x, where[i].x, 1e-3);
        EXPECT_NEAR(watch.played[i].at.y, where[i].y, 1e-3);
        EXPECT_FLOAT_EQ(watch.played[i].spatialBlend, 1) << "fully positional";
    }
}

TEST(MoveScript, WithoutAClipItIsSilent) {
    Harness h;
    h.LoadText(Mover("StartEnd", R"("speed": 20)"));
    SoundWatch watch;
    for (int i = 0; i < 120; ++i) watch.Frame(h);
    EXPECT_TRUE(watch.played.empty());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

TEST(MoveScript, StandsStillAtTimeScaleZeroWithoutPilingUpWaitsAndGoesOnAfter) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Mover("StartEnd", R"("speed": 1, "startDelayTime": 0.5)"));
    engine::GameObject* saw = h.Find("Saw");
    // After the 0.5 s delay the mover has had about 0.5 s at speed 1, so the pause catches it in
    // the middle of the first 2-unit leg.
    h.Seconds(1);
    const size_t routines = h.rt().routines().Count();
    const float x = saw->transform().position().x;
    ASSERT_GT(x, 0);
    h.rt().SetTimeScale(0);
    h.Seconds(10);
    EXPECT_EQ(saw->transform().position().x, x);
    EXPECT_LE(h.rt().routines().Count(), routines + 1) << "a paused level asks for no new starts";
    h.rt().SetTimeScale(1);
    h.Seconds(0.5);
    EXPECT_GT(saw->transform().position().x, x);
}

TEST(MoveScript, SwitchedOffItsPendingStartsEndAndSwitchedOnItWaitsTheDelayAgain) {
    Harness h;
    h.SetFrameTime(0.02);
    // At 100 units per second a 2-unit leg lasts 0.02 s, a single frame, so a start that slipped
    // through would show at once.
    h.LoadText(Mover("Loop", R"("speed": 100, "startDelayTime": 1, "dotDelayTime": 0)"));
    engine::GameObject* saw = h.Find("Saw");
    h.Seconds(0.5);
    saw->SetActive(false);
    // Runs well past the 1 s mark at which the first start was due.
    h.Seconds(2);
    EXPECT_EQ(saw->transform().position().x, 0) << "the starts asked for before were dropped";
    saw->SetActive(true);
    // The delay counts in full from the moment of switching on: still at 0.9 s, moving by 1.1 s.
    // Had it merely resumed, the remaining 0.5 s would already be over here.
    h.Seconds(0.9);
    EXPECT_EQ(saw->transform().position().x, 0);
    h.Seconds(0.2);
    EXPECT_NE(saw->transform().position().x, 0);
}

}  // namespace
