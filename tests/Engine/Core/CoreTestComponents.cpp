/*
 * Registers the test components so that scene text can name them by type, and extracts their
 * lifecycle lines from the log.
 */
#include "CoreTestComponents.h"

namespace coretest {

ENGINE_REGISTER_COMPONENT(CoreTestRecorder);
ENGINE_REGISTER_COMPONENT(CoreTestLink);

std::vector<std::string> Lines(const engine::Log& log) {
    std::vector<std::string> out;
    // The colon is the whole filter; labels are not checked.
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Info && e.text.find(':') != std::string::npos) out.push_back(e.text);
    return out;
}

}  // namespace coretest
