#pragma once
// A music note that pulses in size and mirrors the music setting: the "on" sprite with its
// collider enabled while "MusicOn" is 1, the "off" sprite with its collider disabled while it
// is 0. Switching music off in the settings takes the note out of play.

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Prefs.h"
#include "Engine/Draw/Sprite.h"
#include "Game/Scripts/Global/PrefKeys.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class MusicEffect : public engine::Component {
    ENGINE_COMPONENT(MusicEffect)
public:
    // Smallest size factor of the pulse, times the scene's scale.
    float minScale = 0.8f;
    // Largest size factor of the pulse, times the scene's scale.
    float maxScale = 1.3f;
    // How fast the size factor moves, in factor per second.
    float speed = 2;
    // Shown while music is on.
    engine::Sprite musicOn;
    // Shown while music is off.
    engine::Sprite musicOff;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    float CurrentScale() const { return currentScale; }
    float TargetScale() const { return targetScale; }

private:
    void PickNewTargetScale();
    void FollowSetting();

    float targetScale = 1;
    float currentScale = 1;
    engine::Vec3 initialScale{1, 1, 1};
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::CachedPrefInt musicOn_{prefkeys::kMusicOn, 1};
    engine::Handle<engine::Collider2D> collider2D;
};

}  // namespace fakeout
