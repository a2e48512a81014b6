// Coins and black coins as the level designers place them (the templates), taken by the
// character running through them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scripts/Collectipble/BlackCoin.h"
#include "Game/Scripts/Collectipble/Coin.h"
#include "Game/Scripts/Effect/DestroyWithEffect.h"
#include "Game/Scripts/Global/CoinManager.h"
#include "Game/Scripts/Global/SoundManager.h"

using namespace fakeout::test::scenes;
using fakeout::BlackCoin;
using fakeout::Coin;
using fakeout::CoinManager;
using fakeout::DestroyWithEffect;
using fakeout::test::Harness;

namespace {

// Counter() makes this many slots and Painted() reads as many back, so the painted strings in the
// tests are three characters long and have to change along with it.
constexpr int kSlots = 3;

// The level's counter and a game panel with three grey coin slots.
std::string Counter() {
    // Painted() finds the slots again by these names, Slot0 to Slot2. The comma goes before every
    // entry but the first, which keeps the JSON list valid.
    std::string slots;
    for (int i = 0; i < kSlots; ++i)
        slots +=
            std::string(i ? "," : "") + R"({"name": "Slot)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0.3, 0.3, 0.3, 1]}]})";
    return R"({"name": "Coins", "tag": "CoinManager", "components": [{"type": "CoinManager"}]},
              {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "CoinImages", "tag": "CoinImages", "components": [{"type": "RectTransform"}],
                 "children": [)" +
           slots + "]}]}";
}

// A coin of either kind from its template; `components` overrides or adds root components.
std::string PlacedCoin(const std::string& kind, const std::string& name, float x, float y = 0.5f,
                       const std::string& components = "") {
    std::string s = R"({"template": "Templates/)" + kind + R"(.json", "name": ")" + name +
                    R"(", "position": [)" + Num(x) + ", " + Num(y) + "]";
    // With nothing to override, the key is left out altogether instead of being written as an
    // empty list.
    if (!components.empty()) s += R"(, "components": [)" + components + "]";
    return s + "}";
}

// "G" for a gold slot, "." for one still grey.
std::string Painted(Harness& h) {
    // Compares with kGold exactly, so the starting grey of 0.3 reads as "." and so would a
    // half-blended colour. The image is used unchecked: the scene must contain Counter().
    std::string out;
    for (int i = 0; i < kSlots; ++i)
        out += h.Get<engine::Image>("Slot" + std::to_string(i))->color == CoinManager::kGold ? 'G' : '.';
    return out;
}

// Both signs are required: the tag lookup no longer finds a character, and it does find the death
// panel. A character that merely went missing would not pass for a death.
bool Died(Harness& h) {
    return !h.Tagged("Player") && h.Tagged("DeadPanel");
}

template <class C>
C* CoinNamed(Harness& h, const std::string& name) {
    // Taken coins stay active; only their collider and sprite are off.
    return h.Get<C>(name);
}

// Taken means three things at once: the flag is set, the collider no longer touches anything and
// the sprite is not drawn. The object and its parts are used unchecked, so this suits coins made
// from a template and not a bare one.
template <class C>
bool Gone(Harness& h, const std::string& name) {
    engine::GameObject* o = h.Find(name);
    return o->GetComponent<C>()->Taken() && !o->GetComponent<engine::Collider2D>()->enabled() &&
           !o->GetComponent<engine::SpriteRenderer>()->enabled();
}

// Looks at the roots of the active scene, so an effect still hanging under a parent, or switched
// off, is not listed. The result keeps the order of the roots, which the three-coin test matches
// against the order of the coins.
std::vector<engine::GameObject*> ShownEffects(Harness& h) {
    std::vector<engine::GameObject*> out;
    for (const auto& root : h.rt().ActiveScene()->roots)
        if (root->name() == "CoinEffect" && root->activeInHierarchy()) out.push_back(root.get());
    return out;
}

