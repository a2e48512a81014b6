#include "Painter.h"

#include <cmath>

namespace engine {

SDL_Color ToSdlColor(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

namespace {

constexpr int kMaxRoundedSide = 1024;
constexpr size_t kMaxRoundedTextures = 48;
constexpr uint64_t kKeepRoundedFrames = 600;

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
    return mathf::Clamp01(std::min({inside(a, b), inside(b, c), inside(c, a)}) + 0.5f);
}

float RoundedCoverage(float x, float y, float w, float h) {
    float r = 0.2f * std::min(w, h);
    float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
    float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
    return mathf::Clamp01(0.5f - d);
}

float LightCoverage(float x, float y, float size) {
    float r = size * 0.5f;
    float t = mathf::Clamp01(std::hypot(x - r, y - r) / r);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

int RoundUp4(float v) {
    int i = static_cast<int>(std::ceil(v / 4.0f)) * 4;
    return std::clamp(i, 8, kMaxRoundedSide);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    for (auto* t : circles_)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : triangleTextures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [size, r] : rounded_)
        if (r.texture) SDL_DestroyTexture(r.texture);
    if (light_) SDL_DestroyTexture(light_);
}

SDL_Texture* Painter::MakeTexture(int width, int height, const Coverage& coverage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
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

SDL_Texture* Painter::ShapeTexture(SpriteShape shape, float pixelWidth, float pixelHeight) {
    if (shape == SpriteShape::Rounded) {
        // One texture per drawn size: the corners keep their shape and no seams show.
        std::pair<int, int> key{RoundUp4(std::fabs(pixelWidth)), RoundUp4(std::fabs(pixelHeight))};
        Rounded& r = rounded_[key];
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
    int level = 0;
    while (level < kLevels - 1 && (16 << level) < pixelSize) ++level;
    auto& slot = shape == SpriteShape::Triangle ? triangleTextures_[level] : circles_[level];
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

SDL_Texture* Painter::LightTexture() {
    if (!light_) light_ = MakeTexture(256, 256, [](float x, float y) { return LightCoverage(x, y, 256); });
    return light_;
}

void Painter::Quad(const Affine2& m, const LocalRect& r, SDL_Texture* texture, UvRect uv, SDL_Color color) {
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    Vec2 corners[4] = {m.Apply({r.x0, r.y1}), m.Apply({r.x1, r.y1}), m.Apply({r.x1, r.y0}),
                       m.Apply({r.x0, r.y0})};
    // SDL's software renderer turns axis-aligned quads into integer rectangles, truncating
    // position and size apart; whole-pixel corners keep neighbouring quads from leaving gaps.
    if (software_ && m.b == 0 && m.c == 0)
        for (auto& c : corners) c = {std::round(c.x), std::round(c.y)};
    const SDL_FPoint uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, uvs[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Painter::Shape(const Affine2& m, const LocalRect& r, SpriteShape shape, SDL_Color color) {
    if (shape == SpriteShape::None || shape == SpriteShape::Image) return;
    if (shape == SpriteShape::Rect) {
        Quad(m, r, nullptr, {}, color);
        return;
    }
    float pw = std::hypot(m.a, m.b) * std::fabs(r.width());
    float ph = std::hypot(m.c, m.d) * std::fabs(r.height());
    if (SDL_Texture* t = ShapeTexture(shape, pw, ph)) Quad(m, r, t, {}, color);
}

void Painter::PushClip(const SDL_Rect& rect) {
    Flush();
    SDL_Rect r = rect;
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &rect, &r))
        r = {clips_.back().x, clips_.back().y, 0, 0};
    clips_.push_back(r);
    // SDL takes an empty rectangle for no clip at all; an empty clip is kept here and Quad
    // draws nothing under it.
    if (r.w > 0 && r.h > 0) SDL_RenderSetClipRect(renderer_, &clips_.back());
}

void Painter::PopClip() {
    Flush();
    if (!clips_.empty()) clips_.pop_back();
    const SDL_Rect* top = nullptr;
    for (auto it = clips_.rbegin(); it != clips_.rend() && !top; ++it)
        if (it->w > 0 && it->h > 0) top = &*it;
    SDL_RenderSetClipRect(renderer_, top);
}

SDL_Rect Painter::clip() const {
    if (!clips_.empty()) return clips_.back();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {0, 0, w, h};
}

void Painter::Flush() {
    if (indices_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    triangles_ += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
}

void Painter::EndFrame() {
    Flush();
    batchTexture_ = nullptr;
    ++frame_;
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
