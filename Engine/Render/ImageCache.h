#pragma once
// PNG images under the data folder, loaded once through SDL2_image and kept as textures.
// A file that cannot be loaded is reported once, by name, and then draws nothing.

#include <SDL.h>

#include <map>
#include <set>
#include <string>

#include "Engine/Draw/Sprite.h"

namespace engine {

class DataFolder;
class Log;

class ImageCache {
public:
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // A drawable region of a sprite: its texture and normalised source rectangle.
    struct Region {
        SDL_Texture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        int width = 0, height = 0;  // in image pixels
    };

    ImageCache(SDL_Renderer* renderer, DataFolder& data, Log& log, std::set<std::string>& reported)
        : renderer_(renderer), data_(data), log_(log), reported_(reported) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // False (after one error line per sprite) when the sprite's image cannot be drawn.
    bool Find(const Sprite& sprite, Region& out);

private:
    const Image& Load(const std::string& path);
    void ReportOnce(const std::string& key, const std::string& text);

    SDL_Renderer* renderer_;
    DataFolder& data_;
    Log& log_;
    // Owned by the render module, so that a rebuilt cache does not report a file again.
    std::set<std::string>& reported_;
    std::map<std::string, Image> images_;
};

}  // namespace engine
