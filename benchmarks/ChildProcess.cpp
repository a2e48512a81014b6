/*
 * Forks a child, waits for it and turns the kernel's accounting into wall time, CPU time and peak
 * memory. RunGame gives RunChild a body that replaces the child with the game binary, so both
 * share one path of setup and measurement. When the fork or the wait fails, the figures keep their
 * defaults.
 */
#include "ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fakeout::bench {

std::string GameBinary() {
    if (const char* env = std::getenv("FAKEOUT_GAME_BINARY")) return env;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Two levels up from the executable: build/x/benchmarks/bench gives build/x/fakeout.
    return ec ? std::string() : (self.parent_path().parent_path() / "fakeout").string();
}

ChildFigures RunChild(const char* audioDriver, const std::function<void()>& child) {
    ChildFigures out;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return out;
    if (pid == 0) {
        setenv("SDL_AUDIODRIVER", audioDriver, 1);
        // The child's own output is not part of the figure.
        if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
        if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
        child();
        // Skips the exit handlers and static destructors inherited from the parent, which must not
        // run twice.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // Reports this child's usage alone, where getrusage would mix in children waited for earlier.
    if (wait4(pid, &status, 0, &usage) != pid) return out;
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    out.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    out.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return out;
}

ChildFigures RunGame(const std::string& binary, const char* audioDriver,
                     const std::vector<std::string>& args) {
    return RunChild(audioDriver, [&] {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails; the nonzero status leaves ran false.
        _exit(127);
    });
}

}  // namespace fakeout::bench
