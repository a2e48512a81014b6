#include "RenderModule.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "DamageRegion.h"
#include "Engine/Draw/Screen.h"
#include "Engine/Render/RenderSurface.h"
#include "Engine/UI/UI.h"
#include "Engine/UI/UILayout.h"
#include "ImageCache.h"
#include "Painter.h"
#include "Renderers.h"
#include "TextCache.h"

namespace engine {

namespace {

Affine2 Translate(Vec2 t) {
    return {1, 0, 0, 1, t.x, t.y};
}
Affine2 Scale(float x, float y) {
    return {x, 0, 0, y, 0, 0};
}
// Output length of one local x unit, whatever the rotation in the map; LengthY does the same for
// y. DrawText and Sprite use them to choose texture sizes.
float LengthX(const Affine2& m) {
    return std::hypot(m.a, m.b);
}
float LengthY(const Affine2& m) {
    return std::hypot(m.c, m.d);
}

// World to logical screen pixels for a camera (the same mapping as Camera::WorldToScreenPoint).
Affine2 CameraMatrix(const Camera& cam) {
    // orthographicSize is half the visible height in world units, so a size of 5 fits 10 units
    // into the logical height. The lower bound keeps the scale finite when the size is zero or
    // negative.
    float k = Screen::kLogicalHeight / (2.0f * std::max(cam.orthographicSize, 1e-4f));
    Vec2 c = cam.transform().position().xy();
    // Read from right to left: the camera's position moves to the origin, units become logical
    // pixels, and the origin moves to the middle of the screen. The camera's rotation plays no
    // part.
    return Translate({Screen::kLogicalWidth * 0.5f, Screen::kLogicalHeight * 0.5f}) * Scale(k, k) *
           Translate(-c);
}

// Compares the bounding box of the mapped corners with the view. A rotated rectangle may therefore
// pass although none of it shows, which costs only a wasted quad. Touching edges count as overlap.
bool Overlaps(const Affine2& m, const LocalRect& r, const SDL_Rect& view) {
    Vec2 p[4] = {m.Apply({r.x0, r.y0}), m.Apply({r.x1, r.y0}), m.Apply({r.x1, r.y1}), m.Apply({r.x0, r.y1})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return maxX >= view.x && minX <= view.x + view.w && maxY >= view.y && minY <= view.y + view.h;
}

// One drawable with its sorting keys, gathered anew each frame. The list it is in tells its type:
// DrawFrame casts entries of sprites to SpriteRenderer and those of texts to TextMesh without a
// check, so a component must never be put in the other list. The component pointer is borrowed.
struct WorldItem {
    int order;
    float z;
    int index;  // hierarchy order
    Component* component;
};

void SortItems(std::vector<WorldItem>& items) {
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first
        // std::sort may reorder equal items, so the hierarchy index settles ties between objects;
        // without it, overlapping sprites of equal order and depth could swap places from frame to
        // frame.
        return a.index < b.index;
    });
}

int PixelSize(float v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

Color FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    // Rows are packed without padding, four bytes per pixel: in an image 10 wide, x 3 and y 2
    // start at byte 92. The cast keeps the product out of int range limits.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Everything tied to one SDL renderer; rebuilt with it when the headless surface changes size.
struct RenderContext {
    RenderContext(SDL_Renderer* r, Runtime& rt, std::set<std::string>& reported)
        : painter(r), images(r, rt.data(), rt.log(), reported), texts(r, rt.data(), rt.log(), reported) {}
    ~RenderContext() {
        if (lightMap) SDL_DestroyTexture(lightMap);
        if (frame) SDL_DestroyTexture(frame);
    }
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
    Painter painter;
    ImageCache images;
    TextCache texts;
    SDL_Texture* lightMap = nullptr;
    int lightW = 0, lightH = 0;
    // Windowed on a surface that does not keep its frame (presenting swaps buffers): the frame
    // is drawn here, kept, and copied to the output to be shown.
    SDL_Texture* frame = nullptr;
    int frameW = 0, frameH = 0;
};

struct RenderModule::Impl {
    explicit Impl(std::unique_ptr<RenderSurface> s) : surface(std::move(s)), headless(!surface) {}
    ~Impl() { context.reset(); }  // textures before their renderer

    std::unique_ptr<RenderSurface> surface;
    bool headless;
    std::set<std::string> reported;  // problems already logged, across context rebuilds
    std::unique_ptr<RenderContext> context;
    bool warnedNoCamera = false;
    std::vector<PaintedQuad>* record = nullptr;

    // Frame state.
    int outputW = 0, outputH = 0;
    SDL_Rect viewport{};
    Affine2 toPixels;  // logical screen to output pixels
    std::vector<WorldItem> sprites, texts;
    std::vector<Light2D*> lights;
    std::vector<Canvas*> canvases;
    // Set by a disabled light as well, while lights holds only the enabled ones. It can thus be
    // true with an empty list, and the world then turns black.
    bool anyLight = false;

    // Windowed: the draw list of this frame and that of the frame the output holds, and what
    // differs between them. The shown list stands only while the output holds exactly that
    // frame; a screenshot drawn over it, a frame drawn without a list or a new output size
    // (and, through ShouldShow, an exposed window) make the next frame shown a whole one.
    std::vector<DrawnItem> items, shownItems;
    bool shownValid = false;
    int shownW = 0, shownH = 0;
    DamageRegion damage;
};

RenderModule::RenderModule(Runtime& runtime, std::unique_ptr<RenderSurface> surface)
    : runtime_(runtime), impl_(std::make_unique<Impl>(std::move(surface))) {
    if (!impl_->surface) return;
    impl_->context = std::make_unique<RenderContext>(impl_->surface->renderer(), runtime_, impl_->reported);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->surface->renderer(), &info) == 0)
        runtime_.log().Info(std::string("render: ") + SDL_GetCurrentVideoDriver() + " window, " + info.name +
                            " renderer" + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : ""));
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
RenderModule::~RenderModule() = default;

