/*
 * Registers the component type with the engine and does nothing more.
 */
#include "Interact/RotationObjectJump.h"

namespace fakeout {

ENGINE_REGISTER_COMPONENT(RotationObjectJump);

}  // namespace fakeout
