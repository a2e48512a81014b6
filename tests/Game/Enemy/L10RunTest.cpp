// The enemy level played to its real door by a small bot that waits for the gaps: it faces the
// flyer while it waits (so the flyer stands still), jumps the patroller while it stands at its
// near end, crosses the hopper's pit right after a hop, and runs under the gun between two shots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Render/RenderModule.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Damaged/Gun.h"
#include "Game/Scripts/Enemy/FlyingEnemy.h"
#include "Game/Scripts/Enemy/JumperEnemy.h"
#include "Game/Scripts/Enemy/WalkEnmy.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// How far before an enemy's centre a running jump clears a standing 0.8-unit enemy.
constexpr float kJumpLead = 1.75f;

enum class Phase {
    ToPatroller,
    WaitPatroller,
    JumpPatroller,
    ToPit,
    WaitHopper,
    JumpPit,
    ToGun,
    WaitGun,
    RunGun,
    ToDoor
};

const char* Name(Phase p) {
    static const char* names[] = {"ToPatroller", "WaitPatroller", "JumpPatroller", "ToPit",  "WaitHopper",
                                  "JumpPit",     "ToGun",         "WaitGun",       "RunGun", "ToDoor"};
    return names[static_cast<int>(p)];
}

TEST(EnemyLevelRun, BotWaitsForTheGapsAndReachesTheDoor) {
    Harness h;
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    ASSERT_TRUE(h.Load("L10"));
    h.Frames(3);
    Character hero(h);
    auto* walker = h.Get<fakeout::WalkEnmy>("Patroller");
    auto* hopper = h.Get<fakeout::JumperEnemy>("Hopper");
    auto* gun = h.Get<fakeout::Gun>("Dropper");
    auto* flyer = h.Get<fakeout::FlyingEnemy>("Watcher");
    ASSERT_TRUE(walker && hopper && gun && flyer);
    engine::Rigidbody2D* hopperBody = hopper->gameObject()->GetComponent<engine::Rigidbody2D>();

    Phase phase = Phase::ToPatroller;
    bool released = true;
    bool hopperFlew = false;
    engine::Handle<engine::GameObject> shot;
    const bool trace = std::getenv("FAKEOUT_TRACE_RUN") != nullptr;
    // Set FAKEOUT_SCREENSHOT_DIR to see the level at each wait.
    const char* shots = std::getenv("FAKEOUT_SCREENSHOT_DIR");
    auto picture = [&](Phase p) {
        if (shots && *shots) engine::SaveScreenshot(h.rt(), std::string(shots) + "/L10-" + Name(p) + ".png");
    };
    auto face = [&](float dir) {
        hero.Hold(dir);
        h.Frames(1);
        hero.Hold(0);
    };
    Phase shown = phase;
    auto jump = [&] {
        hero.PressJump();
        released = false;
    };
    for (int frame = 0; frame < 60 * 60 && !h.Tagged("NextLevelPanel"); ++frame) {
        ASSERT_NE(hero.root(), nullptr) << "the character died at frame " << frame << " in " << Name(phase);
        const float x = hero.position().x;
        if (!released) {
            hero.ReleaseJump();
            released = true;
        }
        if (trace && frame % 10 == 0)
            std::fprintf(stderr, "%s frame %d x %.2f y %.2f walker %.2f hopper %.2f,%.2f flyer %.2f,%.2f\n",
                         Name(phase), frame, x, hero.position().y, walker->transform().position().x,
                         hopper->transform().position().x, hopper->transform().position().y,
                         flyer->transform().position().x, flyer->transform().position().y);
        if (phase != shown) {
            shown = phase;
            picture(phase);
        }
        switch (phase) {
            case Phase::ToPatroller:
                hero.Hold(1);
                if (x > -2.5f) {
                    face(-1);
                    phase = Phase::WaitPatroller;
                }
                break;
            case Phase::WaitPatroller:
                // It stands at its near end for 2 s: time enough to jump it.
                if (walker->waiting() && !walker->walkingRight()) {
                    hero.Hold(1);
                    phase = Phase::JumpPatroller;
                }
                break;
            case Phase::JumpPatroller:
                if (x > walker->transform().position().x - kJumpLead) {
                    jump();
                    phase = Phase::ToPit;
                }
                break;
            case Phase::ToPit:
                if (x > 7.0f) {
                    face(-1);
                    phase = Phase::WaitHopper;
                }
                break;
            case Phase::WaitHopper:
                if (hopperBody->velocity().y > 3) hopperFlew = true;
                if (hopperFlew && hopper->grounded() && std::abs(hopperBody->velocity().y) < 0.1f) {
                    hero.Hold(1);
                    phase = Phase::JumpPit;
                }
                break;
            case Phase::JumpPit:
                if (x > hopper->transform().position().x - kJumpLead) {
                    jump();
                    phase = Phase::ToGun;
                }
                break;
            case Phase::ToGun:
                if (x > 18.3f && hero.sensor()->isGround) {
                    face(-1);
                    phase = Phase::WaitGun;
                }
                break;
            case Phase::WaitGun:
                // Go the moment a shot has hit the ground: the next one is a whole fire period away.
                if (gun->lastBullet() && gun->lastBullet()->activeSelf()) shot.Reset(gun->lastBullet());
                if (shot && !shot->activeSelf()) {
                    hero.Hold(1);
                    phase = Phase::RunGun;
                }
                break;
            case Phase::RunGun:
                if (x > 22) phase = Phase::ToDoor;
                break;
            case Phase::ToDoor:
                hero.Hold(1);
                if (x > 27.1f) {
                    hero.Hold(0);
                    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
                }
                break;
        }
        h.Frames(1);
    }
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }))
        << "stuck in " << Name(phase);
    EXPECT_EQ(h.prefs().GetInt("L10Stars", -1), 3);
}

}  // namespace
