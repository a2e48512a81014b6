#pragma once
// Builds a runtime with every engine module, headless, as tests and bots use it.

#include <memory>

#include "Engine/Core/Runtime.h"

namespace fakeout::test {
std::unique_ptr<engine::Runtime> MakeHeadlessRuntime(const engine::RuntimeConfig& config);
}
