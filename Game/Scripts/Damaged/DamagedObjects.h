#pragma once
// The one way the character dies. A lethal object carries this component and kills on contact,
// at once or after a ticking countdown; deaths decided by code go through the kill component of
// the scene object tagged "DeadObject".

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"

namespace fakeout {

class HeartManager;

class DamagedObjects : public engine::Component {
    ENGINE_COMPONENT(DamagedObjects)
public:
    // A contact starts the countdown (about 3 seconds of ticks) instead of killing at once.
    bool delayedDamage = false;
    // The tick of the countdown.
    engine::AudioClip damagedTimeSound;

    void Fields(engine::FieldVisitor& f) override;
    static void DeclareMethods(engine::MethodTable<DamagedObjects>& m) { m("Dead", &DamagedObjects::Dead); }

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Shows the death effect and the death panel, hides the game panel and takes the character
    // out of the scene. Acts once per instance; a death costs no life.
    void Dead();

    // The kill service for deaths decided by code: Dead on the kill component of the object tagged
    // "DeadObject". A scene without one logs once per caller and nobody dies.
    static void KillThroughDeadObject(const engine::Component& caller);

private:
    void OnContact(const engine::GameObject& other);
    engine::Routine DelayDamage();

    // Shared by every kill component: the scene objects die with their scene and are looked up
    // again by the first kill component of the next scene.
    static inline engine::Handle<engine::GameObject> playerEffect;
    static inline engine::Handle<HeartManager> heartManager;
    static inline engine::Handle<engine::GameObject> player;
    static inline engine::Handle<engine::GameObject> deadPanel;
    static inline engine::Handle<engine::GameObject> gamePanel;

    bool damagedActive = false;
    bool delayedDamageActive = false;
};

}  // namespace fakeout
