// What a save does to the folder, step by step: this test binary puts its own rename, link
// and fsync in front of the C library's, records each call on the test's folder and looks
// after each whether prefs.json is there. Outside a recording they only pass through.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"
#include "Support/Harness.h"

namespace fs = std::filesystem;

namespace {

// One recording at a time, shared by the three wrappers and the test. storeWentMissing is sticky:
// once a step finds prefs.json gone it stays true, even if a later step brings the file back.
struct Recording {
    bool on = false;
    std::string folder;
    std::vector<std::string> steps;
    bool storeWentMissing = false;
};
Recording recording;

template <class F>
F Real(const char* name) {
    // RTLD_NEXT looks behind this binary in the search order and so finds the C library's
    // function. A lookup that began with this binary would return the wrapper itself and recurse
    // without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string Short(const std::string& path) {
    const std::string prefix = recording.folder + "/";
    // The folder's own path has no trailing slash, so the prefix test below would not match it.
    if (path == recording.folder) return "<folder>";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

void Note(const std::string& step) {
    if (!recording.on) return;
    recording.steps.push_back(step);
    // The wrappers call this after the real function has returned, so the look at the folder shows
    // the state that very step left behind.
    if (!fs::exists(recording.folder + "/prefs.json")) recording.storeWentMissing = true;
}

std::string PathOf(int fd) {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("?");
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    int r = Real<int (*)(const char*, const char*)>("rename")(from, to);
    Note("rename " + Short(from) + " " + Short(to));
    return r;
}

extern "C" int link(const char* from, const char* to) noexcept {
    int r = Real<int (*)(const char*, const char*)>("link")(from, to);
    Note("link " + Short(from) + " " + Short(to));
    return r;
}

extern "C" int fsync(int fd) {
    const std::string path = recording.on ? PathOf(fd) : std::string();
    int r = Real<int (*)(int)>("fsync")(fd);
    Note("fsync " + Short(path));
    return r;
}

namespace {

TEST(PrefsDurability, ASaveNeverLeavesTheStoreMissingAndSyncsTheFolderAfterItsRenames) {
    // /proc/self/fd gives resolved paths. Without canonical, a temporary folder reached through a
    // symbolic link would not match them in Short.
    std::string dir = fs::canonical(fakeout::test::MakeTempDir("prefs-durable")).string();
    engine::Log log;
    log.SetEcho(false);
    engine::Prefs p(dir, log);
    p.SetInt("Coins", 1);
    ASSERT_TRUE(p.Save());  // from here on there is a store to replace

    p.SetInt("Coins", 2);
    // Assigning a whole new Recording also clears the steps and the sticky flag.
    recording = {true, dir, {}, false};
    ASSERT_TRUE(p.Save());
    recording.on = false;

    std::string trace;
    for (const auto& s : recording.steps) trace += s + "\n";
    EXPECT_FALSE(recording.storeWentMissing) << "prefs.json must exist after every step:\n" << trace;
    ASSERT_FALSE(recording.steps.empty());
    // Gives the index of the first matching step, or -1. As fileSynced is checked to be at least
    // 0, a renamedIn above it also proves that the rename took place.
    auto at = [&](const std::string& step) {
        for (size_t i = 0; i < recording.steps.size(); ++i)
            if (recording.steps[i] == step) return static_cast<int>(i);
        return -1;
    };
    const int fileSynced = at("fsync prefs.json.tmp");
    const int renamedIn = at("rename prefs.json.tmp prefs.json");
    ASSERT_GE(fileSynced, 0) << trace;
    ASSERT_GT(renamedIn, fileSynced) << "the new file is on disk before it takes the name:\n" << trace;
    EXPECT_EQ(recording.steps.back(), "fsync <folder>") << "the renames are made durable last:\n" << trace;

    engine::Log other;
    other.SetEcho(false);
    EXPECT_EQ(engine::Prefs(dir, other).GetInt("Coins"), 2);
    // With the store gone, a new Prefs has just the backup to read, which holds the 1 from the
    // save before the recording.
    fs::remove(dir + "/prefs.json");
    EXPECT_EQ(engine::Prefs(dir, other).GetInt("Coins"), 1) << "the backup holds the save before";
    fs::remove_all(dir);
}

}  // namespace
