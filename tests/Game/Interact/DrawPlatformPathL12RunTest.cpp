// The drawing level can be finished: a scripted player draws a bridge over the pit with a
// finger, crosses it ahead of its own ghost and takes the real door with every coin. A player
// who waits is caught by the ghost, and one who does not draw falls into the pit.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Renderers.h"
#include "Engine/UI/UI.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/LevelScripts.h"
#include "Game/Scripts/Interact/DrawPlatformPath.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using namespace fakeout::test::scenes;

namespace {

void StartLevel(Harness& h) {
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    h.log().Clear();
    ASSERT_TRUE(h.Load("L12"));
    h.Frames(2);
}

std::string Problems(Harness& h) {
    std::string out;
    for (const auto& e : h.log().Entries())
        if (e.level != engine::LogLevel::Info) out += e.text + "\n";
    return out;
}

TEST(DrawingLevel, ScriptedRunDrawsABridgeAndReachesTheRealDoor) {
    Harness h;
    fakeout::test::LevelBot bot(h);
    ASSERT_TRUE(bot.Open("L12"));
    h.log().Clear();
    engine::GameObject* ghost = h.Find("Ghost");
    engine::GameObject* title = h.Find("Title");
    ASSERT_TRUE(ghost && title);
    auto* titleText = title->GetComponent<engine::TextMesh>();
    const engine::Color titleColour = titleText->color;
    const engine::Vec3 ghostHome = ghost->transform().position();
    auto* label = h.Find("DrawLimit")->GetComponent<engine::Text>();
    auto* drawer = h.Find("PlatformDrawer")->GetComponent<fakeout::DrawPlatformPath>();
    int drawn = 0;
    bool glitched = false, ghostMoved = false;
    const auto script = fakeout::test::scripts::L12Finish();
    const auto end = bot.Run([&](fakeout::test::LevelBot& b) {
        // The stroke along the pit is over after about 25 frames.
        if (b.frame() == 40) {
            drawn = drawer->DrawnCount();
            EXPECT_EQ(label->text, fakeout::DrawPlatformPath::LimitText(drawn, 30));
            if (const char* dir = std::getenv("FAKEOUT_SCREENSHOT_DIR")) {
                EXPECT_TRUE(engine::SaveScreenshot(h.rt(), std::string(dir) + "/L12-bridge.png"));
            }
        }
        glitched = glitched || !(titleText->color == titleColour);
        ghostMoved = ghostMoved || !(ghost->transform().position() == ghostHome);
        return script(b);
    });
    ASSERT_EQ(end, fakeout::test::LevelEnd::Finished) << "stopped at x " << bot.position().x;
    EXPECT_GE(drawn, 20);
    EXPECT_EQ(h.prefs().GetInt("L12Stars", -1), 3);
    EXPECT_TRUE(ghostMoved) << "the ghost followed";
    EXPECT_TRUE(glitched) << "the title glitched";
    EXPECT_EQ(Problems(h), "");
}

// The level's two ways to die: wait and the ghost catches up; walk on without a bridge and
// the pit takes the character.
TEST(DrawingLevel, WaitingOrNotDrawingKills) {
    for (bool walk : {false, true}) {
        SCOPED_TRACE(walk ? "walks into the pit" : "waits");
        Harness h;
        StartLevel(h);
        Character hero(h);
        if (walk) hero.Hold(1);
        h.Seconds(2.5);
        ASSERT_EQ(hero.root() != nullptr, !walk) << "the ghost comes only after its delay";
        if (!walk) {
            EXPECT_TRUE(RunUntil(h, 4, [&] { return hero.root() == nullptr; })) << "caught by the ghost";
        }
        EXPECT_NE(h.Tagged("DeadPanel"), nullptr);
    }
}

}  // namespace