void RenderModule::OnSceneActivated(const std::string&) {
    // Lets a new scene without a camera give its own warning.
    impl_->warnedNoCamera = false;
}

void RenderModule::Render() {
    if (impl_->headless) {
        if (drawEveryHeadlessFrame) DrawFrame();
        return;
    }
    if (!Gather()) return;
    Impl& im = *impl_;
    if (!skipUnchangedFrames) {
        im.shownValid = false;
        Paint(false);
        EndPaint();
        im.surface->Present();
        ++framesShown_;
        return;
    }
    Painter& painter = im.context->painter;
    im.items.clear();
    painter.CollectItemsInto(&im.items);
    const uint64_t fingerprint = Paint(true);
    painter.CollectItemsInto(nullptr);
    bool whole = false;
    if (!ShouldShow(fingerprint, whole)) {
        ++framesSkipped_;
        im.surface->SkipPresent();
        return;
    }
    DrawAndShow(whole);
    ++framesShown_;
}

void RenderModule::DrawAndShow(bool whole) {
    Impl& im = *impl_;
    RenderContext& ctx = *im.context;
    SDL_Renderer* r = im.surface->renderer();
    const int ow = im.outputW, oh = im.outputH;
    const SDL_Rect output{0, 0, ow, oh};

    // Where the output does not keep the frame, it is kept in a texture of the output's size.
    SDL_Texture* target = nullptr;
    const bool keeps = im.surface->KeepsFrame();
    if (!keeps) {
        if (!ctx.frame || ctx.frameW != ow || ctx.frameH != oh) {
            if (ctx.frame) SDL_DestroyTexture(ctx.frame);
            ctx.frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          std::max(ow, 1), std::max(oh, 1));
            ctx.frameW = ow;
            ctx.frameH = oh;
            im.shownValid = false;
            if (ctx.frame) {
                SDL_SetTextureBlendMode(ctx.frame, SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(ctx.frame, SDL_ScaleModeNearest);
            }
        }
        target = ctx.frame;
    }
    const bool kept = keeps || target;
    if (!kept || !im.shownValid || im.shownW != ow || im.shownH != oh) whole = true;

    im.damage.Clear();
    if (!whole) {
        im.damage.AddChanges(im.shownItems, im.items);
        im.damage.ClipTo(output);
        im.damage.KeepWhole(im.items);
        // Most of the output changed: one pass over all of it is cheaper.
        if (im.damage.area() * 2 > static_cast<int64_t>(ow) * oh) whole = true;
    }
    if (target && SDL_SetRenderTarget(r, target) != 0) {
        target = nullptr;
        whole = true;
    }
    if (whole) {
        Paint(false);
    } else if (!im.damage.empty()) {
        // The counts describe the whole frame, as the fingerprint pass found them; the label
        // overflow check is left to frames drawn whole.
        std::vector<std::string> overflowing = std::move(stats_.overflowingTexts);
        stats_ = scratchStats_;
        stats_.overflowingTexts = std::move(overflowing);
        for (int i = 0; i < im.damage.count(); ++i) Paint(false, &im.damage.rects()[i]);
    }
    EndPaint();
    if (target) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, target, nullptr, nullptr);
        im.surface->Present();
    } else if (whole || im.damage.empty()) {
        im.surface->Present();
    } else {
        im.surface->PresentRegion(im.damage.rects(), im.damage.count());
    }
    if (!whole) {
        ++framesInPart_;
        pixelsInPart_ += static_cast<uint64_t>(im.damage.area());
    }
    std::swap(im.shownItems, im.items);
    im.shownValid = keeps || target;
    im.shownW = ow;
    im.shownH = oh;
}

