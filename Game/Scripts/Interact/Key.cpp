/*
 * Takes a key from pickup through the row of carried keys to its lock. Trigger contacts start the
 * changes: the player's touch adds the key to the shared list, and a lock's touch starts a tween
 * that ends in Arrive. In between, Update moves the key a share of the remaining way each frame,
 * and its index in the list decides its place in the row. Arrive removes it from the list, so the
 * keys behind it move up.
 */
#include "Interact/Key.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/Renderers.h"
#include "Global/SoundManager.h"
#include "Global/Tags.h"
#include "Interact/Lock.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(Key);

std::vector<engine::Handle<engine::GameObject>> Key::keys;

void Key::Fields(engine::FieldVisitor& f) {
    f("audioClipPickUp", audioClipPickUp);
    f("audioClipLock", audioClipLock);
    f("lockTransform", lockTransform);
    f("lockActive", lockActive);
}

void Key::Start() {
    keyTargetPos.Reset(runtime().Find("KeyTargetPos"));
    keys.clear();
}

std::string Key::Where() const {
    return "Key \"" + gameObject()->Path() + "\" in scene \"" + runtime().ActiveSceneName() + "\": ";
}

void Key::PlaySound(const engine::AudioClip& clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, nullptr, 1.0f);
}

void Key::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& entering = *other.gameObject();
    // A key on its way into a lock belongs to that lock: it is neither picked up again nor
    // sent to a second lock, so one key opens one lock.
    if (Flying()) return;
    if (!keyTargetActive && entering.CompareTag(tags::kPlayer)) {
        keyTargetActive = true;
        if (auto* circle = gameObject()->GetComponent<engine::CircleCollider2D>())
            circle->SetRadius(kCarriedRadius);
        keys.emplace_back(gameObject());
        PlaySound(audioClipPickUp);
    }
    // This does not ask whether the key is carried, so a key that touches a lock before any pickup
    // flies into it too.
    if (entering.CompareTag(tags::kLock)) FlyInto(entering);
}

void Key::FlyInto(engine::GameObject& lockObject) {
    // Stops FollowRow from pulling the key back to the row while the tween moves it. The key stays
    // in the list until Arrive, so the others hold their places during the flight.
    keyTargetActive = false;
    engine::Handle<engine::GameObject> target(&lockObject);
    // The callback runs half a second of game time later, when the key or the lock may be gone;
    // handles let it check both, where captured references could dangle.
    engine::Handle<Key> self(this);
    flight = engine::Tween::Move(*gameObject(), lockObject.transform().position(), kFlightSeconds)
                 .OnComplete([self, target] {
                     if (self) self->Arrive(target);
                 });
}

void Key::Arrive(engine::Handle<engine::GameObject> lockObject) {
    if (engine::GameObject* o = lockObject.Get()) {
        if (auto* c = o->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
        if (auto* r = o->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
        if (auto* lock = o->GetComponent<Lock>())
            lock->active = true;
        else
            log().ErrorOnce(this,
                            Where() + "the object \"" + o->Path() + "\" is tagged \"Lock\" but has no Lock");
    }
    engine::GameObject* self = gameObject();
    self->SetActive(false);
    std::erase_if(keys, [self](const engine::Handle<engine::GameObject>& k) { return k.Get() == self; });
    PlaySound(audioClipLock);
}

void Key::Update() {
    // Glide mode wins over following, even for a key that has been picked up.
    if (lockActive)
        Glide();
    else if (keyTargetActive)
        FollowRow();
}

void Key::MoveTowards(engine::Vec3 target, float t) {
    engine::Transform& tr = transform();
    const engine::Vec3 p = tr.position();
    // The clamp stops a long frame from overshooting: at rate 5 a frame of 0.25 s gives 1.25,
    // which is cut to 1 and lands exactly on the target.
    tr.SetPosition(p + (target - p) * std::clamp(t, 0.0f, 1.0f));
}

void Key::FollowRow() {
    engine::GameObject* marker = keyTargetPos.Get();
    if (!marker) {
        log().ErrorOnce(this,
                        Where() + "no object named \"KeyTargetPos\"; the carried key stays where it is");
        return;
    }
    auto it = std::find_if(keys.begin(), keys.end(), [this](const engine::Handle<engine::GameObject>& k) {
        return k.Get() == gameObject();
    });
    // A key missing from the list (a later key's start emptied it) reads as place -1.
    const float i = it == keys.end() ? -1.0f : static_cast<float>(it - keys.begin());
    // A parent mirrored by a negative x scale gives a negative facing, which puts the row on its
    // other side.
    const float facing = marker->parent() ? marker->parent()->transform().localScale().x : 1.0f;
    const engine::Vec3 target =
        marker->transform().position() + engine::Vec3(-facing * kRowSpacing * i, 0, 0);
    // Keys further back follow more slowly: place 0 divides the rate by 1, while place 2 divides
    // it by 0.5 * 2 + 1 = 2 and so covers 2.5 instead of 5 per second.
    MoveTowards(target, time().deltaTime * kFollowRate / (kRowSpacing * i + 1));
}

void Key::Glide() {
    engine::GameObject* target = lockTransform.Get();
    if (!target) {
        log().ErrorOnce(this, Where() + "lockActive is set but lockTransform names no object");
        return;
    }
    MoveTowards(target->transform().position() + engine::Vec3(0, 0, -1), time().deltaTime * kGlideRate);
}

}  // namespace fakeout
