#pragma once
// The few process-wide platform services the game's entry point needs, so that game code
// never reaches SDL itself.

#include <string>

namespace engine {

// Why the last platform call failed (a window that would not open, say); empty when unknown.
std::string PlatformError();
// The folder of the running executable, with a trailing separator; empty when unknown.
std::string ExecutableFolder();
// Shuts the platform layer down; call once, after the last runtime is gone.
void ShutdownPlatform();

}  // namespace engine
