// A whole play of the talking level: across the gap to the stranger, through its dialogue
// into the continuation, through the guide's dialogue over the bridge and into the real door.
#include <gtest/gtest.h>

#include "DialogueScenes.h"
#include "Engine/Input/Input.h"
#include "Game/Scripts/Global/LoaderController.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using namespace fakeout::test::dialogue;
using namespace fakeout::test::scenes;

namespace {

bool WaitForLevel(Harness& h, const std::string& name) {
    return RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == name && h.Tagged("Canvas"); });
}

// Taps the box's button until the dialogue is over; the lines seen complete, in order.
std::vector<std::string> TalkThrough(Harness& h) {
    std::vector<std::string> lines;
    for (int tap = 0; tap < 20 && Manager(h)->IsOpen(); ++tap) {
        const bool wasTyping = Manager(h)->Typing();
        Tap(h, "SkipButton");
        if (wasTyping) lines.push_back(Box(h).label());
    }
    return lines;
}

TEST(Level5Run, FromTheStrangerThroughTheContinuationToTheRealDoor) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L5"));
    h.Frames(5);
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L5");
    EXPECT_EQ(h.Tagged("NextLevelPanel"), nullptr)
        << "a level without a door keeps its panel hidden (and sounds on)";

    // Right along the floor, one jump over the spiked gap, into the stranger's area.
    Character hero(h);
    hero.Hold(1);
    int jumpFrames = -1;  // a full jump: the button held for a third of a second
    ASSERT_TRUE(RunUntil(h, 10, [&] {
        if (!hero.root()) return true;  // taken out by the death road; reported below
        if (jumpFrames < 0 && hero.position().x > 5.2f) {
            hero.PressJump();
            jumpFrames = 0;
        } else if (jumpFrames >= 0 && ++jumpFrames == 20) {
            hero.ReleaseJump();
        }
        return Manager(h)->IsOpen();
    }));
    ASSERT_NE(hero.root(), nullptr) << "the character died on the way";
    ASSERT_TRUE(Manager(h)->IsOpen()) << "stopped at x = " << hero.position().x;
    EXPECT_EQ(h.rt().timeScale(), 0.0f);
    EXPECT_FALSE(hero.driver()->enabled());
    EXPECT_EQ(h.prefs().GetInt("L5Stranger_PlayCount", -1), 1);
    EXPECT_EQ(TalkThrough(h), (std::vector<std::string>{"Oh! A visitor. Nobody ever gets this far.",
                                                        "Look around: this level has no door.",
                                                        "Lucky you, I know a way. Off you go!"}));
    EXPECT_FALSE(Manager(h)->IsOpen());

    // The end action: the continuation, through the loading screen.
    ASSERT_TRUE(WaitForLevel(h, "L5Plus"));
    h.Frames(5);
    EXPECT_EQ(h.prefs().GetString("CurrentLevel"), "L5") << "a \"Plus\" scene keeps the level's name";
    EXPECT_EQ(h.Find("Bridge"), nullptr) << "hidden until the guide has spoken";

    Character walker(h);
    walker.Hold(1);
    ASSERT_TRUE(RunUntil(h, 5, [&] { return !walker.root() || Manager(h)->IsOpen(); }));
    ASSERT_NE(walker.root(), nullptr) << "the character died on the way";
    EXPECT_EQ(TalkThrough(h).size(), 2u);
    EXPECT_NE(h.Find("Bridge"), nullptr);

    ASSERT_TRUE(RunUntil(h, 10, [&] { return !walker.root() || walker.position().x > 25.2f; }));
    ASSERT_NE(walker.root(), nullptr) << "the character died on the way";
    walker.Hold(0);
    h.Frames(10);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Started, {1, 0});
    h.Frames(2);
    engine::Input(h.rt()).InjectAction("Interact", engine::InputPhase::Canceled, {0, 0});
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }));
    EXPECT_TRUE(h.prefs().HasKey("L5Stars"));
    EXPECT_GE(h.prefs().GetInt("L5Stars", -1), 1) << "the coin on the bridge lies on the path";
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
