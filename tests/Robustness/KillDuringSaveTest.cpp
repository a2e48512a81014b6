// Saves must survive being killed at any moment: a child process saves in a loop with an
// increasing counter and is killed with SIGKILL at random times; after each kill the store
// must read as the last save the child confirmed or the one it was making, never older,
// never torn and never unreadable.
//
// FAKEOUT_KILL_ROUNDS sets the number of kills (default 300); the run also stops after
// FAKEOUT_KILL_SECONDS (default 45) of wall time, to stay inside the CI budget.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Support/Harness.h"

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string TextFor(int n) {
    std::string text = "save " + std::to_string(n) + " ";
    while (text.size() < 6000) text += std::to_string(n % 10);
    return text;
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // read end of its standard output
};

Child Launch(const std::string& folder) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(FAKEOUT_SAVE_LOOP, FAKEOUT_SAVE_LOOP, folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Reads what the child printed into `pending`, waiting at most `ms`; false at end of file.
bool Drain(int fd, std::string& pending, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    return true;
}

// The last complete line of the child's output, or `fallback` when it printed none.
int LastConfirmed(const std::string& out, int fallback) {
    size_t end = out.rfind('\n');
    if (end == std::string::npos) return fallback;
    size_t start = out.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::atoi(out.substr(start, end - start).c_str());
}

TEST(KillDuringSave, StoreReadsAsTheLastOrTheNextSave) {
    const int rounds = EnvInt("FAKEOUT_KILL_ROUNDS", 300);
    const auto budget = std::chrono::seconds(EnvInt("FAKEOUT_KILL_SECONDS", 45));
    const std::string folder = fakeout::test::MakeTempDir("kill");
    std::mt19937 rng(static_cast<uint32_t>(EnvInt("FAKEOUT_KILL_SEED", 14)));
    // Most kills land while the saver is saving (after its first save, within the next few);
    // some land while it starts and reads the store.
    std::uniform_int_distribution<int> delayUs(0, 4000);
    std::bernoulli_distribution duringStart(0.1);

    const auto start = std::chrono::steady_clock::now();
    int stored = 0;
    int done = 0;
    int caughtMidSave = 0;  // kills after which the store held a save the child never confirmed
    for (; done < rounds && std::chrono::steady_clock::now() - start < budget; ++done) {
        Child child = Launch(folder);
        ASSERT_GT(child.pid, 0) << "cannot start " << FAKEOUT_SAVE_LOOP;
        std::string out;
        if (!duringStart(rng)) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp)
                Drain(child.out, out, 1);
        }
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        while (std::chrono::steady_clock::now() < killAt) Drain(child.out, out, 0);
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        while (Drain(child.out, out, 0)) {
        }
        ::close(child.out);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << done << ": the saver ended by itself (status " << status << ")";

        const int confirmed = LastConfirmed(out, stored);
        engine::Log log;
        log.SetEcho(false);
        engine::Prefs prefs(folder, log);
        const int now = prefs.GetInt("Counter", 0);
        SCOPED_TRACE("round " + std::to_string(done) + ", confirmed " + std::to_string(confirmed));
        ASSERT_TRUE(now == confirmed || now == confirmed + 1) << "the store reads save " << now;
        if (now > 0) {
            ASSERT_EQ(prefs.GetString("Text"), TextFor(now)) << "the store is torn";
        }
        ASSERT_FALSE(log.Contains("unreadable")) << log.Entries().back().text;
        ASSERT_FALSE(std::filesystem::exists(folder + "/prefs.json.corrupt"));
        if (now == confirmed + 1) ++caughtMidSave;
        stored = now;
    }
    // Too few rounds would prove little; a machine that slow should say so.
    EXPECT_GE(done, std::min(rounds, 50)) << "only " << done << " kills within the time budget";
    RecordProperty("kills", done);
    RecordProperty("caught_mid_save", caughtMidSave);
    std::printf("%d kills, %d after a save the saver had not confirmed, last save %d\n", done, caughtMidSave,
                stored);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
