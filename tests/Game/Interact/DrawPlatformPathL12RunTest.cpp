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
#include "Game/Scripts/Interact/DrawPlatformPath.h"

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
    StartLevel(h);
    Character hero(h);
    ASSERT_NE(hero.root(), nullptr);
    engine::GameObject* ghost = h.Find("Ghost");
    engine::GameObject* title = h.Find("Title");
    ASSERT_TRUE(ghost && title);
    auto* titleText = title->GetComponent<engine::TextMesh>();
    const engine::Color titleColour = titleText->color;
    const engine::Vec3 ghostHome = ghost->transform().position();
    auto* label = h.Find("DrawLimit")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "%100");

    // A finger stroke along the pit at floor height, one step a frame.
    engine::InputState& in = engine::Input(h.rt());
    const auto screen = [&](engine::Vec2 world) {
        return engine::Camera::main(h.rt())->WorldToScreenPoint(world);
    };
    in.InjectTouch(0, screen({5.8f, -0.13f}), engine::TouchPhase::Began);
    h.Frames(1);
    for (float x = 6.05f; x < 11.4f; x += 0.25f) {
        in.InjectTouch(0, screen({x, -0.13f}), engine::TouchPhase::Moved);
        h.Frames(1);
    }
    in.InjectTouch(0, screen({11.3f, -0.13f}), engine::TouchPhase::Ended);
    h.Frames(1);
    auto* drawer = h.Find("PlatformDrawer")->GetComponent<fakeout::DrawPlatformPath>();
    EXPECT_GE(drawer->drawnCount(), 20);
    EXPECT_EQ(label->text, fakeout::DrawPlatformPath::LimitText(drawer->drawnCount(), 30));
    // Set FAKEOUT_SCREENSHOT_DIR to see the drawn bridge.
    if (const char* dir = std::getenv("FAKEOUT_SCREENSHOT_DIR")) {
        EXPECT_TRUE(engine::SaveScreenshot(h.rt(), std::string(dir) + "/L12-bridge.png"));
    }

    bool glitched = false, ghostMoved = false, jumped = false;
    bool released = true;
    for (int frame = 0; frame < 60 * 20 && !h.Tagged("NextLevelPanel"); ++frame) {
        ASSERT_NE(hero.root(), nullptr)
            << "the character died at frame " << frame << " x " << hero.position().x;
        const engine::Vec3 p = hero.position();
        if (std::getenv("FAKEOUT_TRACE_RUN") && frame % 10 == 0)
            std::fprintf(stderr, "frame %d x %.3f y %.3f v %.2f %.2f ghost %.2f %.2f\n", frame, p.x, p.y,
                         hero.velocity().x, hero.velocity().y, ghost->transform().position().x,
                         ghost->transform().position().y);
        glitched = glitched || !(titleText->color == titleColour);
        ghostMoved = ghostMoved || !(ghost->transform().position() == ghostHome);
        if (p.x < 27.1f) {
            hero.Hold(1);
        } else {
            hero.Hold(0);
            in.InjectAction("Interact", engine::InputPhase::Started, {1, 0});
        }
        // One jump for the coin above the far side.
        if (!jumped && p.x > 13.4f) {
            jumped = true;
            hero.PressJump();
            released = false;
        } else if (!released && p.y > 1.5f) {
            hero.ReleaseJump();
            released = true;
        }
        h.Frames(1);
    }
    ASSERT_TRUE(RunUntil(h, 3, [&] { return h.Tagged("NextLevelPanel") != nullptr; }))
        << "stuck at x " << hero.position().x;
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
