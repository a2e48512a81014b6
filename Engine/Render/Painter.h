#pragma once
// Low-level drawing on an SDL renderer: textured and flat quads placed by an affine map into
// output pixels (batched per texture), and the built-in flat shapes and the light falloff
// as generated textures. Owned by the render module; lives and dies with its renderer.

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Sprite.h"

namespace engine {

// A rectangle in some local space: left, bottom, right, top (y up).
struct LocalRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// Texture coordinates of a quad: u0/v0 at the local top-left corner, u1/v1 at the bottom right
// (v grows downwards, as in images).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

SDL_Color ToSdlColor(Color c);

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // A quad of `local` mapped to output pixels by `toPixels`; texture nullptr draws flat colour.
    void Quad(const Affine2& toPixels, const LocalRect& local, SDL_Texture* texture, UvRect uv,
              SDL_Color color);
    // A built-in shape filling `local`. Mirroring is the caller's: a flipped sprite comes with a
    // mirrored map.
    void Shape(const Affine2& toPixels, const LocalRect& local, SpriteShape shape, SDL_Color color);
    // The texture of a circle, triangle or rounded rectangle for a drawn size in pixels
    // (nullptr for a plain rectangle, which is drawn flat). Rounded rectangles have corners of
    // a fifth of their shorter side.
    SDL_Texture* ShapeTexture(SpriteShape shape, float pixelWidth, float pixelHeight);
    // Clip rectangles in output pixels: every draw until the matching PopClip is cut to the
    // intersection of the rectangles on the stack (the frame pushes the letterbox first).
    void PushClip(const SDL_Rect& rect);
    void PopClip();
    // The current clip; the whole output when the stack is empty.
    SDL_Rect clip() const;
    // Sends the pending triangles to the renderer; call before any other renderer call.
    void Flush();
    // After the frame's last Flush: forgets shape textures that have not been used for a while.
    void EndFrame();

    // The smooth radial falloff of a point light: white, alpha 1 in the centre to 0 at the rim.
    SDL_Texture* LightTexture();
    int trianglesDrawn() const { return triangles_; }
    void ResetStats() { triangles_ = 0; }

private:
    using Coverage = std::function<float(float x, float y)>;
    SDL_Texture* MakeTexture(int width, int height, const Coverage& coverage);

    SDL_Renderer* renderer_;
    bool software_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Circle and triangle at 16, 32, ... 1024 pixels, picked by drawn size so that the soft
    // edge stays about one pixel wide whatever the scaling filter.
    static constexpr int kLevels = 7;
    std::array<SDL_Texture*, kLevels> circles_{};
    std::array<SDL_Texture*, kLevels> triangleTextures_{};
    // Rounded rectangles by drawn size in pixels (rounded up to 4), most recent use.
    struct Rounded {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    std::map<std::pair<int, int>, Rounded> rounded_;
    uint64_t frame_ = 0;
    SDL_Texture* light_ = nullptr;
    std::vector<SDL_Rect> clips_;
    int triangles_ = 0;
};

}  // namespace engine
