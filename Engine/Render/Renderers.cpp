/*
 * Registers four component types, lists their fields for a FieldVisitor, and converts points
 * between screen and world through the camera. Both conversions share UnitsPerPixel and the
 * screen's centre, so they undo each other up to rounding; a change to one must be matched in the
 * other. The main camera is found through the runtime's tag lookup.
 */
#include "Renderers.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Draw/Screen.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);
ENGINE_REGISTER_COMPONENT(SpriteRenderer);
ENGINE_REGISTER_COMPONENT(Light2D);
ENGINE_REGISTER_COMPONENT(TextMesh);

// --- camera -------------------------------------------------------------------------------

void Camera::Fields(FieldVisitor& f) {
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
}

float Camera::aspect() const {
    return static_cast<float>(Screen::kLogicalWidth) / Screen::kLogicalHeight;
}

namespace {
// World units per logical screen pixel; a non-positive size would fold the view, so it is
// treated as a tiny one.
float UnitsPerPixel(float orthographicSize) {
    // Size 5 spreads 10 world units over the logical height. The floor of 1e-4 also keeps
    // WorldToScreenPoint from dividing by zero.
    return std::max(orthographicSize, 1e-4f) * 2.0f / Screen::kLogicalHeight;
}
}  // namespace

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
    Vec2 centre{Screen::kLogicalWidth * 0.5f, Screen::kLogicalHeight * 0.5f};
    // The screen's centre lands on the camera's position; the transform's rotation and scale play
    // no part.
    return transform().position().xy() + (screenPixels - centre) * UnitsPerPixel(orthographicSize);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    Vec2 centre{Screen::kLogicalWidth * 0.5f, Screen::kLogicalHeight * 0.5f};
    return centre + (world - transform().position().xy()) / UnitsPerPixel(orthographicSize);
}

Camera* Camera::main(Runtime& runtime) {
    GameObject* o = runtime.FindWithTag("MainCamera");
    if (!o) return nullptr;
    Camera* c = o->GetComponent<Camera>();
    // A disabled camera counts as none, as does a tagged object without a Camera, so callers must
    // expect nullptr.
    return c && c->enabled() ? c : nullptr;
}

// --- sprites, lights, texts ---------------------------------------------------------------

void SpriteRenderer::Fields(FieldVisitor& f) {
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    f("sortingOrder", sortingOrder);
    f("drawMode", drawMode);
    f("size", size);
    f("offset", offset);
}

void Light2D::Fields(FieldVisitor& f) {
    f("lightType", lightType);
    f("color", color);
    f("intensity", intensity);
    f("radius", radius);
}

void TextMesh::Fields(FieldVisitor& f) {
    f("text", text);
    f("color", color);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("bold", bold);
    f("sortingOrder", sortingOrder);
}

}  // namespace engine
