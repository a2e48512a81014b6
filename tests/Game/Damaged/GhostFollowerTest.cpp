// The ghost that replays the character's path a fixed delay late.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/GhostFollower.h"
#include "Game/Scripts/Damaged/PlayerTrailRecorder.h"

using fakeout::GhostFollower;
using fakeout::PlayerTrailRecorder;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

std::string GroundFloor() {
    return R"({"name": "Floor", "tag": "Ground", "layer": "Ground", "position": [10, -0.5],
               "components": [{"type": "BoxCollider2D", "size": [80, 1]}]})";
}

std::string RecordingPlayer(float x, const std::string& fields = "") {
    return Player(x, 0,
                  R"({"type": "PlayerTrailRecorder", "groundCheckOffset": [0, -0.45])" +
                      (fields.empty() ? "" : ", " + fields) + "}");
}

// A harmless ghost (no kill component), so that it can catch up with the character.
std::string Ghost(float x, float y, const std::string& fields = "") {
    return R"({"name": "Ghost", "position": [)" + Num(x) + ", " + Num(y) + R"(], "components": [
               {"type": "SpriteRenderer", "sprite": "shape:rounded"},
               {"type": "Animator", "controller": "Animations/TrailGhost.json"},
               {"type": "GhostFollower", "player": "#player")" +
           (fields.empty() ? "" : ", " + fields) + "}]}";
}

struct Sample {
    double time;
    engine::Vec3 position;
    float vy;
};

// Where the character was at a given time, from the frames seen so far (linear in between).
engine::Vec3 CharacterAt(const std::vector<Sample>& history, double t) {
    for (size_t i = 1; i < history.size(); ++i)
        if (history[i].time >= t) {
            const Sample& a = history[i - 1];
            const Sample& b = history[i];
            const float k = static_cast<float>((t - a.time) / (b.time - a.time));
            return engine::Vec3::Lerp(a.position, b.position, k);
        }
    return history.back().position;
}

struct Watcher {
    Harness& h;
    std::vector<Sample> history;
    void Frame() {
        h.Frames(1);
        Character hero(h);
        if (hero.root()) history.push_back({h.rt().time().time, hero.position(), hero.velocity().y});
    }
};

// The ghost keeps still until the trail holds a point older than the delay, then walks the
// character's path that much later, facing the way it goes.
TEST(GhostFollower, WaitsForTheDelayThenReplaysThePath) {
    for (float delay : {1.0f, 2.0f}) {
        SCOPED_TRACE("followDelay " + std::to_string(delay));
        Harness h;
        h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(0),
                          Ghost(0, 0.5f, R"("followDelay": )" + Num(delay))}));
        Character hero(h);
        engine::GameObject* ghost = h.Find("Ghost");
        auto* sprite = ghost->GetComponent<engine::SpriteRenderer>();
        Watcher w{h, {}};
        const engine::Vec3 home = ghost->transform().position();
        hero.Hold(1);
        while (h.rt().time().time < delay + 0.05) {
            w.Frame();
            ASSERT_EQ(ghost->transform().position(), home) << "at " << h.rt().time().time;
        }
        double turned = -1;
        while (h.rt().time().time < delay + 4) {
            if (turned < 0 && h.rt().time().time > delay + 2) {
                hero.Hold(-1);
                turned = h.rt().time().time;
            }
            w.Frame();
            const double now = h.rt().time().time;
            if (now < delay + 0.4) continue;  // catching up with the start of the path
            const engine::Vec3 then = CharacterAt(w.history, now - delay);
            EXPECT_NEAR(ghost->transform().position().x, then.x, 0.12f) << "at " << now;
            EXPECT_NEAR(ghost->transform().position().y, then.y, 0.05f) << "at " << now;
            // Facing follows the replayed direction, a little after the character turned.
            if (now < turned + delay - 0.1 || turned < 0) {
                EXPECT_FALSE(sprite->flipX) << "at " << now;
            }
            if (turned > 0 && now > turned + delay + 0.4) {
                EXPECT_TRUE(sprite->flipX) << "at " << now;
            }
        }
    }
}

// A character that stands still: the ghost comes to rest on its spot and stops animating.
TEST(GhostFollower, ComesToRestWhereTheCharacterStands) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(2), Ghost(-1, 3)}));
    Character hero(h);
    engine::GameObject* ghost = h.Find("Ghost");
    auto* animator = ghost->GetComponent<engine::Animator>();
    h.Seconds(3);
    const engine::Vec3 spot = hero.position();
    EXPECT_NEAR(ghost->transform().position().x, spot.x, 1e-3f);
    EXPECT_NEAR(ghost->transform().position().y, spot.y, 1e-3f);
    EXPECT_FLOAT_EQ(ghost->transform().position().z, 0);
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->GetBool("Up"));
    EXPECT_FALSE(animator->GetBool("Down"));
    EXPECT_FALSE(ghost->GetComponent<engine::SpriteRenderer>()->flipX) << "it came from the left";
}

