// Pictures of the start page and the level list, drawn headless. Set FAKEOUT_SCREENSHOT_DIR
// to keep them (the README's pictures come from here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Engine/Render/RenderModule.h"
#include "Game/Player/PlayerScenes.h"
#include "Game/Scenes/ScreenshotCheck.h"

using fakeout::test::Harness;
using fakeout::test::scenes::RunUntil;

namespace {

// May create a new temporary directory on each call, so the test calls it once and puts both
// pictures in the same place.
std::string OutDir() {
    if (const char* d = std::getenv("FAKEOUT_SCREENSHOT_DIR"); d && *d) return d;
    return fakeout::test::MakeTempDir("shots");
}

TEST(MenuScreenshots, StartPageAndLevelList) {
    Harness h;
    // Set before Boot, since a first run would otherwise take the system's language and the
    // pictures would differ between machines.
    h.prefs().SetString("Language", "en");
    h.prefs().SetInt("L1Stars", 3);
    ASSERT_TRUE(h.Load("Boot"));
    // Boot moves on to the start page by itself, so the test waits for the scene's name to change
    // before it lets three more frames pass.
    ASSERT_TRUE(RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "StartPage"; }));
    h.Frames(3);
    const std::string dir = OutDir();
    const std::string start = dir + "/start-page.png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), start));
    EXPECT_GT(fakeout::test::DistinctColours(start), 5u);

    ASSERT_TRUE(h.rt().LoadScene("LevelSelect"));
    ASSERT_TRUE(RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "LevelSelect"; }));
    h.Frames(3);
    const std::string list = dir + "/level-list.png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), list));
    EXPECT_GT(fakeout::test::DistinctColours(list), 5u);
}

}  // namespace
