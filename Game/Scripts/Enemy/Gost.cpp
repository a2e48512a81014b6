/*
 * Steers a body toward the player while the player is in range, and optionally swaps its sprite
 * for another object while out of range. Start looks up the parts and sets a first heading; each
 * FixedUpdate then measures the distance, updates the disguise, and either stops the body or
 * blends the heading and sets the velocity from it. The heading persists between steps, which is
 * what makes the turns gradual.
 */
#include "Game/Scripts/Enemy/Gost.h"

#include <cmath>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Gost);

void Gost::Fields(engine::FieldVisitor& f) {
    f("stopKeySprite", stopKeySprite);
    f("key", key);
    f("player", player);
    f("detectionRange", detectionRange);
    f("moveSpeed", moveSpeed);
    f("turnSpeed", turnSpeed);
    f("isRight", isRight);
}

void Gost::Start() {
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    // This replaces whatever the scene put in the field.
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    rb.Reset(gameObject()->GetComponent<engine::Rigidbody2D>());
    originalScale = transform().localScale();
    currentDirection = isRight ? engine::Vec2{1, 0} : engine::Vec2{-1, 0};
    std::string missing;
    if (!rb) missing += " a Rigidbody2D on its object (it cannot move)";
    if (stopKeySprite && !key)
        missing += std::string(missing.empty() ? "" : ",") + " its disguise (field \"key\")";
    if (!missing.empty())
        log().Error("Gost on \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\" lacks" + missing);
}

void Gost::ShowDisguise(bool disguised) {
    if (key) key->SetActive(disguised);
    if (spriteRenderer) spriteRenderer->SetEnabled(!disguised);
}

void Gost::FixedUpdate() {
    if (!player) return;
    const engine::Vec2 self = transform().position().xy();
    const float d = engine::Vec2::Distance(self, player->transform().position().xy());
    // Comes before the Rigidbody2D check, so the disguise works even on an object that cannot
    // move. A distance equal to the range counts as near.
    if (stopKeySprite) ShowDisguise(d > detectionRange);
    if (!rb) return;
    if (d > detectionRange) {
        // Only the velocity is cleared: the next chase sets off from the last heading and bends
        // from there.
        rb->SetVelocity({0, 0});
        return;
    }
    const engine::Vec2 u = (player->transform().position() - transform().position()).Normalized().xy();
    // A turnSpeed of 2 and a step of 0.02 s give 0.04, so a heading of (1, 0) with the player
    // straight above becomes (0.96, 0.04) before normalising. The clamp keeps a large turnSpeed
    // from overshooting the target direction.
    const float t = engine::mathf::Clamp01(turnSpeed * time().fixedDeltaTime);
    // A blend rather than a rotation: a heading straight away from the character only shrinks,
    // and the normalisation keeps it pointing the same way.
    currentDirection = (currentDirection + (u - currentDirection) * t).Normalized();
    // The heading has length 1 after normalising, so the speed stays at moveSpeed through a turn.
    rb->SetVelocity(currentDirection * moveSpeed);
    // Nearly vertical flight keeps the scale it had.
    if (currentDirection.x > 0.1f)
        transform().SetLocalScale({std::fabs(originalScale.x), originalScale.y, originalScale.z});
    else if (currentDirection.x < -0.1f)
        transform().SetLocalScale({-std::fabs(originalScale.x), originalScale.y, originalScale.z});
}

}  // namespace fakeout
