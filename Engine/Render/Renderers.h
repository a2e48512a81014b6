#pragma once
// World-space drawing: camera, sprites, 2D lights and text labels.

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Reflection.h"
#include "Sprite.h"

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

class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // drawn size in world units (before the transform's scale)
    void Fields(FieldVisitor& f) override;
};

enum class LightType { Global, Point };

// A 2D light. When any light is in the scene, the world is drawn with a darkness layer
// that lights cut through; the global light sets the base brightness.
class Light2D : public Component {
    ENGINE_COMPONENT(Light2D)
public:
    LightType lightType = LightType::Point;
    Color color = Color::White();
    float intensity = 1;
    float radius = 3;
    void Fields(FieldVisitor& f) override;
};

enum class TextAlign { Left, Center, Right };

// A text label in the world (its size in world units per font size 1 is fontScale).
class TextMesh : public Component {
    ENGINE_COMPONENT(TextMesh)
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36;
    TextAlign alignment = TextAlign::Center;
    int sortingOrder = 10;
    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
