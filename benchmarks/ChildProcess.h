#pragma once
// Running the game (or a floor) as a process of its own, for the figures only a whole process
// shows: start-up, idle CPU, peak memory.

#include <functional>
#include <string>
#include <vector>

namespace fakeout::bench {

struct ChildFigures {
    bool ran = false;  // exited with status 0
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMiB = 0;
};

// The fakeout binary beside the benchmarks' folder, or $FAKEOUT_GAME_BINARY.
std::string GameBinary();

// Runs `child` in a forked process with its output silenced and SDL's audio driver set; the
// child exits when `child` returns (or earlier by itself).
ChildFigures RunChild(const char* audioDriver, const std::function<void()>& child);

// Runs the game binary with these arguments.
ChildFigures RunGame(const std::string& binary, const char* audioDriver,
                     const std::vector<std::string>& args);

}  // namespace fakeout::bench
