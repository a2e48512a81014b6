#include "Engine/Physics/PhysicsModule.h"

namespace engine {
void InstallPhysics(Runtime&) {}
}  // namespace engine
