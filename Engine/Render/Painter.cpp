/*
 * Turns transformed rectangles, textures and shapes into SDL draw calls. Quad sends upright quads
 * on the software renderer straight to fills and copies and batches the rest by texture; Shape
 * builds larger shapes from cached tiles. Direct draws and clip changes flush the batch first, so
 * things appear in call order. Between BeginFingerprint and EndFingerprint the same calls draw
 * nothing and are only hashed, and listed when items_ is set. EndFrame must close each frame,
 * since it sends the last batch and ages the caches by frame_.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and then 128.
SDL_Color ToSdlColor(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {

// Longest side of a cached rounded texture; a larger shape stretches it.
constexpr int kMaxRoundedSide = 1024;
// Above this count EndFrame drops every rounded texture the ending frame did not use; below it,
// they go only after kKeepRoundedFrames idle frames.
constexpr size_t kMaxRoundedTextures = 48;
constexpr uint64_t kKeepRoundedFrames = 600;

// Fades over one pixel centred on the edge: for size 16 the radius is 8, so a point 7.5 from the
// centre is fully covered, 8 gives one half and 8.5 nothing.
float CircleCoverage(float x, float y, float size) {
    float r = size * 0.5f;
    return mathf::Clamp01(r - std::hypot(x - r, y - r) + 0.5f);
}

// Apex at the top middle, base along the bottom edge.
float TriangleCoverage(float x, float y, float size) {
    const Vec2 a{size * 0.5f, 0}, b{size, size}, c{0, size};
    auto inside = [&](Vec2 p0, Vec2 p1) {
        Vec2 e = p1 - p0;
        Vec2 n = Vec2{-e.y, e.x}.Normalized();  // points inwards for this winding
        return Vec2::Dot(Vec2{x, y} - p0, n);
    };
    // The nearest of the three sides decides, as the smallest inward distance.
    return mathf::Clamp01(std::min({inside(a, b), inside(b, c), inside(c, a)}) + 0.5f);
}

// The corner radius is a fifth of the shorter side: 10 for a 100 by 50 box. qx and qy turn
// positive past the corner circles' centres, so the hypot measures round corners and the min term
// covers the straight sides and the inside. ShapeEdge uses the same formula for tiles; the two
// must agree, or a shape would change its corners when it starts to rotate.
float RoundedCoverage(float x, float y, float w, float h) {
    float r = 0.2f * std::min(w, h);
    float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
    return mathf::Clamp01(0.5f - d);
}

// A smooth fall from 1 at the centre to 0 at the rim, flat at both ends; halfway out t is 0.5 and
// the result 1 - 0.25 * 2 = 0.5.
float LightCoverage(float x, float y, float size) {
    float r = size * 0.5f;
    float t = mathf::Clamp01(std::hypot(x - r, y - r) / r);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Shapes drawn upright are rasterised at their drawn size in tiles of this many pixels, so a
// large backdrop keeps textures, and blends pixels, only along its visible edge.
constexpr int kTile = 64;
// Also keeps TileKey unambiguous: at this side a row has 256 tiles, whose indices 0 to 255 just
// fit the eight bits they get there.
constexpr int kMaxTiledSide = 16384;
constexpr size_t kTileBudgetBytes = size_t{16} << 20;
// Tiles that are wholly full or empty hold no texture and count no bytes, so the byte budget alone
// would let their entries pile up.
constexpr size_t kMaxTileEntries = 4096;
constexpr uint64_t kKeepTileFrames = 600;
// Scaled copies of textures drawn at another size, on the software renderer.
constexpr size_t kScaledBudgetBytes = size_t{16} << 20;
// At four bytes a pixel the largest copy takes 4 MiB, a quarter of the budget.
constexpr int kMaxScaledPixels = 1 << 20;
constexpr uint64_t kKeepScaledFrames = 120;

// The tolerance scales with the matrix: a and d of 100 allow 0.0002 of skew. Quad asks for exact
// zeros instead, so a shape may be tiled here where a quad with the same matrix is batched.
bool Upright(const Affine2& m) {
    float eps = 1e-6f * (std::fabs(m.a) + std::fabs(m.d));
    return std::fabs(m.b) <= eps && std::fabs(m.c) <= eps;
}

// A shape filling a w x h pixel box (y down; a triangle's apex at the top unless flipped).
// Distance is the signed distance in pixels to the edge (negative inside) that the soft edge
// is drawn from; Bound has the same sign and never changes faster than one per pixel, so a
// tile whose centre is farther than its half diagonal from zero lies wholly on one side.
class ShapeEdge {
public:
    // Only a triangle needs preparation: each side gets a point on it and a unit normal. Flipping
    // reverses the winding, so the normals are turned towards the centroid rather than trusted to
    // the corner order.
    ShapeEdge(SpriteShape shape, float w, float h, bool flipped) : shape_(shape), w_(w), h_(h) {
        if (shape == SpriteShape::Triangle) {
            Vec2 a{w * 0.5f, flipped ? h : 0}, b{w, flipped ? 0 : h}, c{0, flipped ? 0 : h};
            Vec2 centre = (a + b + c) * (1.0f / 3.0f);
            const Vec2 pts[3] = {a, b, c};
            for (int i = 0; i < 3; ++i) {
                Vec2 p0 = pts[i], e = pts[(i + 1) % 3] - p0;
                Vec2 n = Vec2{-e.y, e.x}.Normalized();
                if (Vec2::Dot(centre - p0, n) < 0) n = n * -1.0f;  // inwards
                origins_[i] = p0;
                normals_[i] = n;
            }
        }
    }

    float Distance(float x, float y) const {
        switch (shape_) {
            case SpriteShape::Circle: {
                float rx = w_ * 0.5f, ry = h_ * 0.5f;
                if (rx == ry) return std::hypot(x - rx, y - ry) - rx;
                // An ellipse: its implicit function over its gradient, about the distance near
                // the edge, which is all the soft edge needs.
                float px = (x - rx) / rx, py = (y - ry) / ry;
                float k = std::hypot(px, py);
                // At the very centre the gradient below would be zero divided by zero.
                if (k < 1e-6f) return -std::min(rx, ry);
                float grad = std::hypot(px / rx, py / ry) / k;
                // With radii 20 and 10, a point one pixel beyond the right end has k = 1.05 and
                // grad = 0.05, which gives a distance of 1.
                return (k - 1.0f) / grad;
            }
            case SpriteShape::Rounded: {
                float r = 0.2f * std::min(w_, h_);
                float qx = std::fabs(x - w_ * 0.5f) - (w_ * 0.5f - r);
                float qy = std::fabs(y - h_ * 0.5f) - (h_ * 0.5f - r);
                float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - r;
            }
            case SpriteShape::Triangle: {
                float inside = std::numeric_limits<float>::max();
                for (int i = 0; i < 3; ++i)
                    inside = std::min(inside, Vec2::Dot(Vec2{x, y} - origins_[i], normals_[i]));
                // Inside, all three inward distances are positive; the smallest, negated, is the
                // distance to the nearest side.
                return -inside;
            }
            default:
                return 0;
        }
    }

    // The ellipse estimate in Distance can change faster than one per pixel, which would let
    // ShapeTile misjudge a tile. The normalised radius changes by at most 1 / min(rx, ry) per
    // pixel, so scaling it by the shorter radius keeps the promised limit.
    float Bound(float x, float y) const {
        if (shape_ != SpriteShape::Circle || w_ == h_) return Distance(x, y);
        float rx = w_ * 0.5f, ry = h_ * 0.5f;
        return (std::hypot((x - rx) / rx, (y - ry) / ry) - 1.0f) * std::min(rx, ry);
    }

private:
    SpriteShape shape_;
    float w_, h_;
    Vec2 origins_[3]{}, normals_[3]{};
};

// Packs the fields side by side: shape in bits 0 to 2, flipped in bit 3, 16 bits each for width
// and height, then 8 for tx, with ty from bit 44. A wider value would spill into its neighbour and
// mix up tiles, so Shape must hold sizes to kMaxTiledSide.
uint64_t TileKey(SpriteShape shape, int w, int h, bool flipped, int tx, int ty) {
    return static_cast<uint64_t>(shape) | (uint64_t{flipped} << 3) | (static_cast<uint64_t>(w) << 4) |
           (static_cast<uint64_t>(h) << 20) | (static_cast<uint64_t>(tx) << 36) |
           (static_cast<uint64_t>(ty) << 44);
}

// Steps of four let slightly different sizes share a texture: 21.3 gives 24, 3 is raised to 8 and
// 2000 is cut to 1024.
int RoundUp4(float v) {
    int i = static_cast<int>(std::ceil(v / 4.0f)) * 4;
    return std::clamp(i, 8, kMaxRoundedSide);
}

}  // namespace

// software_ selects the direct path in Quad and the scaled copies; elsewhere quads go through the
// batch.
Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL destroys a renderer's textures together with it, so the painter has to go before its
// renderer.
Painter::~Painter() {
    for (auto* t : circles_)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : triangleTextures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [size, r] : rounded_)
        if (r.texture) SDL_DestroyTexture(r.texture);
    for (auto& [key, tile] : tiles_)
        if (tile.texture) SDL_DestroyTexture(tile.texture);
    for (auto& [key, copy] : scaled_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
    if (light_) SDL_DestroyTexture(light_);
}

// Builds a white texture whose alpha comes from `coverage`, asked at pixel centres, hence the
// added halves. Returns nullptr when SDL fails; the callers keep that null in their slot and so
// try again at the next use.
SDL_Texture* Painter::MakeTexture(int width, int height, const Coverage& coverage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows may be padded, so the step down is the pitch and not width * 4. RGBA32 puts
            // alpha in the fourth byte on any byte order.
            Uint8* p = px + y * s->pitch + x * 4;
            // White everywhere, so that filtering across the edge never darkens it.
            p[0] = p[1] = p[2] = 255;
            float a = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            p[3] = static_cast<Uint8>(std::lround(a * 255.0f));
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Gives a texture to stretch over a shape that cannot be tiled, made on first use. The painter
// keeps ownership; nullptr means there is nothing to draw with.
SDL_Texture* Painter::ShapeTexture(SpriteShape shape, float pixelWidth, float pixelHeight) {
    if (shape == SpriteShape::Rounded) {
        // One texture per drawn size: the corners keep their shape and no seams show.
        std::pair<int, int> key{RoundUp4(std::fabs(pixelWidth)), RoundUp4(std::fabs(pixelHeight))};
        Rounded& r = rounded_[key];
        // Refreshed on every use, since EndFrame evicts by this frame number.
        r.lastUsed = frame_;
        if (!r.texture) {
            float w = static_cast<float>(key.first), h = static_cast<float>(key.second);
            r.texture = MakeTexture(key.first, key.second,
                                    [w, h](float x, float y) { return RoundedCoverage(x, y, w, h); });
        }
        return r.texture;
    }
    if (shape != SpriteShape::Circle && shape != SpriteShape::Triangle) return nullptr;
    float pixelSize = std::max(std::fabs(pixelWidth), std::fabs(pixelHeight));
    // Picks the smallest power-of-two size that covers the longer side: 50 pixels takes level 2,
    // which is 64. Beyond the last level the largest texture is stretched.
    int level = 0;
    while (level < kLevels - 1 && (16 << level) < pixelSize) ++level;
    auto& slot = shape == SpriteShape::Triangle ? triangleTextures_[level] : circles_[level];
    // Circles and triangles have at most kLevels textures each, so they stay until the painter is
    // destroyed.
    if (!slot) {
        float size = static_cast<float>(16 << level);
        if (shape == SpriteShape::Triangle)
            slot = MakeTexture(16 << level, 16 << level,
                               [size](float x, float y) { return TriangleCoverage(x, y, size); });
        else
            slot = MakeTexture(16 << level, 16 << level,
                               [size](float x, float y) { return CircleCoverage(x, y, size); });
    }
    return slot;
}

// One fixed size serves every light, since a smooth falloff bears stretching.
SDL_Texture* Painter::LightTexture() {
    if (!light_) light_ = MakeTexture(256, 256, [](float x, float y) { return LightCoverage(x, y, 256); });
    return light_;
}

// The clip in force: the painter's own stack first, then one set on the renderer by others, then
// the whole viewport. The viewport's origin is dropped because drawing coordinates are relative to
// it.
SDL_Rect Painter::ClipRect() const {
    if (!clips_.empty()) return clips_.back();
    SDL_Rect clip{};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_RenderGetClipRect(renderer_, &clip);
        return clip;
    }
    SDL_RenderGetViewport(renderer_, &clip);
    return {0, 0, clip.w, clip.h};
}

// Logs a directly drawn rectangle when a record is wanted. Corners run clockwise from the top
// left, the order Quad uses for batched quads.
void Painter::Record(const SDL_Rect& dst, SDL_Texture* texture, UvRect uv, SDL_Color color) {
    if (!record_) return;
    float x0 = static_cast<float>(dst.x), y0 = static_cast<float>(dst.y);
    float x1 = static_cast<float>(dst.x + dst.w), y1 = static_cast<float>(dst.y + dst.h);
    record_->push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, texture, uv, color});
}

// Relies on the renderer being in blend mode between calls, which is why an opaque fill puts it
// back; otherwise the next translucent fill would overwrite what is under it.
void Painter::FillRect(const SDL_Rect& rect, SDL_Color color) {
    // An opaque fill replaces what is under it: blending it would only cost time.
    bool opaque = color.a == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(renderer_, &rect);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    triangles_ += 2;
}

void Painter::CopyRect(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer_, texture, &src, &dst);
    // The copy keeps the modulation it was queued with; batched geometry colours by vertex.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    triangles_ += 2;
}

// Folds in each field of the key in turn, so the position of a value matters as well as the value.
size_t Painter::ScaledKeyHash::operator()(const ScaledKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

// The target check also protects ScaledCopy, which ends by setting the target to none and would
// lose one already set.
bool Painter::CanScaleCopy(Uint32 format, int width, int height) const {
    // SDL's own scaled, blended copy stretches ARGB8888 into a temporary surface and blends that:
    // the same stretch, kept, gives the same pixels. Not while drawing into a texture.
    return static_cast<int64_t>(width) * height <= kMaxScaledPixels && !SDL_GetRenderTarget(renderer_) &&
           format == SDL_PIXELFORMAT_ARGB8888;
}

// Tells whether Quad would leave the stretching to SDL. Such an item is marked to be drawn whole,
// since redrawing a part of it would stretch a different piece. Rounding and size tests must
// follow Quad's, or the mark would be wrong.
bool Painter::ScaledBySdl(const Affine2& m, const LocalRect& r, SDL_Texture* texture,
                          const UvRect& uv) const {
    // As Quad places an upright textured quad on the software renderer.
    if (!software_ || !texture || m.b != 0 || m.c != 0 || !(uv.u1 > uv.u0) || !(uv.v1 > uv.v0)) return false;
    const Vec2 a = m.Apply({r.x0, r.y1}), b = m.Apply({r.x1, r.y0});
    const float x0 = std::round(a.x), x1 = std::round(b.x), y0 = std::round(a.y), y1 = std::round(b.y);
    if (!(x1 > x0) || !(y1 > y0)) return false;
    const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0) return false;
    const int sw = static_cast<int>(std::lround(uv.u1 * tw)) - static_cast<int>(std::lround(uv.u0 * tw));
    const int sh = static_cast<int>(std::lround(uv.v1 * th)) - static_cast<int>(std::lround(uv.v0 * th));
    // Equal sizes mean a plain one-to-one copy, which can be cut anywhere.
    if (sw <= 0 || sh <= 0 || (sw == w && sh == h)) return false;
    return !CanScaleCopy(format, w, h);
}

// Returns `src` of the texture stretched to width by height, made once and then reused while it
// keeps being drawn. nullptr tells Quad to draw from the original. The cache owns the result.
SDL_Texture* Painter::ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int width, int height) {
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        !CanScaleCopy(format, width, height))
        return nullptr;
    // A destroyed texture's address can be reused by a new one, which would then match the old
    // key. The stamp kept in the texture's user data tells them apart: a new texture starts at
    // zero and gets the next number, so the old copy no longer matches.
    auto stamp = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
    if (stamp == 0) {
        stamp = ++lastStamp_;
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(stamp));
    }
    Scaled& copy = scaled_[{texture, src.x, src.y, src.w, src.h, width, height}];
    copy.lastUsed = frame_;
    if (copy.texture && copy.stamp == stamp) return copy.texture;
    if (copy.texture) {
        SDL_DestroyTexture(copy.texture);
        scaledBytes_ -= copy.bytes;
        // Cleared before anything can fail, so that a failure below leaves no pointer to the
        // destroyed texture.
        copy = {nullptr, 0, 0, frame_};
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scale);
    bool ok = SDL_SetRenderTarget(renderer_, t) == 0;
    if (ok) {
        // With blending off, colour and alpha are copied as they are; blending would mix them with
        // whatever the new target holds. The source's own mode is restored whether or not the copy
        // worked.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        ok = SDL_RenderCopy(renderer_, texture, &src, nullptr) == 0;
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    // The cache entry stays without a texture, so the next call tries again.
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    // Blend and scale modes follow the source, so the copy can stand in for it.
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, scale);
    copy = {t, stamp, static_cast<size_t>(width) * height * 4, frame_};
    scaledBytes_ += copy.bytes;
    return t;
}

constexpr uint64_t kFnvBasis = 14695981039346656037ull;

// Flush does nothing while fingerprinting, so quads still waiting must be sent before the flag is
// set.
void Painter::BeginFingerprint() {
    Flush();
    fingerprinting_ = true;
    fingerprint_ = kFnvBasis;
    itemHash_ = kFnvBasis;
}

// Clips pushed since BeginFingerprint must be popped by now: they changed only the stack and never
// reached SDL, so a leftover would put the two out of step.
uint64_t Painter::EndFingerprint() {
    fingerprinting_ = false;
    return fingerprint_;
}

// Feeds two running hashes: one over all calls of the pass, and one that MarkItem restarts for
// each item. The products are meant to wrap at 64 bits.
void Painter::Mix(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint64_t h = fingerprint_, item = itemHash_;
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
        item = (item ^ p[i]) * 1099511628211ull;
    }
    fingerprint_ = h;
    itemHash_ = item;
}

// Closes the item that Quad or Shape has just hashed. Its hash also holds any clip pushes and pops
// since the item before.
void Painter::MarkItem(const SDL_Rect& bounds, bool whole) {
    if (!items_) return;
    // The clip is part of what the item shows: the same quad cut differently is another item.
    const SDL_Rect clip = ClipRect();
    Mix(clip);
    SDL_Rect shown{};
    // An item cut away entirely is not listed, having no pixels to redraw, but its hash must still
    // be restarted below.
    if (SDL_IntersectRect(&bounds, &clip, &shown)) items_->push_back({itemHash_, shown, whole});
    itemHash_ = kFnvBasis;
}

namespace {

// The whole output pixels a quad of `r` mapped by `m` can touch, with a pixel to spare for
// rounding to whole pixels and the rasteriser's edge rules.
SDL_Rect PixelBounds(const Affine2& m, const LocalRect& r) {
    // All four corners are needed: under rotation any of them can be the outermost.
    const Vec2 p[4] = {m.Apply({r.x0, r.y0}), m.Apply({r.x1, r.y0}), m.Apply({r.x1, r.y1}),
                       m.Apply({r.x0, r.y1})};
    float minX = p[0].x, maxX = minX, minY = p[0].y, maxY = minY;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // Far off screen (or not a number) is clamped: the clip cuts it anyway.
    constexpr float kFar = 1 << 24;
    // Rounds outwards and adds two: edges at 10.3 and 20.2 become 8 and 23.
    auto low = [&](float v) { return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar))) - 2; };
    auto high = [&](float v) { return static_cast<int>(std::ceil(std::clamp(v, -kFar, kFar))) + 2; };
    const int x0 = low(minX), y0 = low(minY), x1 = high(maxX), y1 = high(maxY);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Places a textured or plain quad. A pass for the fingerprint stops after hashing; otherwise the
// quad is culled, then either drawn at once as whole-pixel rectangles or added to the batch.
void Painter::Quad(const Affine2& m, const LocalRect& r, SDL_Texture* texture, UvRect uv, SDL_Color color) {
    // SDL still holds an outer clip when the current one is empty, so it would not cut this quad.
    // Leaving before the hash also keeps the quad from affecting the fingerprint.
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (fingerprinting_) {
        // Everything the quad's pixels follow from; the clip is folded in by PushClip.
        const char kind = 'q';
        Mix(kind);
        Mix(m);
        Mix(r);
        Mix(texture);
        Mix(uv);
        Mix(color);
        if (items_) MarkItem(PixelBounds(m, r), ScaledBySdl(m, r, texture, uv));
        return;
    }
    // The local y1 edge comes first because it is the top on screen; this order matches that of
    // the texture coordinates below.
    Vec2 corners[4] = {m.Apply({r.x0, r.y1}), m.Apply({r.x1, r.y1}), m.Apply({r.x1, r.y0}),
                       m.Apply({r.x0, r.y0})};
    // Exactly upright only: a sliver of rotation keeps SDL's triangle edges, as it always had.
    const bool upright = m.b == 0 && m.c == 0;
    // SDL's software renderer turns upright quads into integer rectangles, truncating
    // position and size apart; whole-pixel corners keep neighbouring quads from leaving gaps.
    if (software_ && upright)
        for (auto& c : corners) c = {std::round(c.x), std::round(c.y)};
    const SDL_Rect clip = ClipRect();
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Merely touching the clip's edge shows no pixel and counts as outside.
    if (maxX <= clip.x || minX >= clip.x + clip.w || maxY <= clip.y || minY >= clip.y + clip.h) return;

    // Upright and unmirrored on the software renderer: clipped here to what shows, so that a
    // scaled image half off screen costs its visible pixels (SDL would scale the whole of it
    // into a temporary surface first).
    float x0 = corners[0].x, x1 = corners[1].x, y0 = corners[0].y, y1 = corners[3].y;
    if (software_ && upright && x1 > x0 && y1 > y0) {
        SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0)};
        int tw = 0, th = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect shown;
        if (!SDL_IntersectRect(&dst, &clip, &shown)) return;
        // Quads waiting in the batch were asked for earlier and must end up underneath.
        Flush();
        if (!texture) {
            Record(shown, nullptr, {}, color);
            FillRect(shown, color);
            return;
        }
        // A texture drawn at another size: its scaled copy, clipped 1:1.
        if (uv.u1 > uv.u0 && uv.v1 > uv.v0) {
            int sx = static_cast<int>(std::lround(uv.u0 * tw)),
                sy = static_cast<int>(std::lround(uv.v0 * th));
            // The source in whole texels: u from 0.25 to 0.75 of a texture 64 wide starts at 16
            // and is 32 wide.
            SDL_Rect whole{sx, sy, static_cast<int>(std::lround(uv.u1 * tw)) - sx,
                           static_cast<int>(std::lround(uv.v1 * th)) - sy};
            if (whole.w > 0 && whole.h > 0 && (whole.w != dst.w || whole.h != dst.h)) {
                if (SDL_Texture* copy = ScaledCopy(texture, whole, dst.w, dst.h)) {
                    // The copy has the size of dst, so offsets carry over unchanged: with dst
                    // starting at -30 and the clip at 0, reading begins 30 pixels in.
                    SDL_Rect src{shown.x - dst.x, shown.y - dst.y, shown.w, shown.h};
                    Record(shown, copy,
                           {static_cast<float>(src.x) / dst.w, static_cast<float>(src.y) / dst.h,
                            static_cast<float>(src.x + src.w) / dst.w,
                            static_cast<float>(src.y + src.h) / dst.h},
                           color);
                    CopyRect(copy, src, shown, color);
                    return;
                }
            }
        }
        auto at = [](float a, float b, float t) { return a + (b - a) * t; };
        // Texture coordinates are cut in proportion: if 30 of 100 pixels are hidden on the left,
        // u0 moves 0.3 of the way to u1.
        UvRect part{at(uv.u0, uv.u1, static_cast<float>(shown.x - dst.x) / dst.w),
                    at(uv.v0, uv.v1, static_cast<float>(shown.y - dst.y) / dst.h),
                    at(uv.u0, uv.u1, static_cast<float>(shown.x + shown.w - dst.x) / dst.w),
                    at(uv.v0, uv.v1, static_cast<float>(shown.y + shown.h - dst.y) / dst.h)};
        // Mirrored coordinates fail this test and go to the batch, which can draw them reversed.
        if (part.u1 > part.u0 && part.v1 > part.v0) {
            int sx = static_cast<int>(std::lround(part.u0 * tw)),
                sy = static_cast<int>(std::lround(part.v0 * th));
            // A thin slice may round to no texels at all; one is kept so that it still draws.
            SDL_Rect src{sx, sy, std::max(1, static_cast<int>(std::lround(part.u1 * tw)) - sx),
                         std::max(1, static_cast<int>(std::lround(part.v1 * th)) - sy)};
            Record(shown, texture, part, color);
            CopyRect(texture, src, shown, color);
            return;
        }
    }

    // A geometry call takes a single texture, so a change of texture ends the batch.
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    const SDL_FPoint uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    if (record_) {
        PaintedQuad q{{}, texture, uv, color};
        for (int i = 0; i < 4; ++i) q.corners[i] = {corners[i].x, corners[i].y};
        record_->push_back(q);
    }
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, uvs[i]});
    // Two triangles share the diagonal from corner 0 to 2; a second quad, with base 4, adds 4, 5,
    // 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Finds or makes one cell of a shape's grid. The first request settles whether it is empty, full
// or partial, and only a partial one gets a texture. Later requests just refresh its age.
Painter::Tile& Painter::ShapeTile(SpriteShape shape, int width, int height, bool flipped, int tx, int ty) {
    Tile& tile = tiles_[TileKey(shape, width, height, flipped, tx, ty)];
    bool fresh = tile.lastUsed == 0 && tile.fill == TileFill::Empty && !tile.texture;
    tile.lastUsed = frame_ + 1;  // 0 marks a tile never classified
    if (!fresh) return tile;

    const int x0 = tx * kTile, y0 = ty * kTile;
    // The last column and row hold the remainder: a width of 100 gives tiles 64 and 36 wide.
    const int tw = std::min(kTile, width - x0), th = std::min(kTile, height - y0);
    const ShapeEdge edge(shape, static_cast<float>(width), static_cast<float>(height), flipped);
    // Wholly inside or outside by more than the half pixel of soft edge: no pixels needed.
    float half = 0.5f * std::hypot(static_cast<float>(tw), static_cast<float>(th)) + 1.0f;
    float centre = edge.Bound(x0 + tw * 0.5f, y0 + th * 0.5f);
    if (centre >= half) {
        tile.fill = TileFill::Empty;
        return tile;
    }
    if (centre <= -half) {
        tile.fill = TileFill::Full;
        return tile;
    }
    tilePixels_.resize(static_cast<size_t>(tw) * th);
    bool none = true, all = true;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            float d = edge.Distance(static_cast<float>(x0 + x) + 0.5f, static_cast<float>(y0 + y) + 0.5f);
            auto a = static_cast<uint32_t>(std::lround(mathf::Clamp01(0.5f - d) * 255.0f));
            none = none && a == 0;
            all = all && a == 255;
            // White everywhere, so that filtering across the edge never darkens it.
            tilePixels_[static_cast<size_t>(y) * tw + x] = (a << 24) | 0xFFFFFFu;
        }
    // The test by centre is cautious; tiles that turn out uniform still need no texture.
    if (none || all) {
        tile.fill = none ? TileFill::Empty : TileFill::Full;
        return tile;
    }
    tile.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    // The tile now counts as classified, so creation is not tried again until it has been evicted.
    if (!tile.texture) {
        tile.fill = TileFill::Empty;  // out of texture memory: the shape shows its inner tiles only
        return tile;
    }
    SDL_UpdateTexture(tile.texture, nullptr, tilePixels_.data(), tw * 4);
    SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
    tile.fill = TileFill::Partial;
    tile.bytes = static_cast<size_t>(tw) * th * 4;
    tileBytes_ += tile.bytes;
    return tile;
}

// Draws a shape filling `r`. Plain rectangles go to Quad, rotated or very large shapes to a
// stretched texture, and the others are assembled from the tiles that show.
void Painter::Shape(const Affine2& m, const LocalRect& r, SpriteShape shape, SDL_Color color) {
    if (shape == SpriteShape::None || shape == SpriteShape::Image) return;
    if (fingerprinting_) {
        const char kind = 's';
        Mix(kind);
        Mix(m);
        Mix(r);
        Mix(shape);
        Mix(color);
        if (items_) MarkItem(PixelBounds(m, r));
        return;
    }
    if (shape == SpriteShape::Rect) {
        Quad(m, r, nullptr, {}, color);
        return;
    }
    Vec2 p0 = m.Apply({r.x0, r.y0}), p1 = m.Apply({r.x1, r.y1});
    // Opposite corners are sorted because a mirrored matrix swaps them, and rounded so that the
    // tile grid sits on whole pixels.
    int x0 = static_cast<int>(std::lround(std::min(p0.x, p1.x)));
    int x1 = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
    int y0 = static_cast<int>(std::lround(std::min(p0.y, p1.y)));
    int y1 = static_cast<int>(std::lround(std::max(p0.y, p1.y)));
    int w = x1 - x0, h = y1 - y0;
    if (!Upright(m) || w > kMaxTiledSide || h > kMaxTiledSide) {
        // Lengths along the local axes, so turning a shape does not change the texture size it
        // asks for.
        float pw = std::hypot(m.a, m.b) * std::fabs(r.width());
        float ph = std::hypot(m.c, m.d) * std::fabs(r.height());
        if (SDL_Texture* t = ShapeTexture(shape, pw, ph)) Quad(m, r, t, {}, color);
        return;
    }
    if (w <= 0 || h <= 0) return;
    const SDL_Rect box{x0, y0, w, h}, clip = ClipRect();
    SDL_Rect shown;
    if (!SDL_IntersectRect(&box, &clip, &shown)) return;
    // Local top at the bottom of the screen: the shape is upside down.
    const bool flipped = m.d * (r.y1 - r.y0) > 0;
    Flush();
    // Visits visible tiles only. The -1 takes the last pixel shown: 128 pixels from x0 end in tile
    // 1, not tile 2.
    const int tx0 = (shown.x - x0) / kTile, tx1 = (shown.x + shown.w - 1 - x0) / kTile;
    const int ty0 = (shown.y - y0) / kTile, ty1 = (shown.y + shown.h - 1 - y0) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty) {
        // Runs of wholly covered tiles along a row are one fill.
        int runStart = -1;
        // `tx` is the first tile after the run. The end is held to the shape's width: for w = 150,
        // tiles 0 to 2 fill 150 pixels and not 192.
        auto endRun = [&](int tx) {
            if (runStart < 0) return;
            SDL_Rect run{x0 + runStart * kTile, y0 + ty * kTile, std::min(tx * kTile, w) - runStart * kTile,
                         std::min(kTile, h - ty * kTile)};
            SDL_Rect part;
            if (SDL_IntersectRect(&run, &shown, &part)) {
                Record(part, nullptr, {}, color);
                FillRect(part, color);
            }
            runStart = -1;
        };
        for (int tx = tx0; tx <= tx1; ++tx) {
            Tile& tile = ShapeTile(shape, w, h, flipped, tx, ty);
            if (tile.fill == TileFill::Full) {
                if (runStart < 0) runStart = tx;
                continue;
            }
            // A tile that is not full interrupts the run, so what has gathered is filled now.
            endRun(tx);
            if (tile.fill == TileFill::Empty) continue;
            const SDL_Rect cell{x0 + tx * kTile, y0 + ty * kTile, std::min(kTile, w - tx * kTile),
                                std::min(kTile, h - ty * kTile)};
            SDL_Rect part;
            if (!SDL_IntersectRect(&cell, &shown, &part)) continue;
            const SDL_Rect src{part.x - cell.x, part.y - cell.y, part.w, part.h};
            Record(part, tile.texture,
                   {static_cast<float>(src.x) / cell.w, static_cast<float>(src.y) / cell.h,
                    static_cast<float>(src.x + src.w) / cell.w, static_cast<float>(src.y + src.h) / cell.h},
                   color);
            CopyRect(tile.texture, src, part, color);
        }
        // Closes a run that reaches the last visible column.
        endRun(tx1 + 1);
    }
}

// Narrows the current clip: the new rectangle is intersected with the one on top, so a child
// cannot draw outside its parent. Waiting quads are flushed first because they belong under the
// old clip. Each push needs one PopClip.
void Painter::PushClip(const SDL_Rect& rect) {
    Flush();
    SDL_Rect r = rect;
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &rect, &r))
        r = {clips_.back().x, clips_.back().y, 0, 0};
    clips_.push_back(r);
    if (fingerprinting_) {
        const char kind = 'c';
        Mix(kind);
        Mix(r);
        return;
    }
    // SDL takes an empty rectangle for no clip at all; an empty clip is kept here and Quad
    // draws nothing under it.
    if (r.w > 0 && r.h > 0) SDL_RenderSetClipRect(renderer_, &clips_.back());
}

// Unlike PushClip, this replaces the enclosing clip instead of narrowing it, so drawing may reach
// outside the parent until PopClip.
void Painter::PushOwnClip(const SDL_Rect& rect) {
    Flush();
    clips_.push_back(rect);
    if (fingerprinting_) {
        const char kind = 'o';
        Mix(kind);
        Mix(rect);
        return;
    }
    RestoreClip();
}

// Gives SDL the topmost clip that is not empty, or none at all. Empty ones can be skipped because
// Quad and Shape draw nothing under them.
void Painter::RestoreClip() {
    if (fingerprinting_) return;
    Flush();
    const SDL_Rect* top = nullptr;
    for (auto it = clips_.rbegin(); it != clips_.rend() && !top; ++it)
        if (it->w > 0 && it->h > 0) top = &*it;
    SDL_RenderSetClipRect(renderer_, top);
}

// Flushes before the clip changes, so that waiting quads are still cut by the one being removed.
// With an empty stack nothing is popped.
void Painter::PopClip() {
    Flush();
    if (!clips_.empty()) clips_.pop_back();
    if (fingerprinting_) {
        const char kind = 'p';
        Mix(kind);
        return;
    }
    RestoreClip();
}

// Falls back to the whole output, where ClipRect would first consult the renderer's own clip and
// viewport.
SDL_Rect Painter::clip() const {
    if (!clips_.empty()) return clips_.back();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {0, 0, w, h};
}

// Sends the waiting quads in one call. batchTexture_ is left alone, so later quads with the same
// texture simply start a new batch.
void Painter::Flush() {
    if (indices_.empty() || fingerprinting_) return;
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    triangles_ += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
}

// Must run once per frame. The flush comes first because waiting quads may use textures that the
// eviction below destroys.
void Painter::EndFrame() {
    Flush();
    batchTexture_ = nullptr;
    ++frame_;
    bool overScaled = scaledBytes_ > kScaledBudgetBytes;
    if (overScaled || frame_ % 60 == 0) {
        // Over budget, only copies used in the frame just ended survive: their age is 1 after the
        // increment above. Otherwise a check every 60 frames drops those idle for more than
        // kKeepScaledFrames. One frame needing more than the budget keeps all it used.
        uint64_t keep = overScaled ? 1 : kKeepScaledFrames;
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            if (frame_ - it->second.lastUsed > keep) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                scaledBytes_ -= it->second.bytes;
                it = scaled_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Tiles of sizes no longer drawn go after a while, at once when over budget.
    bool over = tileBytes_ > kTileBudgetBytes || tiles_.size() > kMaxTileEntries;
    if (over || frame_ % 60 == 0) {
        uint64_t keepTiles = over ? 1 : kKeepTileFrames;
        for (auto it = tiles_.begin(); it != tiles_.end();) {
            // Tiles store frame_ + 1, so one used in this frame has age 0 here, hence >= where the
            // other caches compare with >.
            if (frame_ - it->second.lastUsed >= keepTiles) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                tileBytes_ -= it->second.bytes;
                it = tiles_.erase(it);
            } else {
                ++it;
            }
        }
    }
    uint64_t keep = rounded_.size() > kMaxRoundedTextures ? 1 : kKeepRoundedFrames;
    for (auto it = rounded_.begin(); it != rounded_.end();) {
        if (frame_ - it->second.lastUsed > keep) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = rounded_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
