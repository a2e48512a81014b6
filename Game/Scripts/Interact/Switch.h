#pragma once
// A lever: while the character's root stands in its trigger area, each interact press (one
// that finds the shared interact button showing) toggles `active` and the lever's own
// animation bool "Active". The code lock reads `active`.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace engine {
class Animator;
}  // namespace engine

namespace fakeout {

class InteractButton;
class PlayerInputs;

class Switch : public engine::Component {
    ENGINE_COMPONENT(Switch)
public:
    // Played at every toggle.
    engine::AudioClip audioClipSwitch;
    // On; the scene may start the lever on, though its animation then shows off until the
    // first toggle.
    bool active = false;
    // The character's root is in the trigger area.
    bool switchActive = false;
    // Replaced at start by the lever's own.
    engine::Handle<engine::Animator> animator;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    static bool IsCharacterRoot(const engine::GameObject& o);
    bool ButtonShowing() const;
    void Toggle();

    engine::Handle<InteractButton> interactButton;
    engine::Handle<PlayerInputs> playerInputs;
};

}  // namespace fakeout
