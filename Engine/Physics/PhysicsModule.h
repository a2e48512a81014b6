#pragma once

#include "Engine/Core/Runtime.h"

namespace engine {
// Adds the physics module (Box2D world, fixed stepping, contact dispatch) to a runtime.
void InstallPhysics(Runtime& runtime);
}  // namespace engine
