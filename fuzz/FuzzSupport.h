#pragma once
// Shared pieces of the fuzz targets: a private copy of the game folder whose files link to
// the shipped ones (so a target can add its own file next to them), input splitting and a
// quiet headless runtime.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Core/Runtime.h"

namespace fakeout::fuzz {

// The shipped Game/ folder of the source tree.
std::string ShippedGameDir();
// A temporary game folder mirroring the shipped one file by file, made once per process and
// removed at exit; the targets write their fuzzed file into it.
const std::string& MirrorGameDir();
// Replaces a file with the given bytes; false when it cannot be written.
bool WriteFile(const std::string& path, std::string_view bytes);

// The input as text, and its first part before a line holding only "%%" (the rest, after
// that line, in `second`; empty when there is none).
std::string AsText(const uint8_t* data, size_t size);
std::string_view SplitParts(std::string_view text, std::string_view& second);

// A headless runtime with every engine module on the given game folder, its log kept quiet
// unless FAKEOUT_FUZZ_LOG is set; preferences in memory only.
std::unique_ptr<engine::Runtime> MakeRuntime(const std::string& gameDir);

// Stops the run with a message: an invariant of a loader does not hold.
[[noreturn]] void Violation(const std::string& what);

}  // namespace fakeout::fuzz
