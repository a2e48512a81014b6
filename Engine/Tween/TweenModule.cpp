#include "Engine/Tween/Tween.h"

namespace engine {
void InstallTweens(Runtime&) {}
}  // namespace engine
