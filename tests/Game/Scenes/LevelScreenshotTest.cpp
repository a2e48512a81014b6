// Pictures of every level at its start, drawn headless; each must show a real picture.
// Set FAKEOUT_SCREENSHOT_DIR to keep them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Render/RenderModule.h"
#include "Game/Scenes/ScreenshotCheck.h"
#include "Support/Harness.h"

using fakeout::test::Harness;

namespace {

class LevelPicture : public ::testing::TestWithParam<const char*> {};

// Boot is loaded first so that its long-lived managers exist when the level opens.
TEST_P(LevelPicture, DrawsTheLevelWithItsHud) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    ASSERT_TRUE(h.Load(GetParam()));
    h.Seconds(0.5);
    const char* dir = std::getenv("FAKEOUT_SCREENSHOT_DIR");
    // An unset and an empty variable both lead to a temporary directory. The level's name becomes
    // the file name, as in L1.png, so the cases don't overwrite each other.
    const std::string path = (dir && *dir ? std::string(dir) : fakeout::test::MakeTempDir("level-shot")) +
                             "/" + GetParam() + ".png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), path));
    // A blank or nearly plain picture has too few colours to pass.
    EXPECT_GT(fakeout::test::DistinctColours(path), 8u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPicture,
                         ::testing::Values("SampleScene", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8",
                                           "L9", "L10", "L11", "L12"));

}  // namespace
