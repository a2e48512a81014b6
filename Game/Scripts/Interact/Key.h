#pragma once
// A key: lies in the level until the character touches it, then trails the character in a row
// behind the marker "KeyTargetPos" (a child of the character's root) with the other carried
// keys. When its trigger area touches an object tagged "Lock" it flies into the lock, and
// both vanish: the lock opens.
//
// Scene set-up: a trigger CircleCollider2D (grown to radius 2 once carried, so the key reaches
// a lock before the character bumps into it) and a kinematic Rigidbody2D, without which the
// key, moved by code, would never meet a lock's static collider.

#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Tween/Tween.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace fakeout {

class Key : public engine::Component {
    ENGINE_COMPONENT(Key)
public:
    // Played when the character picks the key up.
    engine::AudioClip audioClipPickUp;
    // Played when the key has flown into a lock.
    engine::AudioClip audioClipLock;
    // Glide mode: the object the key glides to every frame.
    engine::Handle<engine::GameObject> lockTransform;
    // Glide mode on: the key glides to lockTransform instead of trailing the character.
    bool lockActive = false;

    // Radius of the trigger circle once carried, in world units.
    static constexpr float kCarriedRadius = 2;
    // Distance between carried keys in the row, in world units.
    static constexpr float kRowSpacing = 0.5f;
    // Share of the way to its place in the row a carried key covers per second (the first key).
    static constexpr float kFollowRate = 5;
    // Share of the way to the glide target covered per second.
    static constexpr float kGlideRate = 4;
    // Seconds of game time of the flight into a lock.
    static constexpr float kFlightSeconds = 0.5f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    bool Carried() const { return keyTargetActive; }
    bool Flying() const { return flight.IsActive(); }

    // The carried keys in pickup order; every key's start empties it, so it holds only keys
    // picked up in the current scene.
    static std::vector<engine::Handle<engine::GameObject>> keys;

private:
    void FollowRow();
    void Glide();
    void FlyInto(engine::GameObject& lockObject);
    void Arrive(engine::Handle<engine::GameObject> lockObject);
    void MoveTowards(engine::Vec3 target, float t);
    void PlaySound(const engine::AudioClip& clip);
    // The start of this key's error lines, built only when one is written.
    std::string Where() const;

    engine::Handle<engine::GameObject> keyTargetPos;
    bool keyTargetActive = false;
    engine::Tween flight;
};

}  // namespace fakeout
