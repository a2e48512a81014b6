#pragma once
// Assembles a runtime with every platform module: physics, tweens, animation, input, UI,
// audio, rendering and application services.

#include <memory>

#include "Engine/Core/Runtime.h"
#include "Engine/EngineOptions.h"

namespace engine {

std::unique_ptr<Runtime> CreateRuntime(const RuntimeConfig& config, const EngineOptions& options);

// Presentation modules (input, UI, audio, rendering, app services); false when a window
// was asked for and none could be opened.
bool InstallPresentation(Runtime& runtime, const EngineOptions& options);

}  // namespace engine