// Other sounds may share the pool, hence the comparison of the clip path as well as the playing
// state. Empty pool entries are skipped.
bool CoinSoundPlaying() {
    for (const auto& source : fakeout::SoundManager::Instance->Pool())
        if (source && source->isPlaying() && source->clip.path == "Sounds/coin.wav") return true;
    return false;
}

// Warnings weigh as much as errors here, so a zero at the end of a test means that the pickup went
// through without any complaint in the log.
int Problems(Harness& h) {
    return h.log().Count(engine::LogLevel::Error) + h.log().Count(engine::LogLevel::Warning);
}

// The coins stand one unit apart on the character's way, so a single held direction collects them
// from left to right.
TEST(Coin, ThreeCoinsTakenOneAfterAnotherPaintTheSlotsInTurn) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10), Player(0, 0),
                      PlacedCoin("Coin", "Coin0", 1.5f), PlacedCoin("Coin", "Coin1", 2.5f),
                      PlacedCoin("Coin", "Coin2", 3.5f)}));
    h.Seconds(0.3);
    // Input reaches the character as a change, so the direction is pressed after the scene has run
    // a little and the character is listening.
    Character(h).Hold(1);
    const std::vector<std::string> expected = {"G..", "GG.", "GGG"};
    for (int i = 0; i < 3; ++i) {
        std::string name = "Coin" + std::to_string(i);
        // No frame runs between the flag turning true and the checks below it, so painting, hiding
        // and counting must be finished in the same step as the taking. The assertion stops the
        // test at the first coin that is missed.
        ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, name)->Taken(); })) << name;
        EXPECT_EQ(Painted(h), expected[i]);
        EXPECT_TRUE(Gone<Coin>(h, name));
        EXPECT_EQ(CoinManager::Instance->index, i + 1);
    }
    // Each vanished where it stood (the spin animation bobs it a little), unrotated, for two seconds.
    std::vector<engine::GameObject*> shown = ShownEffects(h);
    ASSERT_EQ(shown.size(), 3u);
    // The index stands for the coin and its effect alike: effect 2 is expected at 1.5 + 2 = 3.5,
    // where Coin2 was placed. The height gets a wider tolerance than x because the animation moves
    // the coin up and down.
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::Vec3 at = shown[i]->transform().position();
        EXPECT_NEAR(at.x, 1.5f + static_cast<float>(i), 1e-5) << "effect " << i;
        EXPECT_NEAR(at.y, 0.5f, 0.1f) << "effect " << i;
        EXPECT_EQ(shown[i]->transform().eulerAngles(), engine::Vec3(0, 0, 0));
    }
    h.Seconds(1);
    EXPECT_EQ(CoinManager::Instance->index, 3) << "running on past taken coins counts nothing more";
    // Together with the second above this makes 2.1 s since the last coin, just past the two
    // seconds an effect stays. The first two effects started earlier and are over as well.
    h.Seconds(1.1);
    EXPECT_TRUE(ShownEffects(h).empty());
    // The pool still has its five entries after the effect has gone, so showing one does not use
    // it up.
    EXPECT_EQ(h.Get<DestroyWithEffect>("Coin0")->Pool().size(), 5u);
    EXPECT_EQ(Problems(h), 0);
}

// The number is a slot index counted from 0, so number 2 paints the third slot, while the count
// goes up by one as for a plain coin. The plain coin then raises the count from 1 to 2 and paints
// slots 0 and 1, that is, from the start up to the count and not just the next slot. With slot 2
// already gold this gives "GGG".
TEST(Coin, ANumberedCoinPaintsItsOwnSlotAndAPlainOneAfterItPaintsFromTheStart) {
    Harness h;
    h.LoadText(Scene(
        {Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10), Player(0, 0),
         PlacedCoin("Coin", "Numbered", 1.5f, 0.5f, R"({"type": "Coin", "numberActive": true, "number": 2})"),
         PlacedCoin("Coin", "Plain", 2.5f)}));
    h.Seconds(0.3);
    Character(h).Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, "Numbered")->Taken(); }));
    EXPECT_EQ(Painted(h), "..G");
    EXPECT_EQ(CoinManager::Instance->index, 1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, "Plain")->Taken(); }));
    EXPECT_EQ(Painted(h), "GGG") << "slots 0 and 1 now, slot 2 from before";
    EXPECT_EQ(CoinManager::Instance->index, 2);
    EXPECT_EQ(Problems(h), 0);
}