FrameImage RenderModule::Shown() {
    Impl& im = *impl_;
    FrameImage out;
    if (im.headless || !im.surface || !im.context) return out;
    SDL_Renderer* r = im.surface->renderer();
    SDL_Texture* frame = im.surface->KeepsFrame() ? nullptr : im.context->frame;
    if (frame && SDL_SetRenderTarget(r, frame) != 0) return out;
    SDL_Surface* s = im.surface->ReadPixels();
    if (frame) SDL_SetRenderTarget(r, nullptr);
    if (!s) return out;
    out = CopyRgbaSurface(*s);
    SDL_FreeSurface(s);
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

bool RenderModule::ShouldShow(uint64_t fingerprint, bool& whole) {
    // Each of these is asked every frame: they forget what they report.
    const bool exposed = impl_->surface->TakeExposed();
    const bool input = inputActive && inputActive();
    const bool requested = std::exchange(drawRequested_, false);
    const double now = runtime_.time().realtimeSinceStartup;
    const bool show = !shownOnce_ || exposed || input || requested || fingerprint != lastShown_ ||
                      now - lastShownAt_ >= idlePresentInterval;
    whole = !shownOnce_ || exposed || requested;
    if (show) {
        shownOnce_ = true;
        lastShown_ = fingerprint;
        lastShownAt_ = now;
    }
    return show;
}

// --- one frame -----------------------------------------------------------------------------

namespace {

class FrameDrawer {
public:
    // `checkFit`: labels drawn past their rectangle are listed (only in frames drawn whole).
    FrameDrawer(RenderContext& ctx, const SDL_Rect& view, const Affine2& toPixels, RenderModule::Stats& stats,
                Button* focus, bool checkFit)
        : ctx_(ctx),
          p_(ctx.painter),
          view_(view),
          pix_(toPixels),
          stats_(stats),
          focus_(focus ? focus->gameObject() : nullptr),
          checkFit_(checkFit) {}

    void Sprite(SpriteRenderer& sr, const Affine2& cam) {
        Vec2 size = sr.size;
        if (!(size.x > 0) || !(size.y > 0) || sr.sprite.empty()) return;
        Affine2 m = pix_ * cam * sr.transform().WorldMatrix() *
                    Scale(sr.flipX ? -1.0f : 1.0f, sr.flipY ? -1.0f : 1.0f);
        const Vec2 o = sr.offset;
        LocalRect local{o.x - size.x * 0.5f, o.y - size.y * 0.5f, o.x + size.x * 0.5f, o.y + size.y * 0.5f};
        if (!Overlaps(m, local, view_)) return;
        SDL_Color color = ToSdlColor(sr.color);
        if (color.a == 0) return;
        SDL_Texture* texture = nullptr;
        UvRect uv;
        Vec2 tile{1, 1};
        bool tiled = sr.drawMode == SpriteDrawMode::Tiled;
        if (sr.sprite.shape == SpriteShape::Image) {
            ImageCache::Region region;
            if (!ctx_.images.Find(sr.sprite, region)) return;
            texture = region.texture;
            uv = {region.u0, region.v0, region.u1, region.v1};
            float ppu = sr.sprite.pixelsPerUnit > 0 ? sr.sprite.pixelsPerUnit : 100;
            tile = {region.width / ppu, region.height / ppu};
        } else if (!tiled) {
            ++stats_.sprites;
            p_.Shape(m, local, sr.sprite.shape, color);
            return;
        } else {
            texture = p_.ShapeTexture(sr.sprite.shape, LengthX(m) * tile.x, LengthY(m) * tile.y);
        }
        ++stats_.sprites;
        // A flat rectangle tiles into itself.
        if (tiled && texture)
            Tiled(m, local, tile, texture, uv, color);
        else
            p_.Quad(m, local, texture, uv, color);
    }

    // Tiles from the bottom-left corner at their natural size; the last row and column are cut,
    // showing the tile's bottom-left part.
    void Tiled(const Affine2& m, const LocalRect& area, Vec2 tile, SDL_Texture* texture, UvRect uv,
               SDL_Color color) {
        if (!(tile.x > 0) || !(tile.y > 0)) return;
        // A pathological tile count would stall the frame; past the cap tiles grow instead.
        constexpr float kMaxTiles = 4096;
        float count = std::ceil(area.width() / tile.x) * std::ceil(area.height() / tile.y);
        // The square root spreads the growth over both axes and keeps the tile's proportions:
        // 128x128 tiles are 4 times the cap, so the tile doubles in width and height and 64x64
        // remain.
        if (count > kMaxTiles) tile = tile * std::sqrt(count / kMaxTiles);
        // The small tolerance stops rounding in the repeated addition from adding a hair-thin
        // extra row; the inner loop does the same for columns.
        for (float y = area.y0; y < area.y1 - 1e-5f; y += tile.y) {
            float y1 = std::min(y + tile.y, area.y1);
            float fy = (y1 - y) / tile.y;
            for (float x = area.x0; x < area.x1 - 1e-5f; x += tile.x) {
                float x1 = std::min(x + tile.x, area.x1);
                float fx = (x1 - x) / tile.x;
                LocalRect r{x, y, x1, y1};
                if (!Overlaps(m, r, view_)) continue;
                // A cut tile keeps its scale and shows less of the image. In an area 2.5 tiles
                // high the last row has fy 0.5 and takes v from the middle down to v1, the lower
                // half, because v grows downwards.
                p_.Quad(m, r, texture,
                        {uv.u0, uv.v1 - (uv.v1 - uv.v0) * fy, uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1}, color);
            }
        }
    }

    void WorldText(TextMesh& t, const Affine2& cam) {
        if (t.text.empty() || !(t.fontSize > 0)) return;
        SDL_Color color = ToSdlColor(t.color);
        if (color.a == 0) return;
        Affine2 m = pix_ * cam * t.transform().WorldMatrix();
        float em = t.fontSize * TextMesh::kFontScale;
        if (DrawText(m, t.text, em, t.bold, t.alignment, 0, color, nullptr)) ++stats_.texts;
    }

    // Text of em size `em` local units; inside `box` (aligned horizontally, centred vertically)
    // or, without a box, placed by alignment about the local origin. False when nothing shows.
    bool DrawText(const Affine2& m, const std::string& text, float em, bool bold, TextAlign align,
                  float wrapLocal, SDL_Color color, const LocalRect* box, LocalRect* drawn = nullptr) {
        float pxPerUnit = LengthY(m);
        int px = PixelSize(em * pxPerUnit);
        if (px < 2) return false;
        px = std::min(px, TextCache::kMaxPixelSize);  // larger texts are scaled up
        int wrap = wrapLocal > 0 ? std::max(1, PixelSize(wrapLocal * LengthX(m))) : 0;
        const TextCache::Texture* tex = ctx_.texts.Get(text, px, bold, align, wrap);
        if (!tex) return false;
        // Labels fit their rectangle in every language. A rectangle less than two lines tall
        // (a button's label) never wraps: its text is drawn smaller until it fits. A taller one
        // wraps, and is drawn smaller when the wrapped text is still too tall.
        if (box && box->width() > 0 && box->height() > 0) {
            const TextCache::Texture* unwrapped = ctx_.texts.Get(text, px, bold, align, 0);
            if (!unwrapped) return false;
            const bool oneLine = static_cast<float>(unwrapped->height) * em / px * 2 > box->height();
            if (oneLine) {
                wrap = 0;
                tex = unwrapped;
            }
            // Glyphs do not scale exactly with the pixel size; a few rounds settle it.
            for (int round = 0; round < 4 && tex; ++round) {
                float k = em / px;
                float fit = std::min(box->height() / (tex->height * k),
                                     oneLine ? box->width() / (tex->width * k) : 1.0f);
                if (fit >= 1) break;
                em *= fit * (round ? 0.97f : 1.0f);
                int smaller = std::min(PixelSize(em * pxPerUnit), TextCache::kMaxPixelSize);
                if (smaller < 2) return false;
                if (smaller == px) smaller = px - 1;
                px = smaller;
                em = std::min(em, static_cast<float>(px) / pxPerUnit);
                tex = ctx_.texts.Get(text, px, bold, align, wrap);
            }
            if (!tex) return false;
        }
        float k = em / px;  // local units per texture pixel
        float w = tex->width * k, h = tex->height * k;
        LocalRect r;
        if (box) {
            float x0 = align == TextAlign::Left    ? box->x0
                       : align == TextAlign::Right ? box->x1 - w
                                                   : (box->x0 + box->x1 - w) * 0.5f;
            float y0 = (box->y0 + box->y1 - h) * 0.5f;
            r = {x0, y0, x0 + w, y0 + h};
        } else {
            float x0 = align == TextAlign::Left ? 0 : align == TextAlign::Right ? -w : -w * 0.5f;
            r = {x0, -h * 0.5f, x0 + w, h * 0.5f};
        }
        if (drawn) *drawn = r;
        if (!Overlaps(m, r, p_.clip())) return false;
        // A text texture freed and another made at its address must not pass for the same.
        if (p_.fingerprinting()) p_.Mix(text.data(), text.size());
        p_.Quad(m, r, tex->texture, {}, color);
        return true;
    }

    void Lights(const std::vector<Light2D*>& lights, const Affine2& cam) {
        Color ambient{0, 0, 0, 1};
        for (auto* l : lights)
            if (l->lightType == LightType::Global) {
                float i = std::max(l->intensity, 0.0f);
                ambient.r += l->color.r * i;
                ambient.g += l->color.g * i;
                ambient.b += l->color.b * i;
            }
        if (p_.fingerprinting()) {
            // The light layer is drawn apart from the painter: what it is drawn from. It
            // darkens the whole view.
            const char kind = 'l';
            p_.Mix(kind);
            p_.Mix(ambient);
            p_.Mix(cam);
            for (auto* l : lights) {
                p_.Mix(l->lightType);
                p_.Mix(l->transform().position());
                p_.Mix(l->radius);
                p_.Mix(l->intensity);
                p_.Mix(l->color);
            }
            p_.MarkItem(view_);
            return;
        }
        if (!ctx_.lightMap || ctx_.lightW != view_.w || ctx_.lightH != view_.h) {
            if (ctx_.lightMap) SDL_DestroyTexture(ctx_.lightMap);
            ctx_.lightMap =
                SDL_CreateTexture(p_.renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                  std::max(view_.w, 1), std::max(view_.h, 1));
            ctx_.lightW = view_.w;
            ctx_.lightH = view_.h;
            if (!ctx_.lightMap) return;
        }
        SDL_Renderer* r = p_.renderer();
        p_.Flush();
        // The frame may itself be drawn into a texture: back to it afterwards.
        SDL_Texture* frameTarget = SDL_GetRenderTarget(r);
        if (SDL_SetRenderTarget(r, ctx_.lightMap) != 0) return;
        std::vector<PaintedQuad>* recording = p_.recording();
        p_.RecordInto(nullptr);
        SDL_Color a = ToSdlColor(ambient);
        SDL_SetRenderDrawColor(r, a.r, a.g, a.b, 255);
        SDL_RenderClear(r);
        SDL_Texture* glow = p_.LightTexture();
        if (glow) {
            SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
            Affine2 m = Translate({static_cast<float>(-view_.x), static_cast<float>(-view_.y)}) * pix_ * cam;
            SDL_Rect all{0, 0, view_.w, view_.h};
            // The light map is drawn whole, in its own pixels, whatever part of the frame is drawn.
            p_.PushOwnClip(all);
            for (auto* l : lights) {
                if (l->lightType != LightType::Point || !(l->radius > 0) || !(l->intensity > 0)) continue;
                Vec2 c = l->transform().position().xy();
                LocalRect disc{c.x - l->radius, c.y - l->radius, c.x + l->radius, c.y + l->radius};
                if (!Overlaps(m, disc, all)) continue;
                // Intensities above 1 add up in several passes of at most 1 each.
                int passes = static_cast<int>(std::ceil(std::min(l->intensity, 8.0f)));
                float each = std::min(l->intensity, 8.0f) / passes;
                SDL_Color lc = ToSdlColor({l->color.r, l->color.g, l->color.b, each});
                for (int i = 0; i < passes; ++i) p_.Quad(m, disc, glow, {}, lc);
            }
            p_.PopClip();
        }
        SDL_SetRenderTarget(r, frameTarget);
        // Changing targets reset the clip, which keeps a frame drawn in part inside its part.
        p_.RestoreClip();
        p_.RecordInto(recording);
        // Multiplying the world by the light map: black where no light reaches.
        SDL_SetTextureBlendMode(ctx_.lightMap, SDL_BLENDMODE_MOD);
        SDL_RenderCopy(r, ctx_.lightMap, nullptr, &view_);
    }

    // A root canvas and everything below it, parents before children. Elements are placed by
    // the UI layout (RectTransform::LocalToCanvas), so drawing and pointer hits agree.
    void CanvasTree(Canvas& canvas) {
        float k = canvas.scaleFactor();
        if (!(k > 0)) return;
        // No camera is involved: canvas units become logical pixels through the scale factor, then
        // output pixels.
        Element(*canvas.gameObject(), pix_ * Scale(k, k), 1.0f);
    }

    void Element(GameObject& o, const Affine2& canvasToPixels, float alpha) {
        if (!o.activeInHierarchy()) return;
        for (auto* g : o.GetComponents<CanvasGroup>())
            if (g->enabled()) alpha *= mathf::Clamp01(g->alpha);
        if (alpha <= 0) return;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            Vec2 size = rt->rectSize();
            Vec2 lo{-rt->pivot.x * size.x, -rt->pivot.y * size.y};
            LocalRect local{lo.x, lo.y, lo.x + size.x, lo.y + size.y};
            Affine2 m = canvasToPixels * rt->LocalToCanvas();
            if (auto* image = o.GetComponent<Image>(); image && image->enabled())
                UiImage(*image, m, local, alpha);
            if (auto* text = o.GetComponent<Text>(); text && text->enabled()) UiText(*text, m, local, alpha);
            if (&o == focus_) FocusFrame(m, local);
        }
        // Masks and scroll views cut what they hold to their rectangle.
        ui::Clip clip = ui::ChildClip(o, ui::Clip{});
        if (clip.on) p_.PushClip(PixelRect(canvasToPixels, clip.rect));
        for (size_t i = 0; i < o.childCount(); ++i) Element(*o.GetChild(i), canvasToPixels, alpha);
        if (clip.on) p_.PopClip();
    }

    // The output pixels covered by a canvas rectangle (its bounding box, whole pixels).
    static SDL_Rect PixelRect(const Affine2& canvasToPixels, const RectTransform::Rect& r) {
        Vec2 a = canvasToPixels.Apply({r.x, r.y}), b = canvasToPixels.Apply({r.x + r.w, r.y + r.h});
        int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))),
            x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
        int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))),
            y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The keyboard focus: a light frame just outside the button, over a dark one for contrast.
    void FocusFrame(const Affine2& m, const LocalRect& r) {
        auto frame = [&](float out, float width, SDL_Color color) {
            LocalRect o{r.x0 - out, r.y0 - out, r.x1 + out, r.y1 + out};
            p_.Quad(m, {o.x0, o.y0, o.x1, o.y0 + width}, nullptr, {}, color);
            p_.Quad(m, {o.x0, o.y1 - width, o.x1, o.y1}, nullptr, {}, color);
            p_.Quad(m, {o.x0, o.y0 + width, o.x0 + width, o.y1 - width}, nullptr, {}, color);
            p_.Quad(m, {o.x1 - width, o.y0 + width, o.x1, o.y1 - width}, nullptr, {}, color);
        };
        frame(14, 6, SDL_Color{20, 20, 30, 255});
        frame(8, 6, SDL_Color{255, 255, 255, 255});
    }

    void UiImage(Image& image, const Affine2& m, const LocalRect& r, float alpha) {
        Color c = image.color;
        c.a *= alpha;
        SDL_Color color = ToSdlColor(c);
        if (color.a == 0 || !(r.width() > 0) || !(r.height() > 0) || !Overlaps(m, r, p_.clip())) return;
        ++stats_.uiImages;
        // An image without a sprite is a plain rectangle of its colour.
        SpriteShape shape = image.sprite.empty() ? SpriteShape::Rect : image.sprite.shape;
        if (shape == SpriteShape::Image) {
            ImageCache::Region region;
            if (ctx_.images.Find(image.sprite, region))
                p_.Quad(m, r, region.texture, {region.u0, region.v0, region.u1, region.v1}, color);
            return;
        }
        p_.Shape(m, r, shape, color);
    }

    void UiText(Text& text, const Affine2& m, const LocalRect& r, float alpha) {
        if (text.text.empty() || !(text.fontSize > 0)) return;
        Color c = text.color;
        c.a *= alpha;
        SDL_Color color = ToSdlColor(c);
        if (color.a == 0) return;
        LocalRect drawn;
        if (DrawText(m, text.text, text.fontSize, text.bold, text.alignment, r.width(), color, &r, &drawn)) {
            ++stats_.uiTexts;
            if (!checkFit_) return;
            constexpr float kSlack = 1;  // canvas units
            if (drawn.x0 < r.x0 - kSlack || drawn.x1 > r.x1 + kSlack || drawn.y0 < r.y0 - kSlack ||
                drawn.y1 > r.y1 + kSlack)
                stats_.overflowingTexts.push_back(text.gameObject()->Path());
        }
    }

