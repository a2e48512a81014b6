/*
 * Tints a platform once from the character's colour list, then matches its collider to the
 * character's current colour each frame. Start fills the handles to the character and to the
 * platform's own sprite and collider; LateUpdate works from those handles and does no new lookup.
 * If no character is found at start, tint and collider stay as the scene set them.
 */
#include "Interact/ColorObject.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(ColorObject);

void ColorObject::Fields(engine::FieldVisitor& f) {
    f("colorType", colorType);
}

void ColorObject::Start() {
    playerJumpController.Reset(runtime().FindComponentWithTag<PlayerJumpController>(tags::kPlayer));
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    boxCollider.Reset(gameObject()->GetComponent<engine::BoxCollider2D>());
    const std::string where = "ColorObject on \"" + gameObject()->Path() + "\": ";
    if (!boxCollider) log().Error(where + "no BoxCollider2D to switch");
    if (!playerJumpController) {
        log().Error(where +
                    "no PlayerJumpController on the object tagged \"Player\"; the platform stays as it is");
        return;
    }
    // Set only past the early return, so a platform that never had a character logs the error
    // above but no later warning.
    followsCharacter = true;
    // The enum value is the list index, so the order of the enum and the order of the colour list
    // must agree.
    const auto index = static_cast<size_t>(colorType);
    if (index < playerJumpController->colors.size()) {
        if (spriteRenderer) spriteRenderer->color = playerJumpController->colors[index];
    } else {
        log().Error(where + "the character's \"colors\" has no entry " + std::to_string(index) +
                    "; the tint stays as it is");
    }
}

void ColorObject::LateUpdate() {
    if (!boxCollider) return;
    if (!playerJumpController) {
        // The character went away (a scene change, a test removing it): stop following.
        if (followsCharacter)
            log().WarnOnce(this, "ColorObject on \"" + gameObject()->Path() + "\": the character is gone");
        return;
    }
    const bool solid = playerJumpController->activeColorType == colorType;
    // Compared first, so the collider is switched only when its state has to change, not on every
    // frame.
    if (boxCollider->enabled() != solid) boxCollider->SetEnabled(solid);
}

}  // namespace fakeout