// The parameter is the isTrigger value of the coin's collider: an area that is entered when true,
// an obstacle that is bumped into when false. Both must lead to the same single pickup.
class TouchKind : public ::testing::TestWithParam<bool> {};

TEST_P(TouchKind, ATriggerCoinAndABumpedSolidCoinAreTakenOnce) {
    const bool trigger = GetParam();
    Harness h;
    std::string collider =
        std::string(R"({"type": "CircleCollider2D", "isTrigger": )") + (trigger ? "true" : "false") + "}";
    h.LoadText(Scene({Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10), Player(0, 0),
                      PlacedCoin("Coin", "Coin", 1.5f, 0.4f, collider)}));
    h.Seconds(0.3);
    Character ch(h);
    ch.Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, "Coin")->Taken(); })) << "trigger " << trigger;
    // Half a second more gives a second contact the time to show up as a count of 2 or another
    // effect, and lets the character walk on past the coin.
    h.Seconds(0.5);
    EXPECT_TRUE(Gone<Coin>(h, "Coin"));
    EXPECT_EQ(CoinManager::Instance->index, 1) << "body and ground sensor together count once";
    EXPECT_EQ(Painted(h), "G..");
    EXPECT_EQ(ShownEffects(h).size(), 1u);
    // The coin stood at 1.5, so a position beyond 2.5 can be reached only by walking through that
    // place. A solid coin that kept its collider would hold the character back.
    EXPECT_GT(ch.position().x, 2.5f) << "a taken coin no longer stands in the way";
    EXPECT_EQ(Problems(h), 0);
}

INSTANTIATE_TEST_SUITE_P(Colliders, TouchKind, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Trigger" : "Solid";
                         });

// The two boxes are 0.2 wide and sit at offsets -0.1 and 0.1, so they meet in the middle and have
// their undersides level. Frozen rotation keeps them level during the fall; a tilted body would
// bring one foot in first and no longer test a shared step.
TEST(Coin, TwoCollidersOfOneBodyEnteringInTheSameStepTakeItOnce) {
    Harness h;
    // Two feet side by side, falling flat onto the coin: both enter its area in one step.
    h.LoadText(Scene({Services(), Counter(), Floor("Floor", -10, 10), PlacedCoin("Coin", "Coin", 0, 0.5f),
                      R"({"name": "Walker", "tag": "Player", "position": [0, 2],
                          "components": [{"type": "Rigidbody2D", "freezeRotation": true},
                                         {"type": "BoxCollider2D", "size": [0.2, 0.2], "offset": [-0.1, 0]},
                                         {"type": "BoxCollider2D", "size": [0.2, 0.2], "offset": [0.1, 0]}]})"}));
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, "Coin")->Taken(); }));
    // Two further frames leave room for the second collider's contact to be counted wrongly before
    // the checks.
    h.Frames(2);
    EXPECT_EQ(CoinManager::Instance->index, 1);
    EXPECT_EQ(Painted(h), "G..");
    EXPECT_EQ(ShownEffects(h).size(), 1u);
}

// The rows fit a loss of 0.5 for each black coin with a lower limit of 1. Two coins take 3.0 to
// 2.5 and then 2.0, one takes 5.0 to 4.5, and one at 1.2 would give 0.7 and is held at 1.0.
struct PenaltyCase {
    const char* what;
    float speed;
    int blackCoins;
    float expected;
};

void PrintTo(const PenaltyCase& c, std::ostream* os) {
    *os << c.what;
}

class BlackCoinPenalty : public ::testing::TestWithParam<PenaltyCase> {};

