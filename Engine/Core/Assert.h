#pragma once
// ENGINE_ASSERT(cond, msg): a broken engine invariant (a fault in our code, never in game
// data) stops a Debug build at once, naming the check and where it failed. Release builds
// compile the check out entirely, so it costs nothing on the phone. Bad scene data or a
// missing collaborator is a log line, not an assertion.

#ifdef NDEBUG
#define ENGINE_ASSERTIONS_ON 0
#define ENGINE_ASSERT(cond, msg) ((void)0)
#else
#define ENGINE_ASSERTIONS_ON 1
#define ENGINE_ASSERT(cond, msg) \
    ((cond) ? (void)0 : ::engine::AssertionFailed(#cond, msg, __FILE__, __LINE__))
#endif

namespace engine {

// Prints the failed check to standard error and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine
