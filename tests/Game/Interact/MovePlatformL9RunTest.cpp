// The platform level can be finished: a scripted player rides the ferry, runs against the
// belt, over the crumbling floor, bounces onto the ledge, waits for the cloud and takes
// the real door with every coin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Crumbling.h"
#include "Interact/MovePlatform.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// Each frame the current step sets the held direction and checks whether the next step may begin,
// then one frame runs. What happens on the way is kept in flags, because the shaking and the
// bounce are over long before the final checks.
TEST(PlatformLevelL9, ScriptedRunReachesTheRealDoorWithEveryCoin) {
    Harness h;
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    // Drops what Boot logged, so that the check at the end covers L9 alone.
    h.log().Clear();
    ASSERT_TRUE(h.Load("L9"));
    h.Frames(2);
    Character hero(h);
    engine::GameObject* ferry = h.Find("MovingPlatform");
    engine::GameObject* cloud = h.Find("Cloud");
    ASSERT_TRUE(ferry && cloud);
    auto* cloudCollider = cloud->GetComponent<engine::Collider2D>();
    auto* cloudSprite = cloud->GetComponent<engine::SpriteRenderer>();
    const float ferryStart = 1.8f, ferryEnd = 5.2f;

    enum class Step { ToFerry, BoardFerry, Ride, Run, WaitCloud, CrossCloud, Door };
    Step step = Step::ToFerry;
    double ferryHomeSince = -1;
    bool rode = false, bounced = false, crumbled = false;
    for (int frame = 0; frame < 60 * 40 && !h.Tagged("NextLevelPanel"); ++frame) {
        // Checked before the position is read, since a dead character has no root.
        ASSERT_NE(hero.root(), nullptr) << "the character died at frame " << frame;
        const double now = h.rt().time().time;
        const engine::Vec3 p = hero.position();
        const float fx = ferry->transform().position().x;
        if (std::getenv("FAKEOUT_TRACE_RUN") && frame % 10 == 0)
            std::fprintf(stderr, "frame %d step %d x %.2f y %.2f ferry %.2f v %.2f %.2f\n", frame,
                         static_cast<int>(step), p.x, p.y, fx, hero.velocity().x, hero.velocity().y);
        // Holds the time at which the ferry was first seen at its start, or -1 while it is away.
        // If it is home at 10.0 s, the value stays 10.0 until it leaves, so the difference to now
        // is how long it has waited.
        ferryHomeSince = std::abs(fx - ferryStart) < 0.01f ? (ferryHomeSince < 0 ? now : ferryHomeSince) : -1;
        switch (step) {
            case Step::ToFerry:
                // Stops at x 0.45 short of the ferry. Arriving 0.8 s into the ferry's wait is too
                // late, and the character stays here until it has gone and come back.
                hero.Hold(p.x < 0.45f ? 1.0f : 0.0f);
                // Board only early in the ferry's wait at this side.
                if (p.x >= 0.45f && ferryHomeSince >= 0 && now - ferryHomeSince < 0.6)
                    step = Step::BoardFerry;
                break;
            case Step::BoardFerry:
                hero.Hold(1);
                // Being taken as a child is not enough: the character also walks on to within 0.1
                // of the ferry's centre before it stops.
                if (hero.root()->parent() == ferry && p.x >= fx - 0.1f) step = Step::Ride;
                break;
            case Step::Ride:
                hero.Hold(0);
                // Counts as a ride once the ferry is past x 2.8 with the character still its
                // child.
                rode = rode || (hero.root()->parent() == ferry && fx > ferryStart + 1);
                if (fx >= ferryEnd - 0.01f) step = Step::Run;
                break;
            case Step::Run:
                hero.Hold(1);
                // The high upward speed lasts only briefly, so it is caught while running and
                // remembered.
                bounced = bounced || hero.velocity().y > 12;
                if (auto* a = h.Find("CrumblingFloor")->GetComponent<engine::Animator>())
                    crumbled = crumbled || a->GetBool("Shake");
                // Both limits matter: past x 21.3 but still below the ledge, the character keeps
                // running.
                if (p.x > 21.3f && p.y > 3) step = Step::WaitCloud;
                break;
            // A solid collider alone is not enough to go; the sprite's alpha must be above 0.75
            // too.
            case Step::WaitCloud:
                hero.Hold(0);
                // Go at the start of the solid phase: 4 s of solid cloud ahead.
                if (cloudCollider->enabled() && cloudSprite->color.a > 0.75f) step = Step::CrossCloud;
                break;
            case Step::CrossCloud:
                hero.Hold(1);
                if (p.x > 28.4f) step = Step::Door;
                break;
            case Step::Door:
                hero.Hold(0);
                // Sent again every frame until the panel appears and ends the loop.
                engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
                break;
        }
        h.Frames(1);
    }
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }))
        << "stuck at step " << static_cast<int>(step) << " x " << hero.position().x;
    EXPECT_TRUE(rode) << "the ferry carried the character";
    EXPECT_TRUE(crumbled) << "the crumbling floor started to shake under the character";
    EXPECT_TRUE(bounced) << "the bouncing floor threw the character up to the ledge";
    EXPECT_EQ(h.prefs().GetInt("L9Stars", -1), 3);
    // Collects warnings as well as errors as text, so that a failed comparison prints the messages
    // themselves.
    std::string errors;
    for (const auto& e : h.log().Entries())
        if (e.level != engine::LogLevel::Info) errors += e.text + "\n";
    EXPECT_EQ(errors, "");
}

}  // namespace
