#include "Game/Scripts/Damaged/DamagedObjects.h"

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Game/Scripts/Global/HeartManager.h"
#include "Game/Scripts/Global/SoundManager.h"
#include "Game/Scripts/Global/Tags.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(DamagedObjects);

void DamagedObjects::Fields(engine::FieldVisitor& f) {
    f("delayedDamage", delayedDamage);
    f("damagedTimeSound", damagedTimeSound);
}

void DamagedObjects::Start() {
    // Lookups by tag see only active objects, so the effect and the death panel are active when
    // the scene loads and the first kill component of the scene hides them.
    engine::Runtime& rt = runtime();
    if (!playerEffect) {
        if (engine::GameObject* effect = rt.FindWithTag(tags::kPlayerEffect)) {
            playerEffect.Reset(effect);
            effect->SetParent(nullptr, true);
            effect->SetActive(false);
        }
    }
    if (!heartManager) {
        heartManager.Reset(rt.FindComponentWithTag<HeartManager>(tags::kHeartManager));
    }
    if (!player) player.Reset(rt.FindWithTag(tags::kPlayer));
    if (!deadPanel) {
        if (engine::GameObject* panel = rt.FindWithTag(tags::kDeadPanel)) {
            deadPanel.Reset(panel);
            panel->SetActive(false);
        }
    }
    if (!gamePanel) gamePanel.Reset(rt.FindWithTag(tags::kGamePanel));
}

void DamagedObjects::OnTriggerEnter2D(engine::Collider2D& other) {
    OnContact(*other.gameObject());
}

void DamagedObjects::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void DamagedObjects::OnContact(const engine::GameObject& other) {
    // Body and ground sensor count alike; when both touch in one step the second Dead does nothing.
    for (std::string_view tag : {tags::kPlayer, tags::kIsGroundedController}) {
        if (!other.CompareTag(tag)) continue;
        if (!delayedDamage) {
            Dead();
        } else if (!delayedDamageActive) {
            delayedDamageActive = true;
            StartRoutine(DelayDamage());
        }
    }
}

engine::Routine DamagedObjects::DelayDamage() {
    // Ticks at counter x 0.015 s intervals from 20 down to 3, a 0.3 s pause, then death.
    // Each wait aims at the tick's place in the schedule, so frame rounding does not pile up.
    const double begin = time().time;
    double scheduled = 0;
    int counter = 20;
    do {
        if (SoundManager* sound = SoundManager::Instance.Get())
            sound->PlaySFX(damagedTimeSound, nullptr, 1.0f);
        scheduled += counter * 0.015;
        co_await engine::WaitForSeconds(static_cast<float>(scheduled - (time().time - begin)));
        --counter;
    } while (counter > 2);
    scheduled += 0.3;
    co_await engine::WaitForSeconds(static_cast<float>(scheduled - (time().time - begin)));
    Dead();
}

void DamagedObjects::Dead() {
    if (damagedActive) return;
    // A scene may lack some of the objects; each missing one skips only its own step.
    std::vector<std::string> skipped;
    if (playerEffect) {
        playerEffect->SetActive(true);
        if (player)
            playerEffect->transform().SetPosition(player->transform().position());
        else
            skipped.emplace_back("moving the death effect (no \"Player\")");
    } else {
        skipped.emplace_back("the death effect (no \"PlayerEffect\")");
    }
    if (heartManager)
        heartManager->RemoveHeart(1);
    else
        skipped.emplace_back("the lives keeper (no \"HeartManager\")");
    damagedActive = true;
    if (deadPanel)
        deadPanel->SetActive(true);
    else
        skipped.emplace_back("the death panel (no \"DeadPanel\")");
    if (gamePanel)
        gamePanel->SetActive(false);
    else
        skipped.emplace_back("the game panel (no \"GamePanel\")");
    if (player)
        player->SetActive(false);
    else
        skipped.emplace_back("the character (no \"Player\")");
    if (!skipped.empty()) {
        std::string text = "DamagedObjects on \"" + gameObject()->Path() + "\" in scene \"" +
                           runtime().ActiveSceneName() + "\" skipped ";
        for (size_t i = 0; i < skipped.size(); ++i) text += (i ? ", " : "") + skipped[i];
        log().Warning(text);
    }
}

void DamagedObjects::KillThroughDeadObject(const engine::Component& caller) {
    if (auto* kill = caller.runtime().FindComponentWithTag<DamagedObjects>(tags::kDeadObject)) {
        kill->Dead();
        return;
    }
    caller.log().ErrorOnce(&caller,
                           std::string(caller.TypeName()) + " on \"" + caller.gameObject()->Path() +
                               "\" cannot kill: scene \"" + caller.runtime().ActiveSceneName() +
                               "\" has no active object tagged \"DeadObject\" with a DamagedObjects");
}

}  // namespace fakeout
