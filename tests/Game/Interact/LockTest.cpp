// Locks: the linked objects' "Active" at start and after a key has reached the lock.
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/Lock.h"

using fakeout::Lock;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

// A key lying against a lock, so that it flies in at once; the lock's fields are given.
std::string LockLevel(const std::string& lockFields, const std::string& objects = "") {
    // The key's circle reaches x 10.45 and the lock's box begins at x 10.35, so the two triggers
    // overlap by 0.1 from the first physics step. The text stops inside the Lock component, which
    // is why lockFields has to begin with a comma.
    std::string s = R"({"name": "Key", "position": [10, 0.7], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": true},
        {"type": "Key", "audioClipLock": "Sounds/lock.wav"}]},
      {"name": "Lock", "tag": "Lock", "position": [10.6, 0.7], "components": [
        {"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true},
        {"type": "SpriteRenderer", "sprite": "shape:rect"}, {"type": "Lock")" +
                    lockFields + "}]}";
    // With no further objects the separator is left out too, or a comma would dangle after the
    // lock.
    if (!objects.empty()) s += ", " + objects;
    return Scene({Services(), Floor("Floor", -10, 20), Player(0, 0), s});
}

// The lock's fields refer to these ids ("#lamp", "#gate"), while the test looks the objects up by
// name.
const char* kLinked = R"({"name": "Lamp", "id": "lamp", "position": [12, 3], "components": [
        {"type": "SpriteRenderer", "sprite": "shape:circle"},
        {"type": "Animator", "controller": "Animations/Object.json"}]},
      {"name": "Gate", "id": "gate", "position": [13, 2], "components": [
        {"type": "BoxCollider2D", "size": [1, 4]}, {"type": "SpriteRenderer", "sprite": "shape:rect"},
        {"type": "Animator", "controller": "Animations/Gate.json"}]})";

// The object must exist and carry an Animator, since neither lookup is checked here.
bool ActiveBool(Harness& h, const std::string& name) {
    return h.Find(name)->GetComponent<engine::Animator>()->GetBool("Active");
}

TEST(Lock, TheLinkedObjectsSwitchATenthOfASecondAfterTheKeyArrives) {
    Harness h;
    // The linked objects start the other way round, to show that the lock sets them at start.
    h.LoadText(LockLevel(R"(, "activeObject": "#lamp", "deactiveObject": "#gate")", kLinked));
    h.Find("Gate")->GetComponent<engine::Animator>()->SetBool("Active", false);
    h.Find("Lamp")->GetComponent<engine::Animator>()->SetBool("Active", true);
    // One frame is enough for the lock to overwrite both values, and the key has not opened it
    // yet.
    h.Frames(1);
    EXPECT_FALSE(ActiveBool(h, "Lamp"));
    EXPECT_TRUE(ActiveBool(h, "Gate"));

    auto* lock = h.Get<Lock>("Lock");
    ASSERT_TRUE(RunUntil(h, 1, [&] { return lock->active; }));
    const double opened = h.rt().time().time;
    // The lock itself goes at once, in the frame that sets active; only the linked objects wait
    // for the delay.
    EXPECT_FALSE(lock->gameObject()->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_FALSE(lock->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_FALSE(ActiveBool(h, "Lamp"));
    ASSERT_TRUE(RunUntil(h, 0.5, [&] { return ActiveBool(h, "Lamp"); }));
    // Both moments are seen only at frame ends, hence a tolerance of one and a half frames.
    EXPECT_NEAR(h.rt().time().time - opened, Lock::kFinishDelay, 1.5 * h.frameTime());
    EXPECT_FALSE(ActiveBool(h, "Gate"));
    h.Frames(2);
    EXPECT_FALSE(h.Find("Gate")->GetComponent<engine::Collider2D>()->enabled()) << "the gate's open state";

    // Open for good: the open look is set again from every frame on.
    h.Find("Lamp")->GetComponent<engine::Animator>()->SetBool("Active", false);
    // Longer than the tenth of a second the first switch took.
    h.Seconds(0.15);
    EXPECT_TRUE(ActiveBool(h, "Lamp"));
    EXPECT_TRUE(lock->active);
}

// Half a second runs well past the finish delay, so the moment of switching comes with nothing
// linked. That must log no error: links are optional.
TEST(Lock, ALockWithoutLinkedObjectsOnlyVanishes) {
    Harness h;
    h.LoadText(LockLevel(""));
    auto* lock = h.Get<Lock>("Lock");
    ASSERT_TRUE(RunUntil(h, 1, [&] { return lock->active; }));
    h.Seconds(0.5);
    EXPECT_FALSE(lock->gameObject()->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_FALSE(lock->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
