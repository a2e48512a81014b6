#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the default and asan presets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# Benchmarks are built by the default preset; run them briefly so they cannot rot.
if [ -x build/default/benchmarks/fakeout_benchmarks ]; then
  build/default/benchmarks/fakeout_benchmarks --benchmark_min_time=0.01 >/dev/null
fi
