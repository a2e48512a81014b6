// A level opened from the level list shows no dark line along the picture's edges in its
// first frames: the camera starts where it settles, inside the level's own scenery.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "Engine/Render/RenderModule.h"
#include "Support/LevelBot.h"

using fakeout::test::Harness;
using fakeout::test::LevelBot;

namespace {

// Rows in which the pixel at column x is clearly darker than the one `inward` columns in.
int DarkRows(SDL_Surface* s, int x, int inward) {
    auto at = [&](int px, int py) {
        const uint32_t v = static_cast<uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
        uint8_t r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return r + g + b;
    };
    int rows = 0;
    for (int y = 0; y < s->h; ++y)
        if (at(x + inward, y) - at(x, y) > 60) ++rows;
    return rows;
}

TEST(LevelStart, NoDarkLineAlongTheEdges) {
    const std::string dir = fakeout::test::MakeTempDir("edge-shot");
    for (const std::string& level : fakeout::test::LevelScenes()) {
        Harness h;
        LevelBot bot(h);
        ASSERT_TRUE(bot.Open(level));
        for (int frame = 0; frame < 3; frame += 2) {
            const std::string path = dir + "/" + level + "-" + std::to_string(frame) + ".png";
            ASSERT_TRUE(engine::SaveScreenshot(h.rt(), path));
            SDL_Surface* raw = IMG_Load(path.c_str());
            ASSERT_NE(raw, nullptr) << path;
            SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
            ASSERT_NE(s, nullptr);
            // A line runs the height of the picture; a sprite at the edge covers a few rows.
            EXPECT_LT(DarkRows(s, 0, 6), s->h / 4) << level << " frame " << frame << ": left edge";
            EXPECT_LT(DarkRows(s, s->w - 1, -6), s->h / 4) << level << " frame " << frame << ": right edge";
            SDL_FreeSurface(s);
            h.Frames(2);
        }
    }
}

}  // namespace
