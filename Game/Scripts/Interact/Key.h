#pragma once
// A key: lies in the level until the character touches it, then trails the character in a row
// behind the marker "KeyTargetPos" (a child of the character's root) with the other carried
// keys. When its trigger area touches an object tagged "Lock" it flies into the lock, and
// both vanish: the lock opens.
//
// Scene set-up: a trigger CircleCollider2D (grown to radius 2 once carried, so the key reaches
// a lock before the character bumps into it) and a kinematic Rigidbody2D, without which the
// key, moved by code, would never meet a lock's static collider.

#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

class Key : public engine::Component {
    ENGINE_COMPONENT(Key)
public:
    engine::AudioClip audioClipPickUp;
    engine::AudioClip audioClipLock;
    // The carried keys in pickup order; every key's start empties it, so it holds only keys
    // picked up in the current scene.
    static std::vector<engine::Handle<engine::GameObject>> keys;
    // Glide mode: the key glides to this object every frame.
    engine::Handle<engine::GameObject> lockTransform;
    bool lockActive = false;

    static constexpr float kCarriedRadius = 2;
    static constexpr float kRowSpacing = 0.5f;
    static constexpr float kFollowRate = 5;
    static constexpr float kGlideRate = 4;
    static constexpr float kFlightSeconds = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool carried() const { return keyTargetActive; }
    bool flying() const { return flight.IsActive(); }

private:
    void FollowRow();
    void Glide();
    void FlyInto(engine::GameObject& lockObject);
    void Arrive(engine::Handle<engine::GameObject> lockObject);
    void MoveTowards(engine::Vec3 target, float t);
    void PlaySound(const engine::AudioClip& clip);
    void LogOnce(bool& logged, const std::string& what);

    engine::Handle<engine::GameObject> keyTargetPos;
    bool keyTargetActive = false;
    engine::Tween flight;
    bool markerMissingLogged = false;
    bool glideTargetMissingLogged = false;
    bool lockMissingLogged = false;
};

}  // namespace fakeout
