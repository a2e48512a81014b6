#include "ImageCache.h"

#include <SDL_image.h>

#include <cstdint>

#include "Engine/Core/DataFolder.h"
#include "Engine/Core/Json.h"
#include "Engine/Core/Log.h"

namespace engine {

namespace {

constexpr size_t kMaxImageBytes = 64 * 1024 * 1024;
// The widest and tallest an image may be: what phones take as one texture. A PNG of a few
// kilobytes can claim 20000 by 20000 pixels, which decodes to gigabytes.
constexpr uint32_t kMaxImageSide = 8192;

uint32_t Be32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A PNG's size from its header chunk, which comes first; false when the bytes are no PNG.
bool PngSize(const std::string& b, uint32_t& width, uint32_t& height) {
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return false;
    width = Be32(b, 16);
    height = Be32(b, 20);
    return true;
}

std::string TooLarge(uint64_t width, uint64_t height) {
    return "its " + std::to_string(width) + "x" + std::to_string(height) + " pixels exceed the " +
           std::to_string(kMaxImageSide) + " a side an image may have";
}

}  // namespace

ImageCache::~ImageCache() {
    for (auto& [path, image] : images_)
        if (image.texture) SDL_DestroyTexture(image.texture);
}

void ImageCache::ReportOnce(const std::string& key, const std::string& text) {
    if (reported_.insert(key).second) log_.Error(text);
}

const ImageCache::Image& ImageCache::Load(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    Image& image = images_[path];
    std::string reason;
    std::string full = data_.Resolve(path, &reason);
    if (full.empty()) {
        ReportOnce(path, "sprite image \"" + path + "\": " + (reason.empty() ? "path refused" : reason));
        return image;
    }
    // Read through the guarded reader first: a FIFO or device named like an image must not
    // block the frame, nor a huge file fill the memory.
    std::string bytes;
    if (!ReadTextFile(full, bytes, reason, kMaxImageBytes)) {
        ReportOnce(path, "sprite image \"" + path + "\": " + reason);
        return image;
    }
    if (uint32_t w = 0, h = 0; PngSize(bytes, w, h) && (w > kMaxImageSide || h > kMaxImageSide)) {
        ReportOnce(path, "sprite image \"" + path + "\": " + TooLarge(w, h));
        return image;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        ReportOnce(path,
                   "sprite image \"" + path + "\": could not load " + full + " (" + IMG_GetError() + ")");
        return image;
    }
    // Other formats are only measured once decoded; their texture, a second copy, is not made.
    if (surface->w > static_cast<int>(kMaxImageSide) || surface->h > static_cast<int>(kMaxImageSide)) {
        ReportOnce(path, "sprite image \"" + path + "\": " +
                             TooLarge(static_cast<uint64_t>(surface->w), static_cast<uint64_t>(surface->h)));
        SDL_FreeSurface(surface);
        return image;
    }
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
    if (!image.texture) {
        ReportOnce(path, "sprite image \"" + path + "\": could not make a texture (" + SDL_GetError() + ")");
        return image;
    }
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    return image;
}

bool ImageCache::Find(const Sprite& sprite, Region& out) {
    if (sprite.shape != SpriteShape::Image) return false;
    std::string path = sprite.source.substr(0, sprite.source.find('#'));
    const Image& image = Load(path);
    if (!image.texture) return false;
    int x = 0, y = 0, w = image.width, h = image.height;
    if (sprite.w > 0 && sprite.h > 0) {
        x = sprite.x;
        y = sprite.y;
        w = sprite.w;
        h = sprite.h;
        // Wide arithmetic: a region like "#2147483647,0,1,1" must not wrap round to inside.
        if (int64_t{x} + w > image.width || int64_t{y} + h > image.height) {
            ReportOnce(sprite.source, "sprite \"" + sprite.source + "\": region lies outside the " +
                                          std::to_string(image.width) + "x" + std::to_string(image.height) +
                                          " image");
            return false;
        }
    }
    out.texture = image.texture;
    out.u0 = static_cast<float>(x) / image.width;
    out.v0 = static_cast<float>(y) / image.height;
    out.u1 = static_cast<float>(x + w) / image.width;
    out.v1 = static_cast<float>(y + h) / image.height;
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace engine
