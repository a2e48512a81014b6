#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the default and asan presets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Unformatted code fails the run before anything is built.
bash tools/check-format.sh
# One compile job per core, but no more than memory allows (sanitizer builds are hungry).
jobs="$(nproc)"
mem_gb="$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 16)"
if [ "$mem_gb" -gt 0 ] && [ $((mem_gb / 2)) -lt "$jobs" ]; then jobs=$((mem_gb / 2)); fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The game as a user gets it: the release build (profiled, then optimised by the profile), its
# staged install started under Xvfb, the .deb and its contents, and every recorded replay played
# by its binary to the end its name gives.
bash tools/build-release.sh
bash tools/check-install.sh build/release
bash tools/check-replays.sh build/release
# Each loader's fuzz target runs briefly when clang is there, so that an input that crashes a
# loader again fails the run (fuzz/run.sh runs them longer; see docs/robustness.md).
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  fuzz_jobs=$((jobs < 6 ? jobs : 6))
  bash fuzz/run.sh -r "${FAKEOUT_FUZZ_RUNS:-4000}" -t "${FAKEOUT_FUZZ_SECONDS:-90}" -j "$fuzz_jobs"
fi
# Benchmarks are built by the default and release presets; run the release ones (what the
# figures in docs/performance.md measure) briefly so they cannot rot.
if [ -x build/release/benchmarks/fakeout_benchmarks ]; then
  build/release/benchmarks/fakeout_benchmarks --benchmark_min_time=0.01 >/dev/null
fi
