#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the default and asan presets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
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
# Benchmarks are built by the default preset; run them briefly so they cannot rot.
if [ -x build/default/benchmarks/fakeout_benchmarks ]; then
  build/default/benchmarks/fakeout_benchmarks --benchmark_min_time=0.01 >/dev/null
fi
