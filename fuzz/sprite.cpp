// Sprite strings ("shape:circle", "Sprites/x.png", "Sprites/x.png#x,y,w,h") and the image
// region check that draws them. A sprite that draws must map into its image.
#include "Engine/Draw/Sprite.h"

#include <SDL.h>

#include <set>

#include "Engine/Core/DataFolder.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/ImageCache.h"
#include "FuzzSupport.h"

using namespace fakeout::fuzz;

namespace {

// A software renderer on a small surface: real textures without a window.
struct Drawing {
    Drawing() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) Violation(std::string("no software renderer: ") + SDL_GetError());
        log.SetEcho(false);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    engine::Log log;
    engine::DataFolder data{ShippedGameDir() + "/Data"};
};

Drawing& Shared() {
    static Drawing drawing;  // kept to the process end: the renderer is not worth tearing down
    return drawing;
}

bool InUnit(float a, float b) {
    return a >= 0 && a < b && b <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = AsText(data, size);
    std::string error;
    const engine::Sprite sprite = engine::Sprite::Parse(text, &error);
    if (sprite.empty()) {
        if (!text.empty() && error.empty()) Violation("refused without a reason");
        return 0;
    }
    if (sprite.shape != engine::SpriteShape::Image) return 0;
    Drawing& d = Shared();
    // A cache per input: each input is judged on its own, and memory stays flat.
    std::set<std::string> reported;
    engine::ImageCache cache(d.renderer, d.data, d.log, reported);
    engine::ImageCache::Region region;
    if (cache.Find(sprite, region)) {
        if (!InUnit(region.u0, region.u1) || !InUnit(region.v0, region.v1) || region.width <= 0 ||
            region.height <= 0)
            Violation("a drawn region lies outside its image");
    }
    d.log.Clear();
    return 0;
}
