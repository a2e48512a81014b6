#include "Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertionFailed(const char* condition, const char* message, const char* file, int line) {
    // Not through the log: the runtime that owns it may be the thing that is broken.
    std::fprintf(stderr, "%s:%d: engine assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
