/*
 * Carries a mover along the children of a dots object, one tween per leg. StartWaypointLeg travels
 * to the child at activeDot, and NextWaypoint picks the index for the leg after it. The caller
 * owns activeDot and reverse and must keep them between calls.
 */
#include "Interact/WaypointTravel.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"

const std::vector<std::string>& engine::EnumNames<fakeout::WaypointMode>::Names() {
    static const std::vector<std::string> n = {"Loop", "StartEnd", "Teleportation"};
    return n;
}

namespace fakeout {

bool StartWaypointLeg(engine::Component& mover, const WaypointLeg& leg, int& activeDot, const char* what,
                      engine::TweenCallback arrive) {
    const int count = leg.dots ? static_cast<int>(leg.dots->childCount()) : 0;
    // The index steps in NextWaypoint rely on two waypoints: with one, Teleportation would pick 1
    // and StartEnd -1, both out of range.
    if (count < 2) {
        mover.log().ErrorOnce(&mover, std::string(mover.TypeName()) + " on \"" + mover.gameObject()->Path() +
                                          "\": moveTargetDots needs at least two waypoints; the " + what +
                                          " stays put");
        return false;
    }
    // Waypoints removed at run time must not leave the index pointing past the end.
    if (activeDot < 0 || activeDot >= count) activeDot = 0;
    const engine::Vec3 dot = leg.dots->GetChild(static_cast<size_t>(activeDot))->transform().position();
    // The mover keeps its own z, so a leg changes only x and y.
    const engine::Vec3 target{dot.x, dot.y, mover.transform().position().z};
    engine::Tween::Move(*mover.gameObject(), target, leg.speed)
        .SetSpeedBased()
        .SetDelay(leg.delay)
        .SetEase(leg.ease)
        .OnComplete(std::move(arrive));
    return true;
}

void NextWaypoint(engine::Component& mover, engine::GameObject* dots, int& activeDot, bool& reverse,
                  WaypointMode mode) {
    const int count = dots ? static_cast<int>(dots->childCount()) : 0;
    activeDot += reverse ? -1 : 1;
    if (activeDot < count && activeDot >= 0) return;
    switch (mode) {
        case WaypointMode::Loop:
            activeDot = 0;
            break;
        case WaypointMode::Teleportation:
            if (count > 0) mover.transform().SetPosition(dots->GetChild(0)->transform().position());
            activeDot = 1;
            break;
        case WaypointMode::StartEnd:
            reverse = !reverse;
            // The mover already stands on the end waypoint, so the turn skips it: with 4
            // waypoints, stepping past 3 gives 4 and picks 2, while stepping below 0 gives -1 and
            // picks 1.
            activeDot = reverse ? count - 2 : 1;
            break;
    }
}

}  // namespace fakeout
