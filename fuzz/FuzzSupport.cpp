/*
 * Gives a fuzz target a folder it may write into, helpers that cut up its input, and a runtime to
 * load the result. The first MirrorGameDir call builds a tree of symlinks for this process, and
 * later calls return the same path. WriteFile unlinks its target before writing, so a write lands
 * in that tree and not in the sources behind it. A broken invariant ends in Violation, whose abort
 * the fuzzer records as a crash.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/Engine.h"

namespace fakeout::fuzz {

namespace fs = std::filesystem;

namespace {

std::string& MirrorPath() {
    static std::string path;
    return path;
}

void RemoveMirror() {
    std::error_code ec;
    if (!MirrorPath().empty()) fs::remove_all(MirrorPath(), ec);
}

// Links every file of `from` into `to`, recreating the folders, so that writing a new file into
// the copy never touches the shipped tree.
void MirrorTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        const fs::path target = to / e.path().filename();
        if (e.is_directory())
            MirrorTree(e.path(), target);
        else
            fs::create_symlink(fs::absolute(e.path()), target);
    }
}

}  // namespace

std::string ShippedGameDir() {
    return FAKEOUT_SOURCE_GAME_DIR;
}

const std::string& MirrorGameDir() {
    if (MirrorPath().empty()) {
        const fs::path dir = fs::temp_directory_path() / ("fakeout-fuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        // abort skips exit handlers, so an earlier process with this id may have left its folder,
        // and create_symlink throws on a name that exists.
        fs::remove_all(dir, ec);
        MirrorTree(fs::path(ShippedGameDir()) / "Scenes", dir / "Scenes");
        MirrorTree(fs::path(ShippedGameDir()) / "Data", dir / "Data");
        MirrorPath() = dir.string();
        // MirrorPath's string was constructed before this registration, so it is destroyed only
        // after RemoveMirror has read it.
        std::atexit(RemoveMirror);
    }
    return MirrorPath();
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::remove(path, ec);  // a link to a shipped file must not be written through
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string_view SplitParts(std::string_view text, std::string_view& second) {
    constexpr std::string_view kMark = "\n%%\n";
    const size_t at = text.find(kMark);
    if (at == std::string_view::npos) {
        // Leaves a null data pointer, which the preference target reads as "no backup"; an empty
        // part after a mark is empty too, but its pointer is not null.
        second = {};
        return text;
    }
    second = text.substr(at + kMark.size());
    return text.substr(0, at);
}

std::unique_ptr<engine::Runtime> MakeRuntime(const std::string& gameDir) {
    engine::RuntimeConfig config;
    config.gameDir = gameDir;
    config.seed = 1;
    // Only the variable's presence counts, so even an empty value turns the echo on.
    config.echoLog = std::getenv("FAKEOUT_FUZZ_LOG") != nullptr;
    engine::EngineOptions options;
    options.headless = true;
    auto runtime = engine::CreateRuntime(config, options);
    if (!runtime) Violation("a headless runtime could not be made");
    return runtime;
}

void Violation(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace fakeout::fuzz
