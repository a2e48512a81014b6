/*
 * Lets a character land on a crumbling floor and follows the run that starts: it shakes for a
 * second, falls with a sound, and comes back a second later. The moment of landing is the zero
 * point, and the tests look just before and just after each deadline. Floor3 reads the animator
 * bools and the collider, while CrumbleSounds advances the frames itself and notes when each
 * crumble sound begins. Separate tests cover overlapping runs and walking off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Physics/Collider2D.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/SoundManager.h"
#include "Interact/Crumbling.h"

using fakeout::SoundManager;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A crumbling floor from x = -1.5 to 1.5 with its top at y = 0, solid ground to its left and a
// floor far below; `more` adds objects.
std::string Crumble(const std::string& more) {
    // The box is 0.5 high and centred at -0.25, which puts its top at 0, level with where the
    // character stands.
    std::string floor = R"({"name": "Crumble", "tag": "Ground", "position": [0, -0.25], "components": [
        {"type": "BoxCollider2D", "size": [3, 0.5]},
        {"type": "Animator", "controller": "Animations/Crumbling.json"},
        {"type": "Crumbling", "audioClipCrumble": "Sounds/crumble.wav", "shakeTime": 1, "regenerationTime": 1}]})";
    return Scene(
        {Services(), floor, Floor("Left", -8, -1.5f), Block("Below", "Ground", 0, -5.5f, 20, 1), more});
}

// Times (game clock) at which the crumble sound started.
class CrumbleSounds {
public:
    // Runs one frame, then compares each source's playback time with the one before. A sound has
    // started if the source was silent, or if its time jumped back, as from 0.30 to 0.02 when a
    // source is used again. Starts are dated by the frame in which this method sees them.
    void Frame(Harness& h) {
        h.Frames(1);
        const auto& pool = SoundManager::Instance->Pool();
        // The pool may have grown during the frame; new slots get -1, which means silent.
        last.resize(pool.size(), -1);
        for (size_t i = 0; i < pool.size(); ++i) {
            engine::AudioSource* s = pool[i].Get();
            const float t = s && s->isPlaying() ? s->playbackTime() : -1;
            if (t >= 0 && (last[i] < 0 || t < last[i]) && s->clip.path == "Sounds/crumble.wav")
                times.push_back(h.rt().time().time);
            last[i] = t;
        }
    }
    // The tiny margin stops a clock that is a rounding error short of the target from running one
    // frame too many.
    void Until(Harness& h, double t) {
        while (h.rt().time().time < t - 1e-9) Frame(h);
    }
    std::vector<double> times;

private:
    std::vector<float> last;
};

struct Floor3 {
    engine::Animator* animator;
    engine::Collider2D* collider;
    // Packs the three bools into one text, so "S--" also checks that Down and Up are off.
    std::string Bools() const {
        return std::string(animator->GetBool("Shake") ? "S" : "-") + (animator->GetBool("Down") ? "D" : "-") +
               (animator->GetBool("Up") ? "U" : "-");
    }
};

Floor3 Parts(Harness& h) {
    engine::GameObject* o = h.Find("Crumble");
    return {o->GetComponent<engine::Animator>(), o->GetComponent<engine::Collider2D>()};
}

TEST(Crumbling, ShakesFallsWithItsSoundAndComesBackOnTime) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Crumble(Player(0, 0.6f)));
    Character hero(h);
    Floor3 floor = Parts(h);
    CrumbleSounds sounds;
    ASSERT_TRUE(RunUntil(h, 1, [&] { return floor.animator->GetBool("Shake"); })) << "the character landed";
    const double landed = h.rt().time().time;
    EXPECT_EQ(floor.Bools(), "S--");
    // Shaking ends at 1 s after landing, so looking at 0.95 and 1.05 pins the change to within a
    // tenth of a second. The return at 2 s is bracketed in the same way.
    sounds.Until(h, landed + 0.95);
    EXPECT_EQ(floor.Bools(), "S--");
    EXPECT_TRUE(sounds.times.empty());
    EXPECT_GT(hero.position().y, 0.3f) << "still standing while it shakes";
    sounds.Until(h, landed + 1.05);
    EXPECT_EQ(floor.Bools(), "-D-");
    ASSERT_EQ(sounds.times.size(), 1u);
    EXPECT_NEAR(sounds.times[0], landed + 1, 0.03);
    // The collider is switched by the animation and not by the bool itself, so it needs a few
    // frames to follow.
    h.Seconds(0.1);
    EXPECT_FALSE(floor.collider->enabled()) << "the fall animation takes the collider away";
    sounds.Until(h, landed + 1.95);
    EXPECT_LT(hero.position().y, -3) << "the character fell through";
    EXPECT_EQ(floor.Bools(), "-D-");
    sounds.Until(h, landed + 2.05);
    EXPECT_EQ(floor.Bools(), "--U");
    h.Seconds(0.1);
    EXPECT_TRUE(floor.collider->enabled()) << "back again";
    h.Seconds(2);
    EXPECT_EQ(floor.Bools(), "--U") << "the bools stay until the next landing";
    EXPECT_EQ(sounds.times.size(), 1u);
}

TEST(Crumbling, ASecondLandingStartsASecondRunThatKeepsItsOwnTimes) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Crumble(Player(0, 0.6f)));
    Character hero(h);
    Floor3 floor = Parts(h);
    CrumbleSounds sounds;
    ASSERT_TRUE(RunUntil(h, 1, [&] { return floor.animator->GetBool("Shake"); }));
    const double first = h.rt().time().time;
    sounds.Until(h, first + 0.3);
    // Up off the floor and down again within the shaking time.
    hero.root()->transform().SetPosition(engine::Vec3{0, 1.5f, 0});
    // Gives the ground sensor time to lose the floor; otherwise the wait below could end at once
    // on the old contact.
    h.Frames(2);
    // Contact alone could be reported while he is still falling, so he must have come to rest too.
    ASSERT_TRUE(RunUntil(h, 1, [&] { return hero.sensor()->isGround && hero.velocity().y == 0; }));
    const double second = h.rt().time().time;
    sounds.Until(h, second + 2.05);
    ASSERT_EQ(sounds.times.size(), 2u) << "each run plays its own sound";
    EXPECT_NEAR(sounds.times[0], first + 1, 0.03);
    // The wait may notice the landing slightly apart from the moment the run began, hence the
    // wider tolerance.
    EXPECT_NEAR(sounds.times[1], second + 1, 0.05);
    // Both runs are over by now, and the later one leaves the same final state as a single run.
    EXPECT_EQ(floor.Bools(), "--U");
}

TEST(Crumbling, WalkingOffDoesNotStopTheRunAndOtherObjectsDoNotStartOne) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Crumble(Player(-2.5f, 0) + R"(, {"name": "Crate", "position": [1, 1], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"));
    Character hero(h);
    Floor3 floor = Parts(h);
    h.Seconds(0.3);
    EXPECT_FALSE(floor.animator->GetBool("Shake")) << "an untagged crate landed: nothing";
    hero.Hold(1);
    ASSERT_TRUE(RunUntil(h, 1, [&] { return floor.animator->GetBool("Shake"); }));
    const double landed = h.rt().time().time;
    // Turns back as soon as the shaking starts, so he is off the floor well before its second is
    // up.
    hero.Hold(-1);
    h.Seconds(0.5);
    hero.Hold(0);
    EXPECT_LT(hero.position().x, -2) << "back on solid ground";
    // Used only to wait: it stops one frame past the end of the shaking, and the check below
    // decides the result.
    RunUntil(h, 1, [&] { return h.rt().time().time >= landed + 1.02; });
    EXPECT_TRUE(floor.animator->GetBool("Down")) << "the floor falls anyway";
}

}  // namespace
