// The pooled vanishing effect: copies made at creation, shown where the object vanishes and
// put back after two seconds of game time.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Effect/DestroyWithEffect.h"
#include "Support/Harness.h"

using fakeout::DestroyWithEffect;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// An effect kept as an inactive scene object under "Library", so that every top-level "Burst"
// is a copy; the vanishing object stands rotated at (3, 1).
std::string EffectScene(const std::string& effectField = R"("destroyEffectTemplate": "#burst")") {
    // The argument is the whole JSON field, spliced into the component, so a test can pass null or
    // a template file without repeating the scene.
    return SceneJson(R"([
      {"name": "Library", "children": [
        {"name": "Burst", "id": "burst", "active": false,
         "components": [{"type": "SpriteRenderer", "sprite": "shape:circle", "color": [1, 1, 1, 0.8]}],
         "children": [
           {"name": "Bit", "position": [0.2, 0], "components": [{"type": "SpriteRenderer", "sprite": "shape:rect"}]}]}]},
      {"name": "Vanisher", "position": [3, 1], "rotation": 30,
       "components": [{"type": "DestroyWithEffect", )" +
                     effectField + R"(}]}
    ])");
}

// Looks at the active scene's roots alone, which leaves out the template below "Library". Waiting
// and shown copies both count, while roots already marked as destroyed are skipped. The pointers
// are borrowed from the scene and must not be used after it is gone.
std::vector<engine::GameObject*> Copies(Harness& h, const std::string& name = "Burst") {
    std::vector<engine::GameObject*> out;
    for (const auto& root : h.rt().ActiveScene()->roots)
        if (root->name() == name && !root->IsDestroyed()) out.push_back(root.get());
    return out;
}

int Shown(Harness& h, const std::string& name = "Burst") {
    int n = 0;
    for (auto* c : Copies(h, name)) n += c->activeInHierarchy() ? 1 : 0;
    return n;
}

// First in root order, not the one shown first; null when no copy is showing. Tests that need a
// certain copy call it while just one is out.
engine::GameObject* FirstShown(Harness& h, const std::string& name = "Burst") {
    for (auto* c : Copies(h, name))
        if (c->activeInHierarchy()) return c;
    return nullptr;
}

int Errors(Harness& h) {
    return h.log().Count(engine::LogLevel::Error);
}

// Follows one copy through the whole cycle: the pool goes from 5 to 4 when it is shown and back to
// 5 after two seconds, while the number of copies in the scene stays at 5.
TEST(DestroyWithEffect, OneEffectIsShownForTwoSecondsAndThenPooledAgain) {
    Harness h;
    h.LoadText(EffectScene());
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    ASSERT_EQ(effect->Pool().size(), 5u);
    ASSERT_EQ(Copies(h).size(), 5u) << "the copies are top-level objects of the scene";
    EXPECT_EQ(Shown(h), 0);

    effect->DestroyWithEffectMethod();
    engine::GameObject* shown = FirstShown(h);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Shown(h), 1);
    EXPECT_EQ(effect->Pool().size(), 4u);
    EXPECT_EQ(shown->parent(), nullptr);
    EXPECT_EQ(shown->transform().position(), engine::Vec3(3, 1, 0));
    // The vanishing object is turned by 30 degrees, so a copy that took over its rotation would
    // fail here.
    EXPECT_EQ(shown->transform().eulerAngles(), engine::Vec3(0, 0, 0)) << "shown without rotation";

    // It stays put when the object that vanished moves on.
    h.Find("Vanisher")->transform().SetPosition(engine::Vec3(-4, 0, 0));
    // The two waits bracket the two seconds: at 1.9 s the copy must still show, at 2.05 s it must
    // be back. The margins leave room for whole frames.
    h.Seconds(1.9);
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_EQ(shown->transform().position(), engine::Vec3(3, 1, 0));
    h.Seconds(0.15);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(effect->Pool().size(), 5u);
    EXPECT_EQ(Copies(h).size(), 5u) << "nothing new was made";
    EXPECT_EQ(Errors(h), 0);
}

