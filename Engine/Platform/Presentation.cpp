/*
 * Installs nothing and reports success, whatever runtime and options it gets.
 */
#include "Engine/Engine.h"

namespace engine {
bool InstallPresentation(Runtime&, const EngineOptions&) { return true; }
}  // namespace engine
