#pragma once
// A platform of one colour of the colour-jump trick: tinted from the character's colour
// list, solid only while the character has the same colour.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Player/PlayerJumpController.h"

namespace fakeout {

class ColorObject : public engine::Component {
    ENGINE_COMPONENT(ColorObject)
public:
    ColorType colorType = ColorType::Red;

private:
    engine::Handle<PlayerJumpController> playerJumpController;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::BoxCollider2D> boxCollider;

public:
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    // After every Update, so a colour change made by the jump this frame counts before the
    // next physics step, whatever the update order of the objects.
    void LateUpdate() override;

private:
    bool playerMissingLogged = false;
};

}  // namespace fakeout
