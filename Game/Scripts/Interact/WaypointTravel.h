#pragma once
// What the waypoint movers (the platform and the plain mover) share: one leg of travel to the
// current waypoint, and the choice of the next one by the travel mode.

#include "Engine/Tween/Tween.h"
#include "Interact/WaypointMode.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace fakeout {

struct WaypointLeg {
    engine::GameObject* dots;  // the waypoints are its children, in order
    float speed;               // world units per second
    float delay;               // seconds of game time before the leg
    engine::Ease ease;
};

// Starts the speed-based tween to waypoint `activeDot` (a stale index wraps to 0) and calls
// `arrive` when it ends. False, with one error per mover naming `what`, when there are fewer
// than two.
bool StartWaypointLeg(engine::Component& mover, const WaypointLeg& leg, int& activeDot, const char* what,
                      engine::TweenCallback arrive);

// After a leg: steps `activeDot` on, and at either end applies the travel mode (wrap, turn
// back, or jump to waypoint 0).
void NextWaypoint(engine::Component& mover, engine::GameObject* dots, int& activeDot, bool& reverse,
                  WaypointMode mode);

}  // namespace fakeout