private:
    RenderContext& ctx_;
    Painter& p_;
    SDL_Rect view_;
    Affine2 pix_;
    RenderModule::Stats& stats_;
    GameObject* focus_;
    bool checkFit_;
};

}  // namespace

bool RenderModule::EnsureContext() {
    Impl& im = *impl_;
    Screen& screen = GetScreen(runtime_);
    if (!im.headless) {
        int w = 0, h = 0;
        im.surface->Size(w, h);
        screen.SetWindowSize(w, h);
        return true;
    }
    // Headless, the off-screen surface follows the screen's window size.
    int w = screen.windowWidth(), h = screen.windowHeight();
    int cw = 0, ch = 0;
    if (im.surface) im.surface->Size(cw, ch);
    if (im.surface && im.context && cw == w && ch == h) return true;
    im.context.reset();
    im.surface = RenderSurface::Offscreen(w, h);
    if (!im.surface) {
        if (im.reported.insert("headless surface").second)
            runtime_.log().Error(std::string("render: could not make an off-screen surface (") +
                                 SDL_GetError() + ")");
        return false;
    }
    im.context = std::make_unique<RenderContext>(im.surface->renderer(), runtime_, im.reported);
    return true;
}

// The pointer is good only until the headless surface changes size, because that replaces the
// whole context. Fetch it again instead of storing it.
TextCache* RenderModule::texts() {
    return EnsureContext() ? &impl_->context->texts : nullptr;
}

