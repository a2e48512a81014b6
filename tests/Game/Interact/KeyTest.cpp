// Keys: pickup, the row of carried keys behind the marker, and the flight into a lock.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Global/SoundManager.h"
#include "Interact/Key.h"
#include "Interact/Lock.h"

using fakeout::Key;
using fakeout::Lock;
using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

std::string Vec(float x, float y) {
    return "[" + Num(x) + ", " + Num(y) + "]";
}

// Extra fields are appended straight after the last one of the Key component, so they have to
// begin with a comma.
std::string KeyObject(const std::string& name, float x, float y, bool active = true,
                      const std::string& fields = "") {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "position": )" +
           Vec(x, y) + R"(, "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": true},
        {"type": "Key", "audioClipPickUp": "Sounds/key.wav", "audioClipLock": "Sounds/lock.wav")" +
           fields + "}]}";
}

// A lock with a tiny round collider, so that exactly one key of a row can reach it.
std::string LockObject(const std::string& name, float x, float y, bool active = true,
                       const std::string& shape = "") {
    // A given shape replaces the default box entirely and must be a complete component object.
    const std::string collider =
        shape.empty() ? R"({"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true})" : shape;
    return R"({"name": ")" + name + R"(", "tag": "Lock", "active": )" + (active ? "true" : "false") +
           R"(, "position": )" + Vec(x, y) + R"(, "components": [)" + collider + R"(,
        {"type": "SpriteRenderer", "sprite": "shape:rect"}, {"type": "Lock"}]})";
}

std::string KeyLevel(const std::string& objects) {
    const std::string marker = R"({"name": "KeyTargetPos", "position": [-0.7, 0.7]})";
    return Scene({Services(), Floor("Floor", -10, 40), Player(0, 0, "", "", marker), objects});
}

// Looks everything up anew on each call, so the values follow the moving objects. The lookup sees
// only active objects: a key that has gone into a lock can't be asked for here.
struct Row {
    explicit Row(Harness& h) : h(h) {}
    Harness& h;
    engine::Vec3 marker() const { return h.Find("KeyTargetPos")->transform().position(); }
    engine::Vec3 at(const std::string& key) const { return h.Find(key)->transform().position(); }
    // Offset of a key from the marker, along x.
    float offset(const std::string& key) const { return at(key).x - marker().x; }
};