// The sixth call finds the pool empty and has to make a copy, so 5 becomes 6. That copy joins the
// pool on its return, which is why the second round of six needs no seventh.
TEST(DestroyWithEffect, ASixthEffectWithinTwoSecondsGrowsThePoolForGood) {
    Harness h;
    h.LoadText(EffectScene());
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    for (int i = 0; i < 6; ++i) {
        effect->DestroyWithEffectMethod();
        h.Frames(6);
    }
    EXPECT_EQ(Shown(h), 6);
    EXPECT_EQ(Copies(h).size(), 6u);
    EXPECT_TRUE(effect->Pool().empty());
    // Counted from after the last call, so even the youngest copy has had its two seconds.
    h.Seconds(2.1);
    EXPECT_EQ(Shown(h), 0);
    EXPECT_EQ(effect->Pool().size(), 6u);
    // The oldest waiting copy goes out first; six at once now make nothing new.
    for (int i = 0; i < 6; ++i) effect->DestroyWithEffectMethod();
    EXPECT_EQ(Copies(h).size(), 6u);
    EXPECT_EQ(Errors(h), 0);
}

// The five seconds pass at time scale 0 and count for nothing. Game time starts at the second
// SetTimeScale, so the copy still shows after 1.9 s and is back after 2.05 s.
TEST(DestroyWithEffect, AnEffectShownWhilePausedWaitsForTwoSecondsOfGameTime) {
    Harness h;
    h.LoadText(EffectScene());
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    h.rt().SetTimeScale(0);
    effect->DestroyWithEffectMethod();
    h.Seconds(5);
    EXPECT_EQ(Shown(h), 1) << "the return stands still at time scale 0";
    h.rt().SetTimeScale(1);
    h.Seconds(1.9);
    EXPECT_EQ(Shown(h), 1);
    h.Seconds(0.15);
    EXPECT_EQ(Shown(h), 0);
    EXPECT_EQ(effect->Pool().size(), 5u);
}

// Start-up, a direct call and the switching off all meet the missing template here, yet they may
// log one error between them.
TEST(DestroyWithEffect, WithoutATemplateNothingIsMadeOrShown) {
    Harness h;
    h.LoadText(EffectScene(R"("destroyEffectTemplate": null)"));
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    EXPECT_TRUE(effect->Pool().empty());
    effect->DestroyWithEffectMethod();
    h.Find("Vanisher")->SetActive(false);
    h.Frames(1);
    EXPECT_TRUE(Copies(h).empty());
    EXPECT_EQ(Errors(h), 1) << "one line for the missing field";
    EXPECT_TRUE(h.log().Contains("destroyEffectTemplate", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("Vanisher", engine::LogLevel::Error));
}

// The template is the object that carries the component, so a copy would carry it too and make
// copies in turn. The refusal leaves the pool empty and logs a single error.
TEST(DestroyWithEffect, AnEffectThatWouldCopyItselfIsRefused) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Vanisher", "id": "self", "components": [{"type": "DestroyWithEffect", "destroyEffectTemplate": "#self"}]}
    ])"));
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    EXPECT_TRUE(effect->Pool().empty());
    effect->DestroyWithEffectMethod();
    EXPECT_EQ(Copies(h, "Vanisher").size(), 1u) << "only the object itself";
    EXPECT_EQ(Errors(h), 1);
}

// How the component is switched off, and whether the effect shown then comes back.
struct OffCase {
    const char* what;
    void (*switchOff)(Harness&);
    // True if the copy is hidden again after its two seconds, which takes an object that is still
    // active to run the return.
    bool returned;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of OffCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const OffCase& c, std::ostream* os) {
    *os << c.what;
}

class SwitchedOff : public ::testing::TestWithParam<OffCase> {};

// DestroyWithEffectMethod is not called here: switching off is itself what shows the copy. The
// copy comes from the pool and is a top-level object, so the total stays at 5 even when the object
// is destroyed.
TEST_P(SwitchedOff, ShowsOneMoreEffectWhereTheObjectStood) {
    const OffCase& c = GetParam();
    Harness h;
    h.LoadText(EffectScene());
    h.Frames(1);
    c.switchOff(h);
    h.Frames(1);
    ASSERT_EQ(Shown(h), 1) << c.what;
    EXPECT_EQ(FirstShown(h)->transform().position(), engine::Vec3(3, 1, 0)) << c.what;
    h.Seconds(3);
    EXPECT_EQ(Shown(h), c.returned ? 0 : 1) << c.what;
    EXPECT_EQ(Copies(h).size(), 5u) << c.what;
    EXPECT_EQ(Errors(h), 0) << c.what << ": a return that cannot start is no error";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchedOff,
    ::testing::Values(
        OffCase{"object deactivated", [](Harness& h) { h.Find("Vanisher")->SetActive(false); }, false},
        OffCase{"object destroyed", [](Harness& h) { h.rt().Destroy(h.Find("Vanisher")); }, false},
        // The object stays active, so the return routine runs.
        OffCase{"component disabled",
                [](Harness& h) { h.Get<DestroyWithEffect>("Vanisher")->SetEnabled(false); }, true}));

