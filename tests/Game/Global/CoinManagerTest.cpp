// The level's coin counter and the coin slots it paints.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/UI/UI.h"
#include "Game/Scripts/Global/CoinManager.h"
#include "Support/Harness.h"

using fakeout::CoinManager;
using fakeout::test::Harness;
using fakeout::test::SceneJson;

namespace {

// Must equal the colour CoinScene writes into each slot, since Painted compares exactly; if the
// two drift apart, untouched slots read '?' and the baseline check fails.
constexpr engine::Color kSlotGrey{0.3f, 0.3f, 0.3f, 1.0f};

// A game panel with `slots` coin slots and one counter (plus whatever `extra` adds).
std::string CoinScene(int slots, const std::string& counter = R"({"type": "CoinManager"})",
                      const std::string& extra = "") {
    std::string children;
    // The comma goes before each slot except the first, so the array stays valid JSON for one slot
    // or none.
    for (int i = 0; i < slots; ++i)
        children +=
            std::string(i ? "," : "") + R"({"name": "Slot)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0.3, 0.3, 0.3, 1]}]})";
    return SceneJson(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "GamePanel", "tag": "GamePanel", "components": [{"type": "RectTransform"}], "children": [
          {"name": "CoinImages", "tag": "CoinImages", "components": [{"type": "RectTransform"}],
           "children": [)" +
                     children + R"(]}]}]},
      {"name": "Coins", "tag": "CoinManager", "components": [)" +
                     counter + R"(]},
      {"name": "Coin", "components": [{"type": "RectTransform"}]})" +
                     extra + "]");
}

// "G" for a gold slot, "." for one that keeps the scene's colour.
std::string Painted(Harness& h, int slots) {
    // Character i stands for slot i, so "G.G" means slots 0 and 2 are gold. A '?' marks a third
    // colour, which matches no expected string. The count passed in must not exceed the slots the
    // scene was built with.
    std::string out;
    for (int i = 0; i < slots; ++i) {
        auto* image = h.Get<engine::Image>("Slot" + std::to_string(i));
        out += image->color == CoinManager::kGold ? 'G' : (image->color == kSlotGrey ? '.' : '?');
    }
    return out;
}

// Cannot be -1, because the out-of-range case passes -1 as a real slot number.
constexpr int kUnnumbered = -100;

// One scripted run of pickups. `after` holds the expected picture after each pickup and is read
// with the same index as `pickups`, so the two lists must be equally long.
struct PaintCase {
    const char* what;
    int slots;
    std::vector<int> pickups;  // a slot number, or kUnnumbered
    std::vector<std::string> after;
    // The total for the whole run, not per pickup: with 2 slots and 4 unnumbered coins, two
    // pickups find no slot left, yet one warning is expected.
    int warnings;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of its raw bytes, so it has to stay in the namespace of PaintCase.
void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << c.what;
}

class CoinPaint : public ::testing::TestWithParam<PaintCase> {};

// The count and the painting are checked apart, because a pickup counts even when its slot does
// not exist. With 2 slots and the numbers 2, -1, 7, 1 the count ends at 4 while just slot 1 is
// gold.
TEST_P(CoinPaint, EachPickupCountsFirstAndThenPaints) {
    const PaintCase& c = GetParam();
    Harness h;
    h.LoadText(CoinScene(c.slots));
    // Lets the counter do its start work first, so that the grey baseline below is taken after any
    // painting at start.
    h.Frames(1);
    ASSERT_EQ(Painted(h, c.slots), std::string(c.slots, '.')) << "nothing is painted at start";
    const auto* coin = h.Find("Coin")->GetComponent<engine::RectTransform>();
    for (size_t i = 0; i < c.pickups.size(); ++i) {
        // The two overloads paint differently: a number paints that slot, while an unnumbered
        // pickup goes by the count. After slot 1 was painted by number, an unnumbered pickup
        // raises the count to 2 and leaves slots 0 and 1 gold, "GG.".
        bool counted = c.pickups[i] == kUnnumbered ? CoinManager::CollectOnInstance(*coin)
                                                   : CoinManager::CollectOnInstance(*coin, c.pickups[i]);
        EXPECT_TRUE(counted);
        EXPECT_EQ(Painted(h, c.slots), c.after[i]) << c.what << ", pickup " << i;
    }
    // The length of the pickup list is the expected count, whatever was painted.
    EXPECT_EQ(CoinManager::Instance->index, static_cast<int>(c.pickups.size())) << c.what;
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), c.warnings) << c.what;
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CoinPaint,
    ::testing::Values(
        PaintCase{"three unnumbered", 3, {kUnnumbered, kUnnumbered, kUnnumbered}, {"G..", "GG.", "GGG"}, 0},
        PaintCase{"numbered 2 then 0", 3, {2, 0}, {"..G", "G.G"}, 0},
        PaintCase{"numbered then unnumbered", 3, {1, kUnnumbered}, {".G.", "GG."}, 0},
        PaintCase{"unnumbered then numbered", 3, {kUnnumbered, 2}, {"G..", "G.G"}, 0},
        PaintCase{"more coins than slots",
                  2,
                  {kUnnumbered, kUnnumbered, kUnnumbered, kUnnumbered},
                  {"G.", "GG", "GG", "GG"},
                  1},
        PaintCase{"numbers out of range", 2, {2, -1, 7, 1}, {"..", "..", "..", ".G"}, 1}));