SDL_Renderer* RenderModule::sdlRenderer() {
    return EnsureContext() ? impl_->surface->renderer() : nullptr;
}

void RenderModule::RecordQuadsInto(std::vector<PaintedQuad>* list) {
    impl_->record = list;
}

void RenderModule::DrawFrame() {
    if (!Gather()) return;
    Paint(false);
    EndPaint();
    // Drawn over the frame the output held: the next one shown is drawn whole.
    impl_->shownValid = false;
}

bool RenderModule::Gather() {
    Impl& im = *impl_;
    if (!EnsureContext()) return false;

    int ow = 0, oh = 0;
    im.surface->OutputSize(ow, oh);
    im.outputW = ow;
    im.outputH = oh;
    float s = std::min(static_cast<float>(ow) / Screen::kLogicalWidth,
                       static_cast<float>(oh) / Screen::kLogicalHeight);
    float ox = (ow - Screen::kLogicalWidth * s) * 0.5f, oy = (oh - Screen::kLogicalHeight * s) * 0.5f;
    im.viewport = {PixelSize(ox), PixelSize(oy), PixelSize(Screen::kLogicalWidth * s),
                   PixelSize(Screen::kLogicalHeight * s)};
    im.toPixels = Affine2{s, 0, 0, -s, ox, oy + Screen::kLogicalHeight * s};

    // Gather what is drawn, in hierarchy order.
    im.sprites.clear();
    im.texts.clear();
    im.lights.clear();
    im.canvases.clear();
    im.anyLight = false;
    int index = 0;
    runtime_.ForEachActiveObject([&](GameObject& o) {
        for (auto& up : o.components()) {
            Component* c = up.get();
            if (c->IsDestroyed()) continue;
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
                if (sr->enabled())
                    im.sprites.push_back({sr->sortingOrder, o.transform().position().z, index, sr});
            } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
                if (tm->enabled())
                    im.texts.push_back({tm->sortingOrder, o.transform().position().z, index, tm});
            } else if (auto* l = dynamic_cast<Light2D*>(c)) {
                // A switched-off light leaves its room dark rather than lighting the whole world.
                im.anyLight = true;
                if (l->enabled()) im.lights.push_back(l);
            } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                if (canvas->isActiveAndEnabled() && ui::IsRootCanvas(o)) im.canvases.push_back(canvas);
            }
        }
        ++index;
    });
    SortItems(im.sprites);
    SortItems(im.texts);
    // Root canvases by sortingOrder, hierarchy order among equals (as CanvasesInDrawOrder),
    // sorted in place: a frame left unchanged on screen allocates nothing.
    for (size_t i = 1; i < im.canvases.size(); ++i)
        for (size_t j = i; j > 0 && im.canvases[j]->sortingOrder < im.canvases[j - 1]->sortingOrder; --j)
            std::swap(im.canvases[j], im.canvases[j - 1]);
    return true;
}

