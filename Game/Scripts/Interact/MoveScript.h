#pragma once
// Waypoint travel for any object (a moving hazard, a moving wall): the legs of the waypoint
// platform without track or riders, a start delay before the first leg and a positional
// move sound on every arrival.

#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"
#include "Engine/Tween/Tween.h"

namespace fakeout {

class MoveScript : public engine::Component {
    ENGINE_COMPONENT(MoveScript)
public:
    enum class RotationType {
        Loop = 0,
        StartEnd = 1,
        Teleportation = 2,
    };

    // Played at the mover's position on arrival at every waypoint; none is silent.
    engine::AudioClip audioClipMove;
    RotationType rotationType = RotationType::Loop;
    // Curve of every leg; the tween facility's own default unless the scene picks one.
    engine::Ease ease = engine::Ease::OutQuad;
    float dotDelayTime = 0;
    float speed = 0;
    engine::Handle<engine::GameObject> moveTargetDots;
    // Game seconds between a frame and the leg start it asks for (so also before the first leg).
    float startDelayTime = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    int ActiveDot() const { return activeDot; }
    bool MoveActive() const { return moveActive; }
    bool Reverse() const { return reverse; }

private:
    bool Move();
    void Arrive();
    engine::Routine StartDelay();

    int activeDot = 1;
    bool moveActive = false;
    bool reverse = false;
    bool setupLogged = false;
    // Game time of the last start asked for. Asks made at the same game time (time scale 0)
    // fall due together and only the first can act, so one is enough; this keeps a paused
    // level from piling up routines.
    double lastStartTime = -1;
    bool askedOnce = false;
};

}  // namespace fakeout

template <>
struct engine::EnumNames<fakeout::MoveScript::RotationType> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names() {
        static const std::vector<std::string> n = {"Loop", "StartEnd", "Teleportation"};
        return n;
    }
};
