#include "Engine/Animation/Animator.h"

namespace engine {
void InstallAnimation(Runtime&) {}
}  // namespace engine