TEST_P(BlackCoinPenalty, SlowsButNeverBelowOneAndIsNeverCounted) {
    const PenaltyCase& c = GetParam();
    Harness h;
    std::string coins;
    // The coins stand at x = 1, 2 and so on, joined by commas into one piece of scene text. Their
    // numbering from left to right is what makes the highest number the last one reached.
    for (int i = 0; i < c.blackCoins; ++i)
        coins += std::string(i ? "," : "") + PlacedCoin("BlackCoin", "Black" + std::to_string(i), 1.0f + i);
    h.LoadText(Scene(
        {Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10),
         Player(0, 0, R"({"type": "PlayerMovementController", "moveSpeed": )" + Num(c.speed) + "}"), coins}));
    h.Seconds(0.3);
    Character ch(h);
    ch.Hold(1);
    // Needs at least one black coin in the case; with none the name would be "Black-1", which no
    // object has.
    std::string last = "Black" + std::to_string(c.blackCoins - 1);
    // Waiting for the last coin ensures that the penalties of the earlier ones are already in the
    // speed compared below.
    ASSERT_TRUE(RunUntil(h, 4, [&] { return CoinNamed<BlackCoin>(h, last)->Taken(); })) << c.what;
    EXPECT_FLOAT_EQ(ch.movement()->MoveSpeed(), c.expected) << c.what;
    EXPECT_TRUE(Gone<BlackCoin>(h, last));
    EXPECT_EQ(CoinManager::Instance->index, 0) << c.what;
    EXPECT_EQ(Painted(h), "...");
    EXPECT_EQ(Problems(h), 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BlackCoinPenalty,
                         ::testing::Values(PenaltyCase{"one at speed 1.2 stops at the floor", 1.2f, 1, 1.0f},
                                           PenaltyCase{"two at speed 3", 3.0f, 2, 2.0f},
                                           PenaltyCase{"one at the default speed", 5.0f, 1, 4.5f}));

// The decoy drops onto the coin while the real character stands at -8 and gets no input. The
// character keeps its 5.0, so the penalty belongs to the body that touched the coin and not to
// whichever object has the Player tag. The scene also has no Counter(), and the log still stays
// empty.
TEST(BlackCoin, APlayerTaggedBodyWithoutMovementTakesItAndNothingSlows) {
    Harness h;
    h.LoadText(
        Scene({Services(), Floor("Floor", -10, 10), Player(-8, 0), PlacedCoin("BlackCoin", "Black", 0, 0.3f),
               R"({"name": "Decoy", "tag": "Player", "position": [0, 2],
                          "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})"}));
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<BlackCoin>(h, "Black")->Taken(); }));
    EXPECT_TRUE(Gone<BlackCoin>(h, "Black"));
    EXPECT_EQ(ShownEffects(h).size(), 1u);
    EXPECT_FLOAT_EQ(h.Get<fakeout::PlayerMovementController>("Player")->MoveSpeed(), 5.0f);
    EXPECT_EQ(Problems(h), 0);
}

// The kind names the template and also decides which component is asked whether it was taken. The
// trap flag adds a kill component to the coin, and the last four fields are what must hold after
// one second of running.
struct TrapCase {
    const char* what;
    const char* kind;
    bool trap;
    float coinY;  // 0.5 meets the body; -0.25 only the ground sensor
    bool taken;
    int counted;
    float speed;
    bool dies;
};

void PrintTo(const TrapCase& c, std::ostream* os) {
    *os << c.what;
}

class TrapCoin : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapCoin, AKillComponentMakesEitherKindATrap) {
    const TrapCase& c = GetParam();
    Harness h;
    std::string components = c.trap ? R"({"type": "DamagedObjects"})" : "";
    h.LoadText(Scene({Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10), Player(0, 0),
                      PlacedCoin(c.kind, "Trap", 1.5f, c.coinY, components)}));
    // One frame is enough for the coin to notice a kill component beside it and set the animator's
    // Reverse flag, well before anything touches it.
    h.Frames(1);
    EXPECT_EQ(h.Find("Trap")->GetComponent<engine::Animator>()->GetBool("Reverse"), c.trap) << c.what;
    h.Seconds(0.3);
    Character ch(h);
    // Fetched before the run, because a dead character can no longer be looked up, yet its speed
    // is still read afterwards. This relies on death leaving the object in memory.
    engine::GameObject* player = ch.root();
    ch.Hold(1);
    // A fixed time instead of waiting for the pickup, since in one of the cases the coin is never
    // taken.
    h.Seconds(1);
    bool taken =
        std::string(c.kind) == "Coin" ? h.Get<Coin>("Trap")->Taken() : h.Get<BlackCoin>("Trap")->Taken();
    EXPECT_EQ(taken, c.taken) << c.what;
    EXPECT_EQ(CoinManager::Instance->index, c.counted) << c.what;
    EXPECT_FLOAT_EQ(player->GetComponent<fakeout::PlayerMovementController>()->MoveSpeed(), c.speed)
        << c.what;
    EXPECT_EQ(Died(h), c.dies) << c.what;
    EXPECT_EQ(Problems(h), 0) << c.what;
}

