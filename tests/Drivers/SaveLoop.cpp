// Saves preferences in a loop through the real store, for the kill-during-save test:
//   fakeout_save_loop FOLDER
// Each round stores "Counter" = n and a text derived from n, saves, and only then writes
// "n\n" to standard output, so that the last line printed is a save that completed. It starts
// from the counter already stored, and runs until it is killed (or a save fails).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Prefs.h"

namespace {

// Long enough that a write spans more than one page, so a torn file would show.
std::string TextFor(int n) {
    std::string text = "save " + std::to_string(n) + " ";
    while (text.size() < 6000) text += std::to_string(n % 10);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    engine::Log log;
    log.SetEcho(false);
    engine::Prefs prefs(argv[1], log);
    for (int n = prefs.GetInt("Counter", 0) + 1;; ++n) {
        prefs.SetInt("Counter", n);
        prefs.SetString("Text", TextFor(n));
        if (!prefs.Save()) {
            std::fprintf(stderr, "save %d failed\n", n);
            return 1;
        }
        const std::string line = std::to_string(n) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
}
