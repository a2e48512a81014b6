#include "Game/Scripts/Effect/DestroyWithEffect.h"

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Renderers.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DestroyWithEffect);

void DestroyWithEffect::Fields(engine::FieldVisitor& f) {
    f("destroyEffectTemplate", destroyEffectTemplate);
}

void DestroyWithEffect::Awake() {
    if (!destroyEffectTemplate) {
        log().Error("DestroyWithEffect on \"" + gameObject()->Path() + "\" in scene \"" +
                    runtime().ActiveSceneName() + "\": destroyEffectTemplate is not set; no effect is shown");
        return;
    }
    if (!UsableTemplate()) return;
    for (int i = 0; i < kPoolSize; ++i) {
        engine::GameObject* copy = MakeCopy();
        copy->SetActive(false);
        effectPool.emplace_back(copy);
    }
}

void DestroyWithEffect::OnDisable() {
    PlayEffect();
}

void DestroyWithEffect::DestroyWithEffectMethod() {
    PlayEffect();
}

bool DestroyWithEffect::UsableTemplate() {
    if (templateRefused) return false;
    // Copies of an effect that vanishes with an effect would make copies without end.
    if (destroyEffectTemplate->GetComponentInChildren<DestroyWithEffect>(true)) {
        templateRefused = true;
        log().Error("DestroyWithEffect on \"" + gameObject()->Path() + "\": destroyEffectTemplate \"" +
                    destroyEffectTemplate->Path() +
                    "\" carries a DestroyWithEffect itself; no effect is shown");
        return false;
    }
    return true;
}

void DestroyWithEffect::PlayEffect() {
    if (!destroyEffectTemplate || !UsableTemplate()) return;
    // While one scene replaces another there is no scene to show a copy in, and the old one is
    // going away with everything in it.
    if (!runtime().ActiveScene()) return;
    engine::GameObject* effect = GetEffectFromPool();
    effect->transform().SetPosition(transform().position());
    effect->transform().SetLocalEulerAngles({0, 0, 0});
    effect->SetActive(true);
    PlayBurst(*effect);
}

engine::GameObject* DestroyWithEffect::GetEffectFromPool() {
    engine::GameObject* effect = nullptr;
    while (!effect && !effectPool.empty()) {
        // A copy destroyed by someone else (a scene reload took it) is simply dropped.
        effect = effectPool.front().Get();
        effectPool.pop_front();
    }
    // All copies out: one more, which joins the pool for good when it comes back.
    if (!effect) effect = MakeCopy();
    // Routines die with their object: the effect shown while this object is being deactivated
    // or destroyed stays out of the pool.
    if (gameObject()->activeInHierarchy() && !gameObject()->IsDestroyed() && !IsDestroyed())
        StartRoutine(ReturnToPool(effect));
    return effect;
}

engine::Routine DestroyWithEffect::ReturnToPool(engine::Handle<engine::GameObject> effect) {
    co_await engine::WaitForSeconds(kShowSeconds);
    if (!effect) co_return;
    effect->SetActive(false);
    effectPool.push_back(effect);
}

engine::GameObject* DestroyWithEffect::MakeCopy() {
    // A top-level object of the scene: it stays where it was shown when this object moves on.
    return runtime().Instantiate(*destroyEffectTemplate);
}

void DestroyWithEffect::PlayBurst(engine::GameObject& effect) {
    // A copy has the template's shape, so its sprites pair with the template's in order; the
    // template holds each sprite's resting pose, which a reused copy has long left.
    std::vector<engine::SpriteRenderer*> rest =
        destroyEffectTemplate->GetComponentsInChildren<engine::SpriteRenderer>(true);
    std::vector<engine::SpriteRenderer*> bits = effect.GetComponentsInChildren<engine::SpriteRenderer>(true);
    if (rest.size() != bits.size()) return;
    for (size_t i = 0; i < bits.size(); ++i) {
        engine::GameObject& bit = *bits[i]->gameObject();
        const engine::Transform& pose = rest[i]->transform();
        engine::Tween::Kill(bit);
        bits[i]->color = rest[i]->color;
        engine::Vec3 scale = pose.localScale();
        bit.transform().SetLocalScale(scale);
        engine::Tween::ScaleTo(bit, {scale.x * kBurstGrowth, scale.y * kBurstGrowth, scale.z}, kBurstSeconds)
            .SetEase(engine::Ease::OutCubic);
        // The root stays where it was shown.
        if (&bit != &effect) {
            engine::Vec3 from = pose.localPosition();
            bit.transform().SetLocalPosition(from);
            engine::Vec3 to{from.x * kBurstSpread, from.y * kBurstSpread, from.z};
            engine::Tween::LocalMove(bit, to, kBurstSeconds).SetEase(engine::Ease::OutCubic);
        }
        engine::Handle<engine::SpriteRenderer> sprite(bits[i]);
        engine::Tween::Value(bit, rest[i]->color.a, 0.0f, kBurstSeconds, [sprite](float alpha) {
            if (sprite) sprite->color.a = alpha;
        }).SetEase(engine::Ease::InQuad);
    }
}

}  // namespace fakeout
