/*
 * Registers the physics test components, so that scene text can name them by type, and counts a
 * probe's recorded lines.
 */
#include "PhysicsTestComponents.h"

#include <algorithm>

namespace physicstest {

ENGINE_REGISTER_COMPONENT(PhysicsTestProbe);
ENGINE_REGISTER_COMPONENT(PhysicsTestMover);
ENGINE_REGISTER_COMPONENT(PhysicsTestPusher);
ENGINE_REGISTER_COMPONENT(PhysicsTestExitListener);
ENGINE_REGISTER_COMPONENT(PhysicsTestDerivedExitListener);

int PhysicsTestProbe::Count(const std::string& prefix) const {
    // Searching back from position 0 matches only at a line's start; an empty prefix counts every
    // line.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

}  // namespace physicstest
