// At time scale 0 (a dialogue, the pause panel) no enemy moves: their per-frame steps still run,
// but the physics, the hopper's countdown and every wait stand still.
#include <gtest/gtest.h>

#include <map>

#include "Engine/Animation/Animator.h"
#include "Game/Enemy/EnemyScenes.h"
#include "Game/Scripts/Enemy/JumperEnemy.h"
#include "Game/Scripts/Enemy/RunEnemy.h"
#include "Game/Scripts/Enemy/WalkEnmy.h"

using namespace fakeout::test::scenes;
using namespace fakeout::test::enemies;
using fakeout::test::Harness;

namespace {

TEST(EnemiesAtTimeScaleZero, StandStillAndRoutinesGoNoFurtherThanTheirFirstWait) {
    Harness h;
    h.LoadText(Scene(
        {Floor("Floor", -30, 30), Toucher(0, 0.4f),
         Instance(
             "WalkEnemy.json", "Walker", -12, 0.4f, "",
             R"("PatrolDots/RightEnd": {"position": [3, 0]}, "PatrolDots/LeftEnd": {"position": [-3, 0]})"),
         Instance("RunEnemy.json", "Charger", 4, 0.4f), Instance("JumperEnemy.json", "Hopper", -3, 0.4f),
         Instance("FlyingEnemy.json", "Flyer", -4, 3), Instance("Gost.json", "Ghost", 2, 3),
         Instance("Narrator.json", "Narrator", 12, 1)}));
    h.rt().SetTimeScale(0);
    h.Seconds(3);
    const char* names[] = {"Walker", "Charger", "Hopper", "Flyer", "Ghost", "Narrator"};
    std::map<std::string, engine::Vec3> at;
    for (const char* n : names) at[n] = h.Find(n)->transform().position();
    h.Seconds(3);
    for (const char* n : names) EXPECT_EQ(h.Find(n)->transform().position(), at[n]) << n;

    // The charger sees the stand-in and begins its wind-up, which goes no further.
    auto* charger = h.Find("Charger")->GetComponent<fakeout::RunEnemy>();
    EXPECT_TRUE(h.Find("Charger")->GetComponent<engine::Animator>()->GetBool("Active"));
    EXPECT_FALSE(charger->Charging());
    EXPECT_FLOAT_EQ(h.Find("Hopper")->GetComponent<fakeout::JumperEnemy>()->Countdown(), 2);
    EXPECT_TRUE(h.Find("Walker")->GetComponent<engine::Animator>()->GetBool("Walk")) << "its step still runs";

    h.rt().SetTimeScale(1);
    h.Seconds(0.3);
    EXPECT_TRUE(charger->Charging());
    for (const char* n : {"Walker", "Flyer", "Ghost", "Narrator"})
        EXPECT_NE(h.Find(n)->transform().position(), at[n]) << n << " moves again";
}

}  // namespace
