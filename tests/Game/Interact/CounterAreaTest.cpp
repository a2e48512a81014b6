/*
 * Checks a CounterArea block that adds one for each new contact with a body tagged "Player", goes
 * to 0 instead of reaching ten, and shows its count in a linked text label. Most tests keep plain
 * bodies off to the side and use Rig::Drop to throw one at the block and remove it again; one test
 * uses the real character's jump instead. The contact must end between two drops, or the second
 * would not count.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Player/PlayerScenes.h"
#include "Interact/CounterArea.h"

using fakeout::CounterArea;
using fakeout::test::Harness;
using fakeout::test::SceneJson;
using namespace fakeout::test::scenes;

namespace {

// A digit block at (x, y) with its label child; `counter` as the scene starts it.
std::string DigitBlock(float x, float y, long long counter) {
    // The block finds its text through "#label", the id of its own child. The count is written as
    // given, so negative values and values above nine reach the component unchanged.
    return R"({"name": "Block", "position": [)" + Num(x) + ", " + Num(y) + R"(], "components": [
        {"type": "BoxCollider2D", "size": [1, 1]},
        {"type": "CounterArea", "counterText": "#label", "counter": )" +
           std::to_string(counter) + R"(}],
      "children": [{"name": "Label", "id": "label", "components": [{"type": "TextMesh", "fontSize": 6}]}]})";
}

// Looks objects up afresh on each call. label() needs a "Label" object in the scene, so the test
// without one reads only block().
struct Rig {
    Harness& h;
    CounterArea* block() { return h.Get<CounterArea>("Block"); }
    std::string label() { return h.Find("Label")->GetComponent<engine::TextMesh>()->text; }
    // Drops the named body onto the block from above and takes it away again.
    void Drop(const std::string& name) {
        auto* rb = h.Find(name)->GetComponent<engine::Rigidbody2D>();
        // The body's underside starts at 1.2 and the block's top is at 0.5. At 3 units per second
        // the gap of 0.7 closes in about 0.23 s, inside the 0.3 s allowed.
        rb->SetPosition({0, 1.5f});
        rb->SetVelocity({0, -3});
        h.Seconds(0.3);
        rb->SetPosition({20, 0});
        rb->SetVelocity({0, 0});
        // Lets the contact end, so that the next drop is a new one.
        h.Frames(2);
    }
};

// Gravity is off, so the body does not fall while it waits beside the block.
std::string Faller(const std::string& name, const std::string& tag) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [20, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true}, {"type": "BoxCollider2D", "size": [0.6, 0.6]}]})";
}

Rig Make(Harness& h, long long counter) {
    h.SetFrameTime(0.02);
    h.LoadText(SceneJson("[" + DigitBlock(0, 0, counter) + ", " + Faller("Hero", "Player") + ", " +
                         Faller("Crate", "Box") + "]"));
    // The label shows the starting count after this first frame.
    h.Frames(1);
    return Rig{h};
}

// The real character jumps and bumps its head into a block above it.
TEST(DigitBlock, TheCharacterBumpingItCountsUpOnce) {
    Harness h;
    h.SetFrameTime(0.02);
    h.LoadText(Scene({Services(), Floor("Floor", -10, 10), Player(0, 0), DigitBlock(0, 2.2f, 4)}));
    h.Frames(2);
    Rig r{h};
    EXPECT_EQ(r.label(), "4");
    Character hero(h);
    hero.PressJump();
    h.Frames(1);
    hero.ReleaseJump();
    // Covers the whole jump and the landing, so a bump counted twice would show as 6.
    h.Seconds(1);
    EXPECT_EQ(r.block()->counter, 5);
    EXPECT_EQ(r.label(), "5");
}

// A starting count, how many times the hero is dropped, and the count expected afterwards, which
// the label must show too.
struct CountCase {
    const char* name;
    long long start;
    int bumps;
    int expected;
};

class DigitBlockCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(DigitBlockCounts, EachNewContactCountsOneAndTenOrMoreWrapsToZero) {
    const CountCase& c = GetParam();
    Harness h;
    Rig r = Make(h, c.start);
    EXPECT_EQ(r.label(), std::to_string(c.start)) << "shown as the scene starts it";
    for (int i = 0; i < c.bumps; ++i) r.Drop("Hero");
    EXPECT_EQ(r.block()->counter, c.expected);
    EXPECT_EQ(r.label(), std::to_string(c.expected));
}

// Three bumps from 8 give 9, 0, 1. From 12 the next value would be 13, which is also past nine and
// becomes 0. Adding one to INT_MAX would overflow an int, so that case must reach 0 without doing
// the addition in int.
INSTANTIATE_TEST_SUITE_P(Cases, DigitBlockCounts,
                         ::testing::Values(CountCase{"OneBump", 0, 1, 1},
                                           CountCase{"NineWrapsToZero", 9, 1, 0},
                                           CountCase{"ThreeBumpsPastNine", 8, 3, 1},
                                           CountCase{"NegativeShowsItsSign", -3, 0, -3},
                                           CountCase{"NegativeCountsUp", -3, 2, -1},
                                           CountCase{"AboveNineWrapsAtTheNextBump", 12, 1, 0},
                                           CountCase{"LargestIntWrapsWithoutOverflow", INT_MAX, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DigitBlock, StayingInContactCountsOnceAndOtherTagsNever) {
    Harness h;
    Rig r = Make(h, 0);
    auto* hero = h.Find("Hero")->GetComponent<engine::Rigidbody2D>();
    // With gravity on, the hero falls the last 0.4 and stays on the block. Resting there for many
    // frames must add nothing to the one count from landing.
    hero->SetGravityScale(1);
    hero->SetPosition({0, 1.2f});
    h.Seconds(1);  // comes to rest on the block
    EXPECT_EQ(r.block()->counter, 1);
    r.Drop("Crate");
    EXPECT_EQ(r.block()->counter, 1);
    EXPECT_EQ(r.label(), "1");
}

TEST(DigitBlock, WithoutALabelItStillCountsAndSaysSo) {
    Harness h;
    h.SetFrameTime(0.02);
    // No counterText is given, so the error must name that field while counting goes on from 0.
    h.LoadText(SceneJson(
        R"([{"name": "Block", "components": [{"type": "BoxCollider2D"}, {"type": "CounterArea"}]},)" +
        Faller("Hero", "Player") + "]"));
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("counterText", engine::LogLevel::Error));
    Rig r{h};
    r.Drop("Hero");
    EXPECT_EQ(r.block()->counter, 1);
}

}  // namespace