// A jump replays as "Up" while the replayed vertical speed is above 0.1 and "Down" while it is
// below -0.1, neither while the character was walking on the floor.
TEST(GhostFollower, ReplaysJumpsWithUpAndDown) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(0), Ghost(0, 0.5f)}));
    Character hero(h);
    auto* animator = h.Find("Ghost")->GetComponent<engine::Animator>();
    Watcher w{h, {}};
    hero.Hold(1);
    for (int i = 0; i < 30; ++i) w.Frame();
    hero.PressJump();
    for (int i = 0; i < 10; ++i) w.Frame();
    hero.ReleaseJump();
    int up = 0, down = 0, level = 0;
    while (h.rt().time().time < 4) {
        w.Frame();
        const double then = h.rt().time().time - 1;
        if (then < 0.15) continue;
        // The character's state around the replayed moment, a sample interval either way.
        float lo = 1e9f, hi = -1e9f;
        for (const Sample& s : w.history)
            if (std::fabs(s.time - then) <= 0.12) {
                lo = std::min(lo, s.vy);
                hi = std::max(hi, s.vy);
            }
        if (lo > 1) {
            ++up;
            EXPECT_TRUE(animator->GetBool("Up")) << "at " << then;
            EXPECT_FALSE(animator->GetBool("Down"));
        } else if (hi < -1) {
            ++down;
            EXPECT_TRUE(animator->GetBool("Down")) << "at " << then;
            EXPECT_FALSE(animator->GetBool("Up"));
        } else if (lo == 0 && hi == 0) {
            ++level;
            EXPECT_FALSE(animator->GetBool("Up")) << "at " << then;
            EXPECT_FALSE(animator->GetBool("Down")) << "at " << then;
            EXPECT_TRUE(animator->GetBool("Run")) << "walking at " << then;
        }
    }
    EXPECT_GT(up, 2);
    EXPECT_GT(down, 2);
    EXPECT_GT(level, 30);
}

// A character that jumps far at once (a portal) is followed at no more than moveSpeed.
TEST(GhostFollower, FollowsASuddenJumpAtItsTopSpeed) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(0), Ghost(0, 0.5f)}));
    Character hero(h);
    engine::GameObject* ghost = h.Find("Ghost");
    h.Seconds(1.5);
    hero.body()->SetPosition({15, 0.5f});
    float fastest = 0;
    engine::Vec3 last = ghost->transform().position();
    for (int i = 0; i < 240; ++i) {
        h.Frames(1);
        const engine::Vec3 now = ghost->transform().position();
        fastest = std::max(fastest, engine::Vec3::Distance(now, last) / static_cast<float>(h.frameTime()));
        last = now;
    }
    EXPECT_LE(fastest, 10 + 1e-2f);
    EXPECT_GT(fastest, 9.9f) << "it did race";
    EXPECT_NEAR(ghost->transform().position().x, 15, 1e-3f);
}

// After the character's death the ghost plays out what was recorded and stays at its end.
TEST(GhostFollower, FinishesThePathOfADeadCharacterAndStops) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(0), Ghost(0, 0.5f)}));
    Character hero(h);
    engine::GameObject* ghost = h.Find("Ghost");
    auto* recorder = hero.Root<PlayerTrailRecorder>();
    hero.Hold(1);
    h.Seconds(2);
    h.Get<fakeout::DamagedObjects>("DeadObject")->Dead();
    h.Frames(1);
    ASSERT_EQ(hero.root(), nullptr);
    PlayerTrailRecorder::Trail trail = recorder->GetTrail();
    while (trail.size() > 1) trail.pop();
    const engine::Vec2 lastSample = trail.front()->position;
    h.Seconds(1.5);
    const engine::Vec3 end = ghost->transform().position();
    // It stops on the last frame before the replay passes the newest sample: within a frame's
    // share of the last sample step (a walk of 5 units per second).
    EXPECT_NEAR(end.x, lastSample.x, 5 * h.frameTime() + 1e-3);
    EXPECT_NEAR(end.y, lastSample.y, 1e-2f);
    h.Seconds(3);
    EXPECT_EQ(ghost->transform().position(), end);
}

// With a delay longer than the window every point old enough is gone before it is used.
TEST(GhostFollower, ADelayLongerThanTheWindowNeverReplays) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(0, R"("maxRecordTime": 2)"),
                      Ghost(0, 0.5f, R"("followDelay": 3)")}));
    Character hero(h);
    engine::GameObject* ghost = h.Find("Ghost");
    const engine::Vec3 home = ghost->transform().position();
    hero.Hold(1);
    h.Seconds(3);
    hero.Hold(-1);
    h.Seconds(5);
    EXPECT_EQ(ghost->transform().position(), home);
}

// The level's ghost carries a kill component: the character that stays on its spot is
// caught once the delay has passed, not before.
TEST(GhostFollower, TheLethalGhostCatchesACharacterThatWaits) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), RecordingPlayer(0),
                      R"({"template": "Templates/TrailGhost.json", "name": "Ghost", "position": [-3, 2],
                          "components": [{"type": "GhostFollower", "player": "#player", "followDelay": 1.5}]})"}));
    Character hero(h);
    h.Seconds(1.5);
    ASSERT_NE(hero.root(), nullptr) << "safe during the delay";
    EXPECT_TRUE(RunUntil(h, 1.5, [&] { return hero.root() == nullptr; })) << "caught";
}

// A ghost without its character or recorder says so and stays put.
TEST(GhostFollower, MissingRecorderIsReported) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), GroundFloor(), Player(0, 0), Ghost(-2, 0.5f)}));
    h.Seconds(2);
    EXPECT_TRUE(h.log().Contains("has no PlayerTrailRecorder", engine::LogLevel::Error));
    EXPECT_EQ(h.Find("Ghost")->transform().position(), (engine::Vec3{-2, 0.5f, 0}));
}

}  // namespace
