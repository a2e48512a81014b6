/*
 * Gathers what changed between two frames into at most kMaxRects rectangles. AddChanges compares
 * two draw lists and hands the bounds of differing items to Add, which merges rectangles as they
 * arrive. KeepWhole works on the collected result, so a later Add can undo what it ensured. The
 * live rectangles are the first count_ entries, in no particular order.
 */
#include "DamageRegion.h"

#include <algorithm>

namespace engine {

namespace {

// Widened before multiplying: 65536 by 65536 would overflow an int.
int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

int64_t DamageRegion::area() const {
    int64_t sum = 0;
    for (int i = 0; i < count_; ++i) sum += Area(rects_[i]);
    return sum;
}

// With {0,0,10,10} held, {10,0,10,10} merges, as the union's 200 pixels equal the two apart;
// {20,0,10,10} stays separate, 300 against 200.
void DamageRegion::Add(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_Rect r = rect;
    // A union no larger than the two apart costs nothing more to draw as one; it may then
    // meet another rectangle, so look again.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count_; ++i) {
            const SDL_Rect u = Union(rects_[i], r);
            if (Area(u) <= Area(rects_[i]) + Area(r)) {
                r = u;
                // The last rectangle fills the hole, so each merge shortens the list and the
                // search ends.
                rects_[i] = rects_[--count_];
                merged = true;
                break;
            }
        }
    }
    if (count_ < kMaxRects) {
        rects_[count_++] = r;
        return;
    }
    // Full: into the rectangle that grows least.
    int best = 0;
    int64_t growth = INT64_MAX;
    for (int i = 0; i < count_; ++i) {
        const int64_t g = Area(Union(rects_[i], r)) - Area(rects_[i]);
        if (g < growth) {
            growth = g;
            best = i;
        }
    }
    const SDL_Rect u = Union(rects_[best], r);
    rects_[best] = rects_[--count_];
    // Removing one made room, so this call never reaches the full case again.
    Add(u);
}

void DamageRegion::AddChanges(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after) {
    size_t head = 0;
    const size_t shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head] == after[head]) ++head;
    size_t endBefore = before.size(), endAfter = after.size();
    // Stopping at head keeps an item from being matched twice: for A,A against A, the second A
    // still counts as removed.
    while (endBefore > head && endAfter > head && before[endBefore - 1] == after[endAfter - 1]) {
        --endBefore;
        --endAfter;
    }
    if (endBefore - head == endAfter - head) {
        for (size_t i = head; i < endBefore; ++i)
            if (!(before[i] == after[i])) {
                Add(before[i].bounds);
                Add(after[i].bounds);
            }
        return;
    }
    for (size_t i = head; i < endBefore; ++i) Add(before[i].bounds);
    for (size_t i = head; i < endAfter; ++i) Add(after[i].bounds);
}

void DamageRegion::KeepWhole(const std::vector<DrawnItem>& items) {
    // Rectangles only grow, within the union of all, so this ends.
    for (bool grown = true; grown;) {
        // A grown rectangle may reach an item already passed, hence another full pass.
        grown = false;
        for (const DrawnItem& item : items) {
            if (!item.whole) continue;
            for (int i = 0; i < count_; ++i) {
                SDL_Rect& r = rects_[i];
                const SDL_Rect u = Union(r, item.bounds);
                if (!SDL_HasIntersection(&r, &item.bounds) ||
                    (u.x == r.x && u.y == r.y && u.w == r.w && u.h == r.h))
                    continue;
                r = u;
                grown = true;
            }
        }
    }
}

void DamageRegion::ClipTo(const SDL_Rect& bounds) {
    // kept never passes i, so compacting in place overwrites no unread rectangle.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&rects_[i], &bounds, &cut)) rects_[kept++] = cut;
    }
    count_ = kept;
}

}  // namespace engine
