/*
 * Walks a size factor at constant speed towards a random target, drawing a new one on each
 * arrival, and scales the object by it. Before that step, every frame compares the stored music
 * setting with the sprite on show and swaps sprite and collider state together when they differ.
 * Start must run first, since it finds the renderer and collider and records the scale that the
 * factor multiplies.
 */
#include "Game/Scripts/Interact/MusicEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Game/Scripts/Global/PrefKeys.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(MusicEffect);

namespace {

// Equal up to float rounding: within a millionth of the larger magnitude, or both next to zero.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The second bound serves values at zero: for 0 and 0 the relative bound is 0, and the strict
    // comparison would fail without it.
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8);
}

}  // namespace

void MusicEffect::Fields(engine::FieldVisitor& f) {
    f("minScale", minScale);
    f("maxScale", maxScale);
    f("speed", speed);
    f("musicOn", musicOn);
    f("musicOff", musicOff);
}

void MusicEffect::Start() {
    spriteRenderer.Reset(gameObject()->GetComponent<engine::SpriteRenderer>());
    collider2D.Reset(gameObject()->GetComponent<engine::Collider2D>());
    if (!spriteRenderer)
        log().Error("MusicEffect \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() +
                    "\": no SpriteRenderer on its object; it only pulses");
    // Kept as the fixed base. Multiplying the current scale each frame instead would compound the
    // factor.
    initialScale = transform().localScale();
    currentScale = 1;
    PickNewTargetScale();
}

void MusicEffect::PickNewTargetScale() {
    targetScale = random().Range(minScale, maxScale);
}

void MusicEffect::FollowSetting() {
    // The collider follows the setting only together with a sprite change; other values of the
    // key change nothing.
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    // Without a renderer the collider is left alone too, whatever the setting says.
    if (!sprite) return;
    const int music = musicOn_.Get(prefs());
    // The sprite on show serves as the record of the last state applied. If it already matches,
    // the collider keeps whatever state it has.
    if (music == 1 && !(sprite->sprite == musicOn)) {
        sprite->sprite = musicOn;
        if (collider2D) collider2D->SetEnabled(true);
    } else if (music == 0 && !(sprite->sprite == musicOff)) {
        sprite->sprite = musicOff;
        if (collider2D) collider2D->SetEnabled(false);
    }
}

void MusicEffect::Update() {
    FollowSetting();
    const float step = speed * time().deltaTime;
    const float gap = targetScale - currentScale;
    currentScale = std::fabs(gap) <= step ? targetScale : currentScale + std::copysign(step, gap);
    transform().SetLocalScale(initialScale * currentScale);
    // The step above lands exactly on the target, so arrival is noticed in the same frame and the
    // walk to the new target begins in the next.
    if (Approximately(currentScale, targetScale)) PickNewTargetScale();
}

}  // namespace fakeout
