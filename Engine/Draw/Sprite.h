#pragma once
// Sprites: a region of a PNG under the data folder, or a built-in flat shape, so levels look
// clean without art files. In scene files: "shape:rect", "shape:rounded", "shape:circle",
// "shape:triangle", or "Sprites/hero.png" / "Sprites/sheet.png#x,y,w,h" (a region in image
// pixels from the image's top-left corner). Images are loaded when first drawn.

#include <memory>
#include <string>

#include "Engine/Core/Reflection.h"

namespace engine {

enum class SpriteShape { None, Rect, Rounded, Circle, Triangle, Image };

struct Sprite {
    std::string source;  // as written in scene data; empty for none
    SpriteShape shape = SpriteShape::None;
    int x = 0, y = 0, w = 0, h = 0;  // image region in pixels (0 size: whole image)
    float pixelsPerUnit = 100;
    bool operator==(const Sprite& o) const { return source == o.source; }
    bool empty() const { return shape == SpriteShape::None; }
    static Sprite Parse(const std::string& source, std::string* error = nullptr);
};

template <>
struct FieldCodec<Sprite> {
    static void Read(const Json& j, Sprite& v, FieldContext& c);
    static void Write(const Sprite& v, Json& out, FieldContext& c);
};

}  // namespace engine
