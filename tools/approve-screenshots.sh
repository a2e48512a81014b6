#!/usr/bin/env bash
# Re-approves every picture of the approved-screenshot test: builds the scene tests, draws each
# screen headless and writes it to tests/Approved/ as the new approved set. Look at the pictures
# (and at `git diff --stat tests/Approved`) before committing them.
#   tools/approve-screenshots.sh [preset]    (default preset: default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j 6 --target game_scenes_tests
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FAKEOUT_APPROVE=1 \
    "build/$preset/tests/game_scenes_tests" --gtest_filter='ApprovedScreenshots.*'
echo "approved: $(ls tests/Approved/*.png | wc -l) pictures, $(du -sh tests/Approved | cut -f1) in tests/Approved"
