#pragma once
// World-space drawing: camera, sprites, 2D lights and text labels.
//
// Draw order of the world: sprites by sortingOrder, then by z (larger z is farther away and
// drawn first), then by hierarchy order; then the darkness layer of the 2D lights; then the
// world texts (unlit, so labels stay readable in dark rooms) in the same order; then the UI.

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Draw/Sprite.h"
#include "Engine/Draw/TextAlign.h"

namespace engine {

// Orthographic camera; the one on the object tagged "MainCamera" draws the world.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor{0.12f, 0.14f, 0.2f, 1};
    void Fields(FieldVisitor& f) override;

    Vec2 ScreenToWorldPoint(Vec2 screenPixels) const;  // screen origin at bottom left
    Vec2 WorldToScreenPoint(Vec2 world) const;
    float aspect() const;
    static Camera* main(Runtime& runtime);
};

enum class SpriteDrawMode { Simple, Tiled };
template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Simple", "Tiled"};
        return n;
    }
};

// A sprite's drawn size is `size` world units, centred on `offset` (the object's own units,
// mirrored by the flips like the picture), then scaled, rotated and placed by the transform,
// in both draw modes. Simple stretches the sprite over that area; Tiled repeats it
// at its natural size (an image's pixels / pixelsPerUnit, a shape's 1x1 unit) from the
// bottom-left corner, cutting the last row and column.

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};    // drawn size in world units (before the transform's scale)
    Vec2 offset{0, 0};  // drawn centre: lets an animation move the picture and not the collider
    void Fields(FieldVisitor& f) override;
};

enum class LightType { Global, Point };
template <>
struct EnumNames<LightType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Global", "Point"};
        return n;
    }
};

// A 2D light. When any light is on an active object of the scene (switched on or off, so that
// a blinking lamp leaves its room dark rather than lit), the world is drawn with a darkness
// layer that lights cut through; global lights set the base brightness (none: black). A point
// light adds colour x intensity at its centre, fading smoothly to nothing at `radius` world
// units (the transform's scale is not applied to the radius). World texts and the UI are not
// darkened.
class Light2D : public Component {
    ENGINE_COMPONENT(Light2D)
public:
    LightType lightType = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float radius = 3;
    void Fields(FieldVisitor& f) override;
};

// A text label in the world, one line per "\n". Its line height in world units is
// fontSize x kFontScale before the transform's scale; the transform's position is the
// middle of the text's height and, by alignment, its left end, centre or right end.
class TextMesh : public Component {
    ENGINE_COMPONENT(TextMesh)
public:
    static constexpr float kFontScale = 0.1f;  // font size 10 is one world unit tall

    std::string text;
    Color color = Color::White();
    float fontSize = 36;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    int sortingOrder = 10;
    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