// One copy goes out by the call and a second by the deactivation, which leaves 5 - 2 = 3 in the
// pool. Neither comes back, because the waiting returns end with the object.
TEST(DestroyWithEffect, AShownCopyStaysWhenItsObjectIsSwitchedOffAndLeavesThePoolForGood) {
    Harness h;
    h.LoadText(EffectScene());
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    effect->DestroyWithEffectMethod();
    h.Frames(1);
    h.Find("Vanisher")->SetActive(false);
    h.Seconds(3);
    EXPECT_EQ(Shown(h), 2) << "the returns died with the object's activity";
    EXPECT_EQ(effect->Pool().size(), 3u);
}

TEST(DestroyWithEffect, ASceneChangeWithEveryCopyOutIsQuiet) {
    Harness h;
    // A template file outlives the scene, so the old scene's component still has one when it is
    // disabled on the way out, with its pool empty.
    const std::string scene = EffectScene(R"("destroyEffectTemplate": "template:Templates/CoinEffect.json")");
    h.LoadText(scene, "One");
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    // Takes out all five, so the pool is empty when the scene change disables the component.
    for (int i = 0; i < 5; ++i) effect->DestroyWithEffectMethod();
    h.Frames(1);
    h.LoadText(scene, "Two");
    h.Frames(1);
    // Copies reads the active scene, now "Two", so a copy carried over or made on the way out
    // would push the count above 5.
    EXPECT_EQ(Copies(h, "CoinEffect").size(), 5u) << "the new scene's own copies, none of the old";
    EXPECT_EQ(Shown(h, "CoinEffect"), 0);
    EXPECT_EQ(Errors(h), 0);
}

TEST(DestroyWithEffect, TheCoinBurstFliesOutFadesAndStartsAfreshWhenReused) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Vanisher", "position": [1, 2],
       "components": [{"type": "DestroyWithEffect", "destroyEffectTemplate": "template:Templates/CoinEffect.json"}]}
    ])"));
    h.Frames(1);
    auto* effect = h.Get<DestroyWithEffect>("Vanisher");
    ASSERT_EQ(Copies(h, "CoinEffect").size(), 5u);
    effect->DestroyWithEffectMethod();
    engine::GameObject* first = FirstShown(h, "CoinEffect");
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->childCount(), 0u);
    engine::GameObject* spark = first->GetChild(0);
    auto* sprite = spark->GetComponent<engine::SpriteRenderer>();
    // Read before a frame has run, so this is the spark's starting place, which both rounds
    // compare against.
    const engine::Vec3 rest = spark->transform().localPosition();
    // At a height of 0 the spread check below would pass without any movement, since 0 times any
    // factor is 0.
    ASSERT_GT(rest.y, 0);

    // Round 0 checks a new copy, round 1 the same copy after reuse: its sparks must be back at
    // rest and opaque, although the first flight left them spread out and faded.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(spark->transform().localPosition(), rest) << "round " << round << " starts at rest";
        EXPECT_FLOAT_EQ(sprite->color.a, 1) << "round " << round;
        h.Seconds(DestroyWithEffect::kBurstSeconds + 0.05);
        EXPECT_NEAR(spark->transform().localPosition().y, rest.y * DestroyWithEffect::kBurstSpread, 1e-4);
        EXPECT_FLOAT_EQ(sprite->color.a, 0) << "faded out well within the time shown";
        EXPECT_EQ(first->transform().position(), engine::Vec3(1, 2, 0)) << "the centre stays put";
        if (round == 1) break;
        // Send the other four out too; once all are back the first, waiting longest, goes again.
        for (int i = 0; i < 4; ++i) effect->DestroyWithEffectMethod();
        // The first copy went out before the other four and so returns before them, which puts it
        // at the head of the queue for the next call.
        h.Seconds(2.1);
        ASSERT_EQ(Shown(h, "CoinEffect"), 0);
        effect->DestroyWithEffectMethod();
        ASSERT_TRUE(first->activeInHierarchy()) << "the copy that waited longest is reused";
    }
    EXPECT_EQ(Copies(h, "CoinEffect").size(), 5u);
    // Neither count can be negative, so a sum of 0 means no errors and no warnings.
    EXPECT_EQ(Errors(h) + h.log().Count(engine::LogLevel::Warning), 0);
}

}  // namespace
