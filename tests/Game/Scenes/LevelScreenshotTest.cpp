// Pictures of every level at its start, drawn headless; each must show a real picture.
// Set FAKEOUT_SCREENSHOT_DIR to keep them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <set>

#include "Engine/Render/RenderModule.h"
#include "Support/Harness.h"

using fakeout::test::Harness;

namespace {

size_t DistinctColours(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    std::set<uint32_t> seen;
    for (int y = 0; y < s->h; y += 8)
        for (int x = 0; x < s->w; x += 8)
            seen.insert(static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xF0F0F0F0u);
    SDL_FreeSurface(s);
    return seen.size();
}

class LevelPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelPicture, DrawsTheLevelWithItsHud) {
    Harness h;
    h.prefs().SetString("Language", "en");
    ASSERT_TRUE(h.Load("Boot"));
    h.Seconds(0.3);
    ASSERT_TRUE(h.Load(GetParam()));
    h.Seconds(0.5);
    const char* dir = std::getenv("FAKEOUT_SCREENSHOT_DIR");
    const std::string path = (dir && *dir ? std::string(dir) : fakeout::test::MakeTempDir("level-shot")) + "/" +
                             GetParam() + ".png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), path));
    EXPECT_GT(DistinctColours(path), 8u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPicture, ::testing::Values("SampleScene", "L1", "L2", "L3", "L4"));

}  // namespace