// The same component must be reachable both through Instance and through its tag. The pickup is
// made through the first and the count, 1 + 1 = 2, is read through the second.
TEST(CoinManager, TheExitDoorFindsTheCountByTag) {
    Harness h;
    h.LoadText(CoinScene(3, R"({"type": "CoinManager", "index": 1})"));
    h.Frames(1);
    EXPECT_EQ(Painted(h, 3), "G..") << "a preset count paints at start";
    CoinManager::Instance->CollectCoin();
    EXPECT_EQ(h.Tagged("CoinManager")->GetComponent<CoinManager>()->index, 2);
    EXPECT_EQ(Painted(h, 3), "GG.");
}

// Both counters paint the same row of slots but keep counts of their own, so the picture can show
// more gold than either count.
TEST(CoinManager, WithTwoCountersTheFirstCreatedTakesEveryPickup) {
    Harness h;
    h.LoadText(CoinScene(3, R"({"type": "CoinManager"})", R"(,
      {"name": "OtherCoins", "components": [{"type": "CoinManager", "index": 2}]})"));
    h.Frames(1);
    CoinManager* first = h.Get<CoinManager>("Coins");
    CoinManager* second = h.Get<CoinManager>("OtherCoins");
    EXPECT_EQ(CoinManager::Instance.Get(), first);
    EXPECT_EQ(Painted(h, 3), "GG.") << "the second paints its own preset count when it starts";
    // Slots 0 and 1 are already gold from the second counter's preset of 2. Painting slot 2
    // completes "GGG", although the first counter only goes from 0 to 1.
    first->CollectCoin(2);
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(second->index, 2);
    EXPECT_EQ(Painted(h, 3), "GGG");
}

TEST(CoinManager, TheNextLevelsCounterReplacesTheGoneOne) {
    Harness h;
    h.LoadText(CoinScene(3), "LevelOne");
    h.Frames(1);
    // Gives level one a count of 1, so that a count carried over into level two would show.
    CoinManager::Instance->CollectCoin();
    h.LoadText(CoinScene(3), "LevelTwo");
    h.Frames(1);
    // Stops the test here if no counter took the slot, since the next line reads through it.
    ASSERT_TRUE(CoinManager::Instance);
    EXPECT_EQ(CoinManager::Instance->index, 0) << "the count starts over with every level";
    EXPECT_EQ(Painted(h, 3), "...");
}

TEST(CoinManager, APickupWithoutALiveCounterIsIgnoredWithAWarning) {
    Harness h;
    h.LoadText(CoinScene(3), "LevelOne");
    h.Frames(1);
    // Has a coin but no counter, and replaces the scene whose counter held Instance.
    h.LoadText(SceneJson(R"([{"name": "Coin", "components": [{"type": "RectTransform"}]}])"), "NoCounter");
    h.Frames(1);
    EXPECT_FALSE(CoinManager::Instance) << "the slot still names the gone counter, which reads empty";
    const auto* coin = h.Find("Coin")->GetComponent<engine::RectTransform>();
    EXPECT_FALSE(CoinManager::CollectOnInstance(*coin));
    // Slot number 0 is valid in itself, so the refusal comes from the absent counter. Each of the
    // two calls logs its own warning, which gives the 2 below.
    EXPECT_FALSE(CoinManager::CollectOnInstance(*coin, 0));
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(h.log().Contains("NoCounter", engine::LogLevel::Warning));
}

// A scene without the CoinImages object must not cost the player the count: both kinds of pickup
// still add one, and neither repeats the warning given at start.
TEST(CoinManager, WithoutCoinSlotsTheCountStillHolds) {
    Harness h;
    h.LoadText(SceneJson(R"([
      {"name": "Coins", "tag": "CoinManager", "components": [{"type": "CoinManager"}]}
    ])"));
    h.Frames(1);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(h.log().Contains("CoinImages", engine::LogLevel::Warning));
    CoinManager::Instance->CollectCoin();
    CoinManager::Instance->CollectCoin(4);
    EXPECT_EQ(CoinManager::Instance->index, 2);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Warning), 1) << "said once, at start";
}

}  // namespace
