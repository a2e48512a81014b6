#pragma once
// What a waypoint mover (the platform, the plain mover) does after its last waypoint. Scene
// files name the modes in their "rotationType" field.

#include <string>
#include <vector>

#include "Engine/Core/EnumNames.h"

namespace fakeout {

enum class WaypointMode {
    Loop = 0,           // on to waypoint 0, a closed circuit
    StartEnd = 1,       // back through the waypoints to 0, then forward again
    Teleportation = 2,  // placed at waypoint 0 at once, then on to 1
};

}  // namespace fakeout

template <>
struct engine::EnumNames<fakeout::WaypointMode> {
    static constexpr bool kDefined = true;
    static const std::vector<std::string>& Names();
};