uint64_t RenderModule::Paint(bool fingerprint, const SDL_Rect* part) {
    Impl& im = *impl_;
    RenderContext& ctx = *im.context;
    SDL_Renderer* r = im.surface->renderer();
    const int ow = im.outputW, oh = im.outputH;

    Stats& stats = fingerprint ? scratchStats_ : part ? partStats_ : stats_;
    stats = {};
    stats.lights = static_cast<int>(im.lights.size());
    Camera* cam = Camera::main(runtime_);
    SDL_Color bg = ToSdlColor(cam ? cam->backgroundColor : Color::Black());
    if (fingerprint) {
        ctx.painter.BeginFingerprint();
        ctx.painter.Mix(ow);
        ctx.painter.Mix(oh);
        ctx.painter.Mix(im.viewport);
        ctx.painter.Mix(bg);
        ctx.painter.MarkItem({0, 0, ow, oh});
    } else {
        ctx.painter.ResetStats();
        ctx.painter.RecordInto(im.record);

        // The background is opaque: cleared, or filled inside letterbox bars, without blending.
        // A part is filled instead (a clear ignores the clip), and everything after is cut to it.
        SDL_RenderSetClipRect(r, part);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const bool bars = im.viewport.x > 0 || im.viewport.y > 0 || im.viewport.w < ow || im.viewport.h < oh;
        if (bars) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            if (part)
                SDL_RenderFillRect(r, part);
            else
                SDL_RenderClear(r);
        }
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
        if (bars)
            SDL_RenderFillRect(r, &im.viewport);
        else if (part)
            SDL_RenderFillRect(r, part);
        else
            SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        if (part) ctx.painter.PushClip(*part);
    }
    ctx.painter.PushClip(im.viewport);

    FrameDrawer draw(ctx, im.viewport, im.toPixels, stats, FocusedButton(runtime_), !fingerprint && !part);
    if (cam) {
        Affine2 camM = CameraMatrix(*cam);
        for (auto& item : im.sprites) draw.Sprite(static_cast<SpriteRenderer&>(*item.component), camM);
        if (im.anyLight) {
            stats.darkness = true;
            draw.Lights(im.lights, camM);
        }
        for (auto& item : im.texts) draw.WorldText(static_cast<TextMesh&>(*item.component), camM);
    } else if ((!im.sprites.empty() || !im.texts.empty()) && !im.warnedNoCamera) {
        im.warnedNoCamera = true;
        runtime_.log().Warning(
            "render: no active Camera on an object tagged \"MainCamera\"; the world is not drawn");
    }
    for (Canvas* canvas : im.canvases) draw.CanvasTree(*canvas);
    ctx.painter.PopClip();
    if (fingerprint) return ctx.painter.EndFingerprint();
    if (part) ctx.painter.PopClip();
    ctx.painter.Flush();
    return 0;
}

