// Pictures of the start page and the level list, drawn headless. Set FAKEOUT_SCREENSHOT_DIR
// to keep them (the README's pictures come from here).
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "Engine/Render/RenderModule.h"
#include "Game/Player/PlayerScenes.h"

using fakeout::test::Harness;
using fakeout::test::scenes::RunUntil;

namespace {

std::string OutDir() {
    if (const char* d = std::getenv("FAKEOUT_SCREENSHOT_DIR"); d && *d) return d;
    return fakeout::test::MakeTempDir("shots");
}

// Counts distinct colours on a coarse grid: a blank or failed frame has one or two.
size_t Colours(const std::string& path) {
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

TEST(MenuScreenshots, StartPageAndLevelList) {
    Harness h;
    h.prefs().SetString("Language", "en");
    h.prefs().SetInt("L1Stars", 3);
    ASSERT_TRUE(h.Load("Boot"));
    ASSERT_TRUE(RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "StartPage"; }));
    h.Frames(3);
    const std::string dir = OutDir();
    const std::string start = dir + "/start-page.png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), start));
    EXPECT_GT(Colours(start), 5u);

    ASSERT_TRUE(h.rt().LoadScene("LevelSelect"));
    ASSERT_TRUE(RunUntil(h, 5, [&] { return h.rt().ActiveSceneName() == "LevelSelect"; }));
    h.Frames(3);
    const std::string list = dir + "/level-list.png";
    ASSERT_TRUE(engine::SaveScreenshot(h.rt(), list));
    EXPECT_GT(Colours(list), 5u);
}

}  // namespace
