#pragma once
// What the in-process benchmarks share: a scratch folder for preferences and the median.

#include <string>
#include <vector>

namespace fakeout::bench {

// A fresh folder under /tmp for one benchmark's preferences, removed with it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // "/tmp" itself when no folder could be made (then nothing is removed).
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

double Median(std::vector<double> v);

}  // namespace fakeout::bench
