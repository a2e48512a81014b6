#include "ImageCache.h"

#include <SDL_image.h>

#include <cstdint>

#include "Engine/Core/DataFolder.h"
#include "Engine/Core/Json.h"
#include "Engine/Core/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxImageBytes = 64 * 1024 * 1024;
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        ReportOnce(path,
                   "sprite image \"" + path + "\": could not load " + full + " (" + IMG_GetError() + ")");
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
