#pragma once
// The beep code: shortly after the level starts, a signal light and a beep play a code once,
// as groups of beeps; the size of each group is one digit of the code, which the player uses
// elsewhere in the level. All waits are game time, so the code stands still while paused.

#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace fakeout {

class SoundPassword : public engine::Component {
    ENGINE_COMPONENT(SoundPassword)
public:
    // One beep.
    engine::AudioClip bipClip;
    // The signal light, lit during each beep (required).
    engine::Handle<engine::SpriteRenderer> signalSprite;
    // How long the light shows per beep, in seconds of game time.
    float bipDuration = 0.2f;
    // Darkness after each beep, in seconds of game time.
    float delayBetweenBeeps = 0.15f;
    // Pause after each group, in seconds of game time.
    float delayBetweenGroups = 1;
    // The group sizes in order, one digit (a count of beeps) each; entries of 0 or less only wait.
    std::vector<int> bipCodeSequence;

    // The wait between the level's start and the first group, in seconds of game time.
    static constexpr float kLeadIn = 2;

    SoundPassword();
    void Fields(engine::FieldVisitor& f) override;
    void Start() override;

    bool Finished() const { return finished_; }

private:
    engine::Routine PlayBipCode();
    // A wait up to the next point of the code's schedule, so frame rounding does not pile up
    // over the beeps.
    engine::WaitForSeconds Next(float seconds);
    void Light(bool on);

    double codeBegin = 0;
    double scheduled = 0;
    bool finished_ = false;
    engine::RoutineHandle playBipCodeRoutine;
};

}  // namespace fakeout
