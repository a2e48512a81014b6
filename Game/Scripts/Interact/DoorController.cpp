/*
 * Takes the character from its arrival at an exit door to the level-end panel. The trigger
 * handlers open and close the door and maintain doorOpen, which Update requires before it accepts
 * an interact press. Pressing and walking in meet in StartEntry, whose flag lets the sequence run
 * once per door. DoorEnter then saves the stars, freezes and hides the character and swaps the
 * panels, with waits in between.
 */
#include "Interact/DoorController.h"

#include <algorithm>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Renderers.h"
#include "Global/CoinManager.h"
#include "Global/PrefKeys.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"
#include "Player/CharacterLooks.h"
#include "Player/PlayerGlobalController.h"
#include "Player/PlayerInputs.h"
#include "UI/InteractButton.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DoorController);

engine::Handle<InteractButton> DoorController::interactButton;
engine::Handle<engine::GameObject> DoorController::nextLevelPanel;

void DoorController::Fields(engine::FieldVisitor& f) {
    f("iteractableActive", iteractableActive);
    f("audioClip", audioClip);
    f("winAudioClip", winAudioClip);
}

void DoorController::Start() {
    gamePanel.Reset(runtime().FindWithTag(tags::kGamePanel));
    // The handle is static, so the first door to find the panel also hides it; doors that start
    // later see the handle set and skip both steps.
    if (!nextLevelPanel) {
        nextLevelPanel.Reset(runtime().FindWithTag(tags::kNextLevelPanel));
        if (nextLevelPanel) nextLevelPanel->SetActive(false);
    }
    coinManager.Reset(runtime().FindComponentWithTag<CoinManager>(tags::kCoinManager));
    animator.Reset(gameObject()->GetComponent<engine::Animator>());
    if (!interactButton)
        interactButton.Reset(runtime().FindComponentWithTag<InteractButton>(tags::kInteractButton));
    player.Reset(runtime().FindWithTag(tags::kPlayer));
    playerInputs.Reset(runtime().FindComponentWithTag<PlayerInputs>(tags::kPlayerInputs));
}

void DoorController::SetAnimatorBool(const char* name, bool value) {
    // A missing or disabled animator is passed over, so the entry still works without the door's
    // animation.
    if (animator && animator->enabled()) animator->SetBool(name, value);
}

void DoorController::PlaySound(const engine::AudioClip& clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, nullptr, 1.0f);
}

void DoorController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kPlayer) || entered) return;
    if (interactButton) interactButton->ButtonActive();
    SetAnimatorBool("SmallOpen", true);
    doorOpen = true;
    PlaySound(audioClip);
    if (!iteractableActive) StartEntry();
}

void DoorController::OnTriggerExit2D(engine::Collider2D& other) {
    if (!other.gameObject()->CompareTag(tags::kPlayer)) return;
    if (interactButton) interactButton->ButtonPasive();
    SetAnimatorBool("SmallOpen", false);
    doorOpen = false;
}

void DoorController::Update() {
    if (!doorOpen || entered || !playerInputs || !playerInputs->isInteractPressed) return;
    PlaySound(winAudioClip);
    // Uses up the press, so code that reads the flag afterwards does not act on the same press
    // again.
    playerInputs->isInteractPressed = false;
    doorOpen = false;
    StartEntry();
}

void DoorController::StartEntry() {
    if (entered) return;
    // Set before the routine starts, so a call that comes during its waits returns above.
    entered = true;
    StartRoutine(DoorEnter());
}

engine::Routine DoorController::DoorEnter() {
    engine::Prefs& p = prefs();
    const std::string key = prefkeys::StarsKey(p.GetString(prefkeys::kCurrentLevel, ""));
    int best = p.GetInt(key, 0);
    // The record never drops: a stored 3 with 2 collected stays 3, a stored 1 with 2 collected
    // becomes 2. Without a coin manager the stored value is written back unchanged.
    if (coinManager) best = std::max(best, coinManager->index);
    p.SetInt(key, best);
    // Saved ahead of the first wait, so leaving during the entry does not lose the record.
    p.Save();

    SetAnimatorBool("Open", true);
    if (auto* a = runtime().FindComponentWithTag<engine::Animator>(tags::kPlayerSprite)) a->speed = 0;
    if (engine::GameObject* body = player.Get()) {
        // The driver is switched off along with gravity, speed and collider, so neither input nor
        // physics moves the body while the door animation plays.
        if (auto* driver = body->GetComponent<PlayerGlobalController>()) driver->SetEnabled(false);
        if (auto* rb = body->GetComponent<engine::Rigidbody2D>()) {
            rb->SetGravityScale(0);
            rb->SetVelocity({0, 0});
            rb->SetBodyType(engine::BodyType::Static);
        }
        if (auto* c = body->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    }
    if (auto* c = runtime().FindComponentWithTag<engine::Collider2D>(tags::kIsGroundedController))
        c->SetEnabled(false);
    co_await engine::WaitForSeconds(kStepSeconds);

    // The handle is read again, because the character may have been destroyed during the wait.
    if (engine::GameObject* body = player.Get()) HideCharacterLooks(*body);
    co_await engine::WaitForSeconds(kStepSeconds);

    if (gamePanel) gamePanel->SetActive(false);
    if (nextLevelPanel) nextLevelPanel->SetActive(true);
    // Must come last: the waits above count game time and would not finish at a time scale of 0.
    runtime().SetTimeScale(0);
}

}  // namespace fakeout
