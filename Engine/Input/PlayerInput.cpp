/*
 * Exposes the input callbacks by name to field visitors and registers the component.
 */
#include "Engine/Input/Input.h"

namespace engine {

void PlayerInput::Fields(FieldVisitor& f) {
    f("onMove", onMove);
    f("onJump", onJump);
    f("onInteract", onInteract);
}

ENGINE_REGISTER_COMPONENT(PlayerInput);

}  // namespace engine
