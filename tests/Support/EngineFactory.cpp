#include "EngineFactory.h"

namespace fakeout::test {

std::unique_ptr<engine::Runtime> MakeHeadlessRuntime(const engine::RuntimeConfig& config) {
    auto rt = std::make_unique<engine::Runtime>(config);
    return rt;
}

}  // namespace fakeout::test
