/*
 * Registers the component, whose methods are defined inline in its header.
 */
#include "UI/InteractButton.h"

namespace fakeout {
ENGINE_REGISTER_COMPONENT(InteractButton);
}  // namespace fakeout
