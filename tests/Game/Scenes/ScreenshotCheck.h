#pragma once
// Shared checks of the screenshot tests: a real picture has many colours, a blank or failed
// frame one or two; and a picture read back to look at single points of the screen.

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Draw/Screen.h"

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

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline float Distance(Rgb a, Rgb b) {
    return std::sqrt(
        float((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
}

// A screenshot read back. Points are the game's logical screen pixels (origin bottom left).
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s_) SDL_FreeSurface(s_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return s_ != nullptr; }
    bool OnScreen(engine::Vec2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x < engine::Screen::kLogicalWidth &&
               p.y < engine::Screen::kLogicalHeight;
    }
    Rgb At(engine::Vec2 p) const {
        int x = static_cast<int>(p.x / engine::Screen::kLogicalWidth * s_->w);
        int y = static_cast<int>((1 - p.y / engine::Screen::kLogicalHeight) * s_->h);
        x = std::clamp(x, 0, s_->w - 1);
        y = std::clamp(y, 0, s_->h - 1);
        auto px = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {px[0], px[1], px[2]};
    }
    bool SameAs(const Picture& o) const {
        if (!s_ || !o.s_ || s_->w != o.s_->w || s_->h != o.s_->h) return false;
        for (int y = 0; y < s_->h; ++y)
            for (int x = 0; x < s_->w * 4; ++x)
                if (static_cast<const uint8_t*>(s_->pixels)[y * s_->pitch + x] !=
                    static_cast<const uint8_t*>(o.s_->pixels)[y * o.s_->pitch + x])
                    return false;
        return true;
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace fakeout::test
