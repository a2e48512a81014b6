#pragma once
// Waypoint travel for any object (a moving hazard, a moving wall): the legs of the waypoint
// platform without track or riders, a start delay before the first leg and a positional
// move sound on every arrival.

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Tween/Tween.h"
#include "Interact/WaypointMode.h"

namespace fakeout {

class MoveScript : public engine::Component {
    ENGINE_COMPONENT(MoveScript)
public:
    // Played at the mover's position on arrival at every waypoint; none is silent.
    engine::AudioClip audioClipMove;
    // What follows the last waypoint: loop, turn back or jump to the first.
    WaypointMode rotationType = WaypointMode::Loop;
    // Curve of every leg; the tween facility's own default unless the scene picks one.
    engine::Ease ease = engine::Ease::OutQuad;
    // Wait before every leg, in seconds of game time.
    float dotDelayTime = 0;
    // Travel speed, in world units per second; the scene sets it.
    float speed = 0;
    // Holder whose children are the waypoints, in order; detached at start so they stay put.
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
    // Game time of the last start asked for. Asks made at the same game time (time scale 0)
    // fall due together and only the first can act, so one is enough; this keeps a paused
    // level from piling up routines.
    double lastStartTime = -1;
    bool askedOnce = false;
};

}  // namespace fakeout
