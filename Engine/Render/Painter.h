#pragma once
// Low-level drawing on an SDL renderer: textured and flat quads placed by an affine map into
// output pixels (batched per texture), and the built-in flat shapes and the light falloff
// as generated textures. Owned by the render module; lives and dies with its renderer.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Draw/Sprite.h"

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

// One draw of a fingerprinted frame: the output pixels it can touch (inside its clip) and the
// hash of everything it draws there. Two frames whose lists agree item by item outside some
// rectangles look the same outside them.
struct DrawnItem {
    uint64_t hash = 0;
    SDL_Rect bounds{};
    // Drawn exactly only when not cut by a clip of its own (a texture the software renderer
    // scales on every copy): a part that meets it must hold all of it.
    bool whole = false;
    bool operator==(const DrawnItem& o) const {
        return hash == o.hash && bounds.x == o.bounds.x && bounds.y == o.bounds.y && bounds.w == o.bounds.w &&
               bounds.h == o.bounds.h;
    }
};

// A quad as handed to SDL, in output pixels, so that a frame's draw list can be replayed
// with bare SDL calls (the render benchmark's floor).
struct PaintedQuad {
    SDL_FPoint corners[4]{};         // at the texture's top-left, top-right, bottom-right, bottom-left
    SDL_Texture* texture = nullptr;  // nullptr: flat colour
    UvRect uv;
    SDL_Color color{};
};

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // A quad of `local` mapped to output pixels by `toPixels`; texture nullptr draws flat colour.
    // Quads wholly outside the clip rectangle are skipped; on the software renderer an upright
    // quad is clipped to it and drawn as one copy (a flat opaque one without blending).
    void Quad(const Affine2& toPixels, const LocalRect& local, SDL_Texture* texture, UvRect uv,
              SDL_Color color);
    // A built-in shape filling `local`. Mirroring is the caller's: a flipped sprite comes with a
    // mirrored map. Upright shapes are rasterised at the pixel size they are drawn, in cached
    // tiles: only the visible tiles are drawn, those wholly inside the shape as flat fills.
    void Shape(const Affine2& toPixels, const LocalRect& local, SpriteShape shape, SDL_Color color);
    // The texture of a circle, triangle or rounded rectangle for a drawn size in pixels
    // (nullptr for a plain rectangle, which is drawn flat), for rotated and tiled shapes.
    // Rounded rectangles have corners of a fifth of their shorter side.
    SDL_Texture* ShapeTexture(SpriteShape shape, float pixelWidth, float pixelHeight);
    // Clip rectangles in output pixels: every draw until the matching PopClip is cut to the
    // intersection of the rectangles on the stack (the frame pushes the letterbox first).
    void PushClip(const SDL_Rect& rect);
    // A clip of its own, not cut by those below it until the matching PopClip: for drawing
    // into another target, whose pixels are not the output's.
    void PushOwnClip(const SDL_Rect& rect);
    void PopClip();
    // The current clip; the whole output when the stack is empty.
    SDL_Rect clip() const;
    // Sets the renderer's clip to the top of the stack again, after a change of render target
    // reset it.
    void RestoreClip();
    // Sends the pending triangles to the renderer; call before any other renderer call.
    void Flush();
    // After the frame's last Flush: forgets shape textures that have not been used for a while.
    void EndFrame();

    // The smooth radial falloff of a point light: white, alpha 1 in the centre to 0 at the rim.
    SDL_Texture* LightTexture();
    int trianglesDrawn() const { return triangles_; }
    // Fingerprinting instead of drawing: between BeginFingerprint and EndFingerprint, quads,
    // shapes and clips touch no pixel and only fold what they would draw into a 64-bit hash,
    // so that a frame that would look the same as the last one shown can be told apart
    // without drawing it. Cheap and allocation-free; callers fold in what they draw
    // themselves (the background, the light layer) with Mix.
    void BeginFingerprint();
    uint64_t EndFingerprint();
    bool fingerprinting() const { return fingerprinting_; }
    void Mix(const void* bytes, size_t size);
    template <class T>
    void Mix(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Mix(&value, sizeof value);
    }
    // While fingerprinting, every quad and shape is also appended to `list` as an item with
    // its bounds; callers close their own draws (the background, the light layer) with
    // MarkItem. nullptr stops.
    void CollectItemsInto(std::vector<DrawnItem>* list) { items_ = list; }
    // Closes an item: what was mixed since the last one, drawn within `bounds` (cut to the clip).
    void MarkItem(const SDL_Rect& bounds, bool whole = false);
    // Appends every later quad to `list` (nullptr stops).
    void RecordInto(std::vector<PaintedQuad>* list) { record_ = list; }
    std::vector<PaintedQuad>* recording() const { return record_; }
    void ResetStats() { triangles_ = 0; }

    // Shape tiles held now, and the bytes of their textures.
    size_t shapeTileCount() const { return tiles_.size(); }
    size_t shapeTileBytes() const { return tileBytes_; }
    // Textures kept scaled to the size they are drawn at (software renderer), and their bytes.
    size_t scaledCount() const { return scaled_.size(); }
    size_t scaledBytes() const { return scaledBytes_; }

private:
    using Coverage = std::function<float(float x, float y)>;
    SDL_Texture* MakeTexture(int width, int height, const Coverage& coverage);

    // One tile of a shape rasterised at its drawn size: nothing, all covered, or a texture.
    enum class TileFill : uint8_t { Empty, Full, Partial };
    struct Tile {
        TileFill fill = TileFill::Empty;
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    Tile& ShapeTile(SpriteShape shape, int width, int height, bool flipped, int tx, int ty);
    // The clip rectangle in output pixels (the whole target when clipping is off).
    SDL_Rect ClipRect() const;
    void FillRect(const SDL_Rect& rect, SDL_Color color);
    void CopyRect(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color);
    void Record(const SDL_Rect& dst, SDL_Texture* texture, UvRect uv, SDL_Color color);
    // `src` of `texture` scaled to width x height, kept while drawn; nullptr where it cannot be
    // made the way SDL would scale it.
    SDL_Texture* ScaledCopy(SDL_Texture* texture, const SDL_Rect& src, int width, int height);
    // Whether ScaledCopy can keep a texture of this pixel format drawn at width x height.
    bool CanScaleCopy(Uint32 format, int width, int height) const;
    // Whether a quad would be drawn through SDL's own scaled copy, whose pixels along a clip
    // edge depend on where the clip cuts it.
    bool ScaledBySdl(const Affine2& m, const LocalRect& r, SDL_Texture* texture, const UvRect& uv) const;

    struct ScaledKey {
        SDL_Texture* texture;
        int x, y, w, h, width, height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        uintptr_t stamp = 0;  // of the source texture it was made from
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };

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
    std::unordered_map<uint64_t, Tile> tiles_;
    size_t tileBytes_ = 0;
    std::vector<uint32_t> tilePixels_;  // scratch for rasterising one tile
    // Source textures are stamped (SDL texture user data) when first scaled, so that a new
    // texture at a freed one's address never finds the old one's copies.
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
    size_t scaledBytes_ = 0;
    uintptr_t lastStamp_ = 0;
    SDL_Texture* light_ = nullptr;
    std::vector<SDL_Rect> clips_;
    int triangles_ = 0;
    std::vector<PaintedQuad>* record_ = nullptr;
    bool fingerprinting_ = false;
    uint64_t fingerprint_ = 0;
    std::vector<DrawnItem>* items_ = nullptr;
    uint64_t itemHash_ = 0;  // what was mixed since the last item closed
};

}  // namespace engine
