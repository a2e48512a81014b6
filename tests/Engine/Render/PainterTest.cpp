// The painter on SDL's software renderer: shapes drawn upright at their pixel size (in cached
// tiles) look like the same shapes drawn from a scaled texture, quads outside the clip cost
// nothing, and the tile cache stays within its bounds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Render/Painter.h"

using engine::Affine2;
using engine::LocalRect;
using engine::Painter;
using engine::SpriteShape;

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr SDL_Color kBackground{20, 30, 40, 255};

// A software renderer on its own surface, with a painter.
class Canvas {
public:
    Canvas() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        painter_ = std::make_unique<Painter>(renderer_);
    }
    ~Canvas() {
        painter_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Painter& painter() { return *painter_; }
    SDL_Renderer* renderer() { return renderer_; }
    void Clear() {
        SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, 255);
        SDL_RenderClear(renderer_);
    }
    // Ends the frame and returns its pixels, 0xAARRGGBB.
    std::vector<uint32_t> Pixels() {
        painter_->EndFrame();
        SDL_RenderFlush(renderer_);
        std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out[static_cast<size_t>(y) * kWidth + x] =
                    static_cast<const uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
        return out;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
};

int ChannelDiff(uint32_t a, uint32_t b) {
    int m = 0;
    for (int shift : {0, 8, 16})
        m = std::max(m,
                     std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return m;
}

struct ShapeCase {
    const char* name;
    SpriteShape shape;
    float width, height;
    float cx, cy;  // centre in pixels; some lie near or past an edge of the canvas
};

class UprightShape : public ::testing::TestWithParam<ShapeCase> {};

// Pixels with y down, local y up, as the render module maps the world.
Affine2 Place(const ShapeCase& c) {
    return {1, 0, 0, -1, c.cx, c.cy};
}

TEST_P(UprightShape, LooksLikeTheSameShapeFromAScaledTexture) {
    const ShapeCase& c = GetParam();
    const LocalRect local{-c.width * 0.5f, -c.height * 0.5f, c.width * 0.5f, c.height * 0.5f};
    const SDL_Color color{240, 200, 60, 255};
    Canvas tiled, scaled;
    tiled.Clear();
    tiled.painter().Shape(Place(c), local, c.shape, color);
    std::vector<uint32_t> a = tiled.Pixels();
    scaled.Clear();
    Painter& p = scaled.painter();
    p.Quad(Place(c), local, p.ShapeTexture(c.shape, c.width, c.height), {}, color);
    std::vector<uint32_t> b = scaled.Pixels();

    // Only the soft edge may differ, and only a little: a misplaced tile, a seam or a shape
    // drawn the wrong way up differs by the whole colour over many pixels.
    long far = 0;
    double total = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int d = ChannelDiff(a[i], b[i]);
        total += d;
        if (d > 128) ++far;
    }
    EXPECT_LE(far, 4) << "pixels far apart";
    EXPECT_LT(total / static_cast<double>(a.size()), 0.5) << "mean difference";
    // The middle is the shape's colour, a corner of its box is not.
    auto at = [&](const std::vector<uint32_t>& px, float x, float y) {
        return px[static_cast<size_t>(std::lround(y)) * kWidth + static_cast<size_t>(std::lround(x))];
    };
    float midY = c.shape == SpriteShape::Triangle ? c.cy + c.height * 0.2f : c.cy;
    if (c.cx >= 0 && c.cx < kWidth && midY >= 0 && midY < kHeight) {
        EXPECT_EQ(at(a, c.cx, midY) & 0xFFFFFFu, 0xF0C83Cu);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, UprightShape,
    ::testing::Values(ShapeCase{"circle", SpriteShape::Circle, 180, 180, 200, 150},
                      ShapeCase{"ellipse_past_the_left_edge", SpriteShape::Circle, 300, 140, 60, 150},
                      ShapeCase{"large_circle_past_two_edges", SpriteShape::Circle, 520, 520, 330, 320},
                      ShapeCase{"rounded", SpriteShape::Rounded, 250, 120, 200, 150},
                      ShapeCase{"triangle", SpriteShape::Triangle, 200, 160, 200, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// A flipped sprite comes with a mirrored map: its triangle points down, the exact mirror image.
TEST(Painter, AnUpsideDownTriangleIsTheUprightOneMirrored) {
    const LocalRect local{-100, -80, 100, 80};
    const SDL_Color color{240, 200, 60, 255};
    Canvas canvas;
    canvas.Clear();
    canvas.painter().Shape({1, 0, 0, -1, 200, 150}, local, SpriteShape::Triangle, color);
    std::vector<uint32_t> up = canvas.Pixels();
    canvas.Clear();
    canvas.painter().Shape({1, 0, 0, 1, 200, 150}, local, SpriteShape::Triangle, color);
    std::vector<uint32_t> down = canvas.Pixels();
    EXPECT_EQ(up[75 * kWidth + 200] & 0xFFFFFFu, 0xF0C83Cu) << "apex at the top";
    EXPECT_EQ(down[75 * kWidth + 200] & 0xFFFFFFu, 0xF0C83Cu) << "base at the top";
    EXPECT_NE(down[75 * kWidth + 110] & 0xFFFFFFu, up[75 * kWidth + 110] & 0xFFFFFFu);
    // The box spans rows 70 to 229: row r mirrors row 299 - r.
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            worst = std::max(worst, ChannelDiff(down[static_cast<size_t>(y) * kWidth + x],
                                                up[static_cast<size_t>(kHeight - 1 - y) * kWidth + x]));
    EXPECT_LE(worst, 1);
}

TEST(Painter, QuadsAndShapesOutsideTheClipDrawNothing) {
    Canvas canvas;
    canvas.Clear();
    std::vector<uint32_t> before = canvas.Pixels();
    Painter& p = canvas.painter();
    std::vector<engine::PaintedQuad> drawn;
    p.RecordInto(&drawn);
    p.ResetStats();
    const LocalRect unit{-20, -20, 20, 20};
    for (Affine2 m : {Affine2{1, 0, 0, -1, -30, 100}, Affine2{1, 0, 0, -1, 200, kHeight + 25.0f},
                      Affine2{0.7f, 0.7f, -0.7f, 0.7f, kWidth + 40.0f, 100}}) {
        p.Quad(m, unit, nullptr, {}, {255, 0, 0, 255});
        p.Shape(m, unit, SpriteShape::Circle, {255, 0, 0, 255});
        p.Shape(m, unit, SpriteShape::Rounded, {255, 0, 0, 128});
    }
    EXPECT_EQ(canvas.Pixels(), before);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(p.trianglesDrawn(), 0);
}

TEST(Painter, AQuadHalfOffScreenIsClippedToWhatShows) {
    Canvas canvas;
    canvas.Clear();
    Painter& p = canvas.painter();
    std::vector<engine::PaintedQuad> drawn;
    p.RecordInto(&drawn);
    p.Quad({1, 0, 0, -1, 0, 100}, {-50, -10, 50, 10}, nullptr, {}, {255, 255, 255, 255});
    std::vector<uint32_t> px = canvas.Pixels();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].corners[0].x, 0);
    EXPECT_EQ(drawn[0].corners[1].x, 50);
    EXPECT_EQ(px[100 * kWidth + 0] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(px[100 * kWidth + 49] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_NE(px[100 * kWidth + 50] & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(Painter, ShapeTilesStayWithinTheirBoundsAndGoWhenNoLongerDrawn) {
    Canvas canvas;
    Painter& p = canvas.painter();
    // A circle whose drawn size changes every frame (a zoom, a spin): each size its own tiles.
    for (int frame = 0; frame < 300; ++frame) {
        float d = 200.0f + static_cast<float>(frame) * 3.0f;
        p.Shape({1, 0, 0, -1, 200, 150}, {-d * 0.5f, -d * 0.5f, d * 0.5f, d * 0.5f}, SpriteShape::Circle,
                {255, 255, 255, 255});
        p.EndFrame();
        EXPECT_LE(p.shapeTileBytes(), size_t{17} << 20) << "frame " << frame;
        EXPECT_LE(p.shapeTileCount(), 4096u + 64u) << "frame " << frame;
    }
    EXPECT_GT(p.shapeTileCount(), 0u);
    for (int frame = 0; frame < 700; ++frame) p.EndFrame();
    EXPECT_EQ(p.shapeTileCount(), 0u);
    EXPECT_EQ(p.shapeTileBytes(), 0u);
}

// A texture of w x h with a horizontal gradient of colour and alpha, so that scaling shows.
SDL_Texture* Gradient(SDL_Renderer* r, int w, int h, uint32_t tint) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = static_cast<uint32_t>(64 + 191 * x / std::max(1, w - 1));
            uint32_t v = static_cast<uint32_t>(255 * y / std::max(1, h - 1));
            px[static_cast<size_t>(y) * w + x] = (a << 24) | (tint & 0xFF00FFu) | (v << 8);
        }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A texture drawn larger than its pixels on the software renderer is scaled once and kept:
// the frame is the same as SDL scaling it on every copy, and stays so frame after frame.
TEST(Painter, AScaledTextureLooksAsSdlScalesItAndIsKept) {
    Canvas painted, bare;
    SDL_Texture* a = Gradient(painted.renderer(), 37, 23, 0xFF0080u);
    SDL_Texture* b = Gradient(bare.renderer(), 37, 23, 0xFF0080u);
    const SDL_Color color{200, 220, 255, 230};
    const SDL_Rect dst{50, 40, 161, 97};
    for (int frame = 0; frame < 3; ++frame) {
        painted.Clear();
        painted.painter().Quad({1, 0, 0, -1, 50, 40 + 97}, {0, 0, 161, 97}, a, {}, color);
        std::vector<uint32_t> mine = painted.Pixels();
        bare.Clear();
        SDL_SetTextureColorMod(b, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(b, color.a);
        SDL_RenderCopy(bare.renderer(), b, nullptr, &dst);
        std::vector<uint32_t> sdl = bare.Pixels();
        int worst = 0;
        for (size_t i = 0; i < mine.size(); ++i) worst = std::max(worst, ChannelDiff(mine[i], sdl[i]));
        EXPECT_EQ(worst, 0) << "frame " << frame;
        EXPECT_EQ(painted.painter().scaledCount(), 1u);
    }
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
}

// The copies are kept by source texture: one destroyed and another made (often at the same
// address) must show the new one's pixels.
TEST(Painter, AScaledCopyNeverOutlivesItsSourceTexture) {
    Canvas canvas;
    Painter& p = canvas.painter();
    const Affine2 m{1, 0, 0, -1, 10, 110};
    const LocalRect area{0, 0, 100, 100};
    SDL_Texture* red = Gradient(canvas.renderer(), 20, 20, 0xFF0000u);
    canvas.Clear();
    p.Quad(m, area, red, {}, {255, 255, 255, 255});
    std::vector<uint32_t> first = canvas.Pixels();
    SDL_DestroyTexture(red);
    SDL_Texture* blue = Gradient(canvas.renderer(), 20, 20, 0x0000FFu);
    canvas.Clear();
    p.Quad(m, area, blue, {}, {255, 255, 255, 255});
    std::vector<uint32_t> second = canvas.Pixels();
    uint32_t px = second[60 * kWidth + 100];
    EXPECT_GT(px & 0xFFu, (px >> 16) & 0xFFu) << "blue, not the red texture's copy";
    EXPECT_NE(first[60 * kWidth + 100], px);
    SDL_DestroyTexture(blue);
    // Copies of sizes no longer drawn go.
    for (int frame = 0; frame < 200; ++frame) p.EndFrame();
    EXPECT_EQ(p.scaledCount(), 0u);
    EXPECT_EQ(p.scaledBytes(), 0u);
}

}  // namespace
