#include "Engine/Engine.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Tween/Tween.h"

namespace engine {

std::unique_ptr<Runtime> CreateRuntime(const RuntimeConfig& config, const EngineOptions& options) {
    auto rt = std::make_unique<Runtime>(config);
    // Module order is the order of each phase's calls within a frame.
    InstallPhysics(*rt);
    if (!InstallPresentation(*rt, options)) return nullptr;
    InstallTweens(*rt);
    InstallAnimation(*rt);
    return rt;
}

}  // namespace engine
