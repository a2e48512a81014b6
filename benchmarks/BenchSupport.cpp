/*
 * Makes and removes a benchmark's scratch folder and picks the median of its samples.
 */
#include "BenchSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

namespace fakeout::bench {

ScratchFolder::ScratchFolder() {
    char folder[] = "/tmp/fakeout-bench-XXXXXX";
    path_ = mkdtemp(folder) ? folder : "/tmp";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ec);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // For an even count, the upper middle: 1, 2, 3, 4 gives 3.
    return v[v.size() / 2];
}

}  // namespace fakeout::bench
