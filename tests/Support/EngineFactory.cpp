/*
 * Builds the test runtime, forcing headless mode whatever the caller's config holds, and hands
 * over its ownership.
 */
#include "EngineFactory.h"

#include "Engine/Engine.h"

namespace fakeout::test {

std::unique_ptr<engine::Runtime> MakeHeadlessRuntime(const engine::RuntimeConfig& config) {
    engine::EngineOptions options;
    options.headless = true;
    return engine::CreateRuntime(config, options);
}

}  // namespace fakeout::test
