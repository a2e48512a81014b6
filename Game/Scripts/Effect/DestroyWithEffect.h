#pragma once
// A short one-off effect where an object vanishes. Each component keeps its own pool of inactive
// copies of the effect template, so showing an effect normally creates nothing; a shown copy
// goes back to the pool after kShowSeconds of game time. The effect also shows when the
// component is disabled.
//
// The engine has no particle system, so an effect is a handful of sprites: every sprite of a
// shown copy flies out from the centre along its own offset, grows and fades within
// kBurstSeconds. The template decides their look, their directions and their spread.

#include <deque>

#include "Engine/Core/Component.h"

namespace fakeout {

class DestroyWithEffect : public engine::Component {
    ENGINE_COMPONENT(DestroyWithEffect)
public:
    // The effect to show; required. A template file ("template:Templates/CoinEffect.json") or an
    // object of the scene.
    engine::Handle<engine::GameObject> destroyEffectTemplate;

    // Copies made at creation, a count; more are made only while all of them are out.
    static constexpr int kPoolSize = 5;
    // How long a shown copy stays out of the pool, in seconds.
    static constexpr float kShowSeconds = 2.0f;
    // Length of the burst, in seconds.
    static constexpr float kBurstSeconds = 0.5f;
    // A sprite's offset from the centre at the end of the burst, over its offset at the start.
    static constexpr float kBurstSpread = 3.0f;
    // A sprite's scale at the end of the burst, over its scale at the start.
    static constexpr float kBurstGrowth = 1.6f;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnDisable() override;

    // Shows the effect once at this object's position.
    void DestroyWithEffectMethod();

    const std::deque<engine::Handle<engine::GameObject>>& Pool() const { return effectPool; }

private:
    void PlayEffect();
    engine::GameObject* GetEffectFromPool();
    engine::Routine ReturnToPool(engine::Handle<engine::GameObject> effect);
    engine::GameObject* MakeCopy();
    void PlayBurst(engine::GameObject& effect);
    bool UsableTemplate();

    // Inactive copies ready for use, the longest waiting first.
    std::deque<engine::Handle<engine::GameObject>> effectPool;
    bool templateRefused = false;
};

}  // namespace fakeout
