#pragma once
// A level's real exit door. Entering it (interact inside the trigger area, or walking in
// for a non-interactive door) records the level's best stars, freezes the character, hides
// it in the door and, 1.6 s of game time later, swaps the game panel for the next-level
// panel and stops time.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace fakeout {

class CoinManager;
class InteractButton;
class PlayerInputs;

class DoorController : public engine::Component {
    ENGINE_COMPONENT(DoorController)
public:
    // Entered by the interact press; off: entered by walking in.
    bool iteractableActive = true;
    // Played when the character arrives at the door.
    engine::AudioClip audioClip;
    // Played when the interact press enters the door.
    engine::AudioClip winAudioClip;

    // Seconds of game time of each of the two steps of the entry.
    static constexpr float kStepSeconds = 0.8f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // Shared by every door; looked up again after a scene change destroyed them.
    static engine::Handle<InteractButton> interactButton;
    static engine::Handle<engine::GameObject> nextLevelPanel;

    bool Entered() const { return entered; }

private:
    engine::Routine DoorEnter();
    void StartEntry();
    void SetAnimatorBool(const char* name, bool value);
    void PlaySound(const engine::AudioClip& clip);

    engine::Handle<engine::Animator> animator;
    engine::Handle<PlayerInputs> playerInputs;
    engine::Handle<engine::GameObject> player;
    bool doorOpen = false;
    engine::Handle<CoinManager> coinManager;
    engine::Handle<engine::GameObject> gamePanel;
    // Once the sequence runs, further arrivals and presses are ignored, so the win sound and
    // the star record happen once.
    bool entered = false;
};

}  // namespace fakeout
