#pragma once
// The part of the output that changed between two frames, as a few rectangles: what a frame
// drawn over the last one shown must redraw so that it looks as if drawn whole.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Painter.h"

namespace engine {

class DamageRegion {
public:
    // More changed places than this are merged into fewer, larger rectangles.
    static constexpr int kMaxRects = 4;

    void Clear() { count_ = 0; }
    // Adds a rectangle (empty ones are ignored), merged with any it overlaps enough that one
    // pass over both costs no more than two.
    void Add(const SDL_Rect& rect);
    // Everything that differs between the draw lists of two frames: each pixel outside the
    // result is drawn by the same items, in the same order, in both. Items of the two lists
    // are paired from either end; where the unpaired middles are as long, item by item (a
    // decoration that moved dirties its old and new place only), otherwise as a whole.
    void AddChanges(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after);
    // Grows the rectangles until each item of `items` that must be drawn whole lies wholly
    // inside or wholly outside every one of them.
    void KeepWhole(const std::vector<DrawnItem>& items);
    // Cuts every rectangle to `bounds` (the output), dropping those left empty.
    void ClipTo(const SDL_Rect& bounds);

    int count() const { return count_; }
    const SDL_Rect* rects() const { return rects_.data(); }
    bool empty() const { return count_ == 0; }
    // Pixels covered, counting overlaps twice.
    int64_t area() const;

private:
    std::array<SDL_Rect, kMaxRects> rects_{};
    int count_ = 0;
};

}  // namespace engine
