#pragma once
// Shared check of the screenshot tests: a real picture has many colours, a blank or failed
// frame one or two.

#include <SDL_image.h>

#include <cstdint>
#include <set>
#include <string>

namespace fakeout::test {

// Distinct colours (to 4 bits a channel) on an 8-pixel grid of a PNG file; 0 when unreadable.
inline size_t DistinctColours(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return 0;
    std::set<uint32_t> seen;
    for (int y = 0; y < s->h; y += 8)
        for (int x = 0; x < s->w; x += 8)
            seen.insert(static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xF0F0F0F0u);
    SDL_FreeSurface(s);
    return seen.size();
}

}  // namespace fakeout::test