void RenderModule::EndPaint() {
    RenderContext& ctx = *impl_->context;
    ctx.painter.EndFrame();
    ctx.texts.EndFrame();
    stats_.cachedTexts = ctx.texts.size();
}

bool RenderModule::SaveScreenshot(const std::string& path) {
    FrameImage image = Capture();
    if (image.rgba.empty()) return false;
    // The surface borrows the pixels of image without copying them, so image must outlive it;
    // freeing the surface leaves the vector alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) runtime_.log().Error("screenshot: could not save " + path + " (" + IMG_GetError() + ")");
    return ok;
}

FrameImage CopyRgbaSurface(const SDL_Surface& s) {
    FrameImage out;
    out.width = s.w;
    out.height = s.h;
    out.rgba.resize(static_cast<size_t>(s.w) * s.h * 4);
    for (int y = 0; y < s.h; ++y)
        std::copy_n(static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch, s.w * 4,
                    out.rgba.data() + static_cast<size_t>(y) * s.w * 4);
    return out;
}

FrameImage RenderModule::Capture() {
    FrameImage out;
    DrawFrame();
    if (!impl_->surface) return out;
    SDL_Surface* s = impl_->surface->ReadPixels();
    if (!s) {
        runtime_.log().Error(std::string("screenshot: could not read the frame (") + SDL_GetError() + ")");
        return out;
    }
    out = CopyRgbaSurface(*s);
    SDL_FreeSurface(s);
    // The frame is opaque; some renderers leave the alpha of the read-back undefined.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

void InstallRender(Runtime& runtime, std::unique_ptr<RenderSurface> surface) {
    GetScreen(runtime);
    runtime.AddModule<RenderModule>(runtime, std::move(surface));
}

RenderModule* GetRender(Runtime& runtime) {
    return runtime.GetModule<RenderModule>();
}

bool SaveScreenshot(Runtime& runtime, const std::string& path) {
    RenderModule* r = GetRender(runtime);
    if (!r) {
        runtime.log().Error("screenshot: no render module in this runtime");
        return false;
    }
    return r->SaveScreenshot(path);
}

}  // namespace engine