// Inactive objects too.
engine::GameObject* FindAny(Harness& h, const std::string& name) {
    // The first object with the name wins; null if there is none.
    engine::GameObject* found = nullptr;
    h.rt().ForEachObject([&](engine::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// Sees only what is playing at this moment, so it has to be asked before the clip has ended.
// Without a sound manager the answer is false.
bool Played(const std::string& clip) {
    if (!fakeout::SoundManager::Instance) return false;
    for (const auto& s : fakeout::SoundManager::Instance->Pool())
        if (s && s->isPlaying() && s->clip.path == clip) return true;
    return false;
}

// Empty entries in the list are skipped; a result above 1 would mean the key was listed twice.
int Listed(const std::string& name) {
    return static_cast<int>(std::count_if(Key::keys.begin(), Key::keys.end(),
                                          [&](const auto& k) { return k && k->name() == name; }));
}

// Picks the direction once, holds it until x is passed and then lets go, so the character ends
// slightly beyond x. A failed assertion here leaves only this helper, not the calling test.
void WalkTo(Harness& h, float x) {
    Character hero(h);
    hero.Hold(x > hero.position().x ? 1.0f : -1.0f);
    const bool right = x > hero.position().x;
    ASSERT_TRUE(RunUntil(h, 10, [&] { return right ? hero.position().x > x : hero.position().x < x; }));
    hero.Hold(0);
}

TEST(Key, ThreeKeysTrailInPickupOrderAndCloseUpWhenOneLeaves) {
    Harness h;
    h.LoadText(KeyLevel(KeyObject("K1", 2, 0.7f) + "," + KeyObject("K2", 3, 0.7f) + "," +
                        KeyObject("K3", 4, 0.7f) + "," +
                        LockObject("Lock", 0, 20, false,
                                   R"({"type": "CircleCollider2D", "radius": 0.02, "isTrigger": true})")));
    h.Frames(2);
    EXPECT_TRUE(Key::keys.empty()) << "every key's start empties the list";
    WalkTo(h, 5);
    // Time for the keys to glide to their places; the narrow tolerances below need a row at rest.
    h.Seconds(3);
    Row row(h);
    ASSERT_EQ(Key::keys.size(), 3u);
    EXPECT_EQ(Key::keys[0]->name(), "K1");
    EXPECT_EQ(Key::keys[2]->name(), "K3");
    // Facing right: the row runs towards -x from the marker, 0.5 apart.
    EXPECT_NEAR(row.offset("K1"), 0.0f, 0.01f);
    // Place n, counted from 0, lies 0.5 * n behind the marker: K2 at -0.5, K3 at -1.0.
    EXPECT_NEAR(row.offset("K2"), -0.5f, 0.01f);
    EXPECT_NEAR(row.offset("K3"), -1.0f, 0.01f);
    EXPECT_NEAR(row.at("K2").y, row.marker().y, 0.01f);

    // Turned left: the row swings to the other side.
    Character hero(h);
    // One frame of input is enough to turn the character, and it hardly moves it.
    hero.Hold(-1);
    h.Frames(1);
    hero.Hold(0);
    h.Seconds(3);
    ASSERT_LT(hero.root()->transform().localScale().x, 0);
    EXPECT_NEAR(row.offset("K2"), 0.5f, 0.01f);
    EXPECT_NEAR(row.offset("K3"), 1.0f, 0.01f);

    // A lock just within reach of the middle key only (the outer two are 0.5 further off).
    engine::GameObject* lock = FindAny(h, "Lock");
    // K2 is 1.99 from the lock's centre, K1 and K3 about 2.05 (the root of 0.5² + 1.99²). Less the
    // collider's radius of 0.02 that makes 1.97 against 2.03. The lock is moved while still
    // inactive, so it appears in its final place.
    lock->transform().SetPosition(row.at("K2") + engine::Vec3(0, 1.99f, 0));
    lock->SetActive(true);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return lock->GetComponent<Lock>()->active; }));
    EXPECT_FALSE(FindAny(h, "K2")->activeSelf());
    ASSERT_EQ(Key::keys.size(), 2u);
    EXPECT_EQ(Listed("K2"), 0);
    h.Seconds(3);
    // K3 was at place 2, offset 1.0; with K2 gone it is at place 1, offset 0.5.
    EXPECT_NEAR(row.offset("K1"), 0.0f, 0.01f);
    EXPECT_NEAR(row.offset("K3"), 0.5f, 0.01f) << "the last key moved up one place";
}

TEST(Key, ACarriedKeyMissingFromTheListSitsOnTheFacingSideAndCatchesUpFaster) {
    Harness h;
    h.LoadText(KeyLevel(KeyObject("K1", 2, 0.7f) + "," + KeyObject("Late", 30, 5, false)));
    h.Frames(2);
    WalkTo(h, 3);
    h.Seconds(3);
    Row row(h);
    // The check after the single frame below measures a small step from the marker, so the key has
    // to rest on it almost exactly first.
    ASSERT_NEAR(row.offset("K1"), 0.0f, 0.001f);
    ASSERT_TRUE(h.Get<Key>("K1")->Carried());

    FindAny(h, "Late")->SetActive(true);  // its start replaces the list
    h.Frames(1);
    EXPECT_TRUE(Key::keys.empty());
    // Place -1: the target is 0.5 ahead of the marker and the catch-up rate is 10 per second.
    EXPECT_NEAR(row.offset("K1"), 0.5f * 10.0f * static_cast<float>(h.frameTime()), 0.002f);
    // Facing right, place -1 gives -0.5 * -1 = 0.5, ahead of the marker instead of behind it. The
    // key stays there, since it isn't put back into the list.
    h.Seconds(2);
    EXPECT_NEAR(row.offset("K1"), 0.5f, 0.01f);
}