// The third row separates the two contacts: at -0.25 the ground sensor alone meets the coin, which
// kills but neither takes nor counts it. At 0.5 the body meets it, and the pickup goes through
// even though the same touch is deadly.
INSTANTIATE_TEST_SUITE_P(
    Traps, TrapCoin,
    ::testing::Values(
        TrapCase{"a plain coin", "Coin", false, 0.5f, true, 1, 5.0f, false},
        TrapCase{"a trap coin counts and kills", "Coin", true, 0.5f, true, 1, 5.0f, true},
        TrapCase{"a trap coin under the feet only kills", "Coin", true, -0.25f, false, 0, 5.0f, true},
        TrapCase{"a black trap coin slows and kills", "BlackCoin", true, 0.5f, true, 0, 4.5f, true}));

// The parameter is the stored SoundOn setting.
class PickupSound : public ::testing::TestWithParam<bool> {};

TEST_P(PickupSound, FollowsTheSoundSettingWhileCountAndEffectAlwaysHappen) {
    const bool soundOn = GetParam();
    Harness h;
    // Stored before the scene is loaded, so it is in place whether it gets read at the start or at
    // the pickup.
    h.prefs().SetInt("SoundOn", soundOn ? 1 : 0);
    h.LoadText(Scene({Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10), Player(0, 0),
                      PlacedCoin("Coin", "Coin", 1.5f)}));
    h.Seconds(0.3);
    Character(h).Hold(1);
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, "Coin")->Taken(); }));
    // Checked in the step of the pickup, with no further frames, so a short clip cannot have ended
    // before it is looked for.
    EXPECT_EQ(CoinSoundPlaying(), soundOn);
    EXPECT_EQ(CoinManager::Instance->index, 1);
    EXPECT_EQ(ShownEffects(h).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Settings, PickupSound, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "SoundOn" : "SoundOff";
                         });

// This coin is written out by hand instead of coming from the template, so it has neither sprite,
// effect nor animator. The kill component makes it a trap, for which there is a Reverse flag to
// set on an animator.
TEST(Coin, ACoinMissingItsPartsSaysSoOnceAndIsStillCounted) {
    Harness h;
    h.LoadText(Scene({Services(), DeathRoad(), Counter(), Floor("Floor", -10, 10), Player(0, 0),
                      R"({"name": "Bare", "position": [1.5, 0.5],
                          "components": [{"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true},
                                         {"type": "Coin"}, {"type": "DamagedObjects"}]})"}));
    h.Seconds(0.3);
    // Exactly one error, and the checks below find the object's name and the three missing parts
    // in the log at that level, so a single message has to carry them all.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("Bare", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("SpriteRenderer", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("DestroyWithEffect", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().Contains("Animator", engine::LogLevel::Error));
    Character(h).Hold(1);
    // Asks for the flag alone: Gone() would go through the SpriteRenderer that this coin does not
    // have.
    ASSERT_TRUE(RunUntil(h, 2, [&] { return CoinNamed<Coin>(h, "Bare")->Taken(); }));
    EXPECT_EQ(CoinManager::Instance->index, 1);
    // Still one error after the pickup, so taking the coin does not repeat the complaint from the
    // start.
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 1);
}

}  // namespace
