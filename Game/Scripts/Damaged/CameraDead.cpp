/*
 * Fades the player's sprite and kills through the scene's DamagedObjects while the player moves
 * inside the zone. Start finds the body and sprite once; enter and stay contacts both run Watch,
 * and exit restores full opacity. The stay callback matters because a player may enter at rest and
 * move later.
 */
#include "Game/Scripts/Damaged/CameraDead.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Damaged/DamagedObjects.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(CameraDead);

void CameraDead::Start() {
    engine::GameObject* player = runtime().FindWithTag(tags::kPlayer);
    // Without a player both handles stay empty, and the fading does nothing.
    if (!player) return;
    playerRb2d.Reset(player->GetComponent<engine::Rigidbody2D>());
    if (engine::GameObject* sprite = player->FindChild("PlayerSprite"))
        playerSprite.Reset(sprite->GetComponent<engine::SpriteRenderer>());
}

void CameraDead::OnTriggerEnter2D(engine::Collider2D& other) {
    Watch(other);
}

void CameraDead::OnTriggerStay2D(engine::Collider2D& other) {
    Watch(other);
}

void CameraDead::OnTriggerExit2D(engine::Collider2D& other) {
    if (other.gameObject()->CompareTag(tags::kPlayer)) SetSpriteAlpha(1);
}

void CameraDead::Watch(engine::Collider2D& other) {
    // Only the body counts here, not the ground sensor.
    if (!other.gameObject()->CompareTag(tags::kPlayer)) return;
    SetSpriteAlpha(0.2f);
    // Stay contacts repeat, hence the error is logged once only.
    if (!playerRb2d) {
        log().ErrorOnce(this, "CameraDead on \"" + gameObject()->Path() +
                                  "\" cannot watch: the object tagged \"Player\" has no Rigidbody2D");
        return;
    }
    engine::Vec2 v = playerRb2d->velocity();
    // The comparison is exact, with no tolerance: falling or being pushed at 0.001 kills as surely
    // as running. Repeated calls do no harm, since Dead returns at once after the first death.
    if (v.x != 0.0f || v.y != 0.0f) DamagedObjects::KillThroughDeadObject(*this);
}

void CameraDead::SetSpriteAlpha(float alpha) {
    // Plain white: the zone replaces any other tint of the sprite.
    if (playerSprite) playerSprite->color = engine::Color(1, 1, 1, alpha);
}

}  // namespace fakeout