TEST(Key, ALyingKeyWithinReachOfALockFliesIntoItWithoutBeingPickedUp) {
    Harness h;
    // Key and lock are 0.6 apart from the start and ten units from the character, so the flight
    // begins without any touch.
    h.LoadText(KeyLevel(KeyObject("K1", 10, 0.7f) + "," + LockObject("Lock", 10.6f, 0.7f)));
    h.Frames(2);
    auto* key = h.Get<Key>("K1");
    auto* lock = h.Get<Lock>("Lock");
    ASSERT_TRUE(key->Flying());
    EXPECT_FALSE(key->Carried());
    EXPECT_TRUE(Key::keys.empty());
    // Still short of the 0.5 s flight; the 0.2 s allowed afterwards reach past its end.
    h.Seconds(0.4);
    EXPECT_FALSE(lock->active) << "the flight takes 0.5 s";
    EXPECT_TRUE(h.Find("K1")->activeSelf());
    ASSERT_TRUE(RunUntil(h, 0.2, [&] { return lock->active; }));
    EXPECT_FALSE(FindAny(h, "K1")->activeSelf());
    EXPECT_NEAR(FindAny(h, "K1")->transform().position().x, 10.6f, 0.01f) << "it ended inside the lock";
    EXPECT_FALSE(lock->gameObject()->GetComponent<engine::Collider2D>()->enabled());
    EXPECT_FALSE(lock->gameObject()->GetComponent<engine::SpriteRenderer>()->enabled());
    EXPECT_TRUE(lock->gameObject()->activeSelf()) << "the open lock's object stays";
    EXPECT_TRUE(Played("Sounds/lock.wav"));
    EXPECT_FALSE(Played("Sounds/key.wav"));
}

TEST(Key, TouchingTheCharacterAgainChangesNothing) {
    Harness h;
    h.LoadText(KeyLevel(KeyObject("K1", 2, 0.7f)));
    h.Frames(2);
    WalkTo(h, 3);
    h.Seconds(1);
    auto* circle = h.Find("K1")->GetComponent<engine::CircleCollider2D>();
    // The pickup has replaced the 0.45 radius from the level text.
    EXPECT_FLOAT_EQ(circle->radius, Key::kCarriedRadius);
    auto* body = Character(h).root()->GetComponent<engine::Collider2D>();
    // Away and back: the key falls out of touch and catches up again.
    Character(h).body()->SetPosition({15, 0.5f});
    h.Frames(2);
    // Without a real loss of contact the next touch would not be a new one, and the test would
    // show nothing.
    ASSERT_FALSE(circle->IsTouching(*body));
    ASSERT_TRUE(RunUntil(h, 3, [&] { return circle->IsTouching(*body); }));
    h.Frames(2);
    // A second pickup would have added a second entry.
    EXPECT_EQ(Key::keys.size(), 1u);
    EXPECT_TRUE(h.Get<Key>("K1")->Carried());
    EXPECT_FLOAT_EQ(circle->radius, Key::kCarriedRadius);
}

TEST(Key, AKeyOnItsWayIntoALockOpensNoOther) {
    Harness h;
    h.LoadText(KeyLevel(KeyObject("K1", 10, 0.7f) + "," + LockObject("LockA", 9.4f, 0.7f) + "," +
                        LockObject("LockB", 10.6f, 0.7f)));
    // Both locks are 0.6 away, so which one wins is left open. One second also leaves time for a
    // second flight of 0.5 s, should the key wrongly start one.
    h.Seconds(1);
    const bool a = h.Get<Lock>("LockA")->active;
    const bool b = h.Get<Lock>("LockB")->active;
    EXPECT_NE(a, b) << "exactly one of the two locks opened";
    auto* closed = h.Find(a ? "LockB" : "LockA");
    EXPECT_TRUE(closed->GetComponent<engine::Collider2D>()->enabled());
}

TEST(Key, GlideModeGlidesToItsTargetCarriedOrNot) {
    Harness h;
    h.LoadText(KeyLevel(KeyObject("K1", 10, 3, true, R"(, "lockActive": true, "lockTransform": "#target")") +
                        "," + R"({"name": "Target", "id": "target", "position": [14, 4, 2]})"));
    // The first frame gets the key started; the step is measured over the second one.
    h.Frames(1);
    const engine::Vec3 start = h.Find("K1")->transform().position();
    h.Frames(1);
    const engine::Vec3 next = h.Find("K1")->transform().position();
    // Each frame covers the remaining distance times 4 times the frame time, so the glide slows as
    // it nears the target: with 4 units left it moves at 16 units per second, with 1 left at 4.
    EXPECT_NEAR(next.x - start.x, (14 - start.x) * 4 * static_cast<float>(h.frameTime()), 0.002f);
    h.Seconds(3);
    const engine::Vec3 end = h.Find("K1")->transform().position();
    EXPECT_NEAR(end.x, 14, 0.01f);
    EXPECT_NEAR(end.y, 4, 0.01f);
    EXPECT_NEAR(end.z, 1, 0.01f) << "one unit in front of the target";
}

}  // namespace
