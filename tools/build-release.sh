#!/usr/bin/env bash
# Builds the game as it is installed (build/release): an instrumented build plays every level's
# frames headless to profile them, and the release build is optimised by that profile, with the
# frame's hot code laid out together. The profile is taken again only when the instrumented
# build changed. Run after tools/setup.sh; extra arguments go to the release build
# (say --target fakeout).
#
#   bash tools/build-release.sh [cmake --build arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
profile=build/pgo-profile
stamp="$profile/trained"

cmake --preset pgo-train >/dev/null
cmake --build --preset pgo-train -j "$jobs"
loop=build/pgo-train/benchmarks/fakeout_level_loop

if [ ! -f "$stamp" ] || [ "$loop" -nt "$stamp" ]; then
  echo "build-release: profiling the levels' frames"
  rm -rf "$profile"
  mkdir -p "$profile"
  # Every level of the list runs and stands still (running reopens the level now and then, so
  # loading is profiled too), and the menus stand.
  levels="$(python3 -c '
import json, sys
scene = json.load(open("Game/Scenes/Boot.json"))
objects = scene["objects"] if isinstance(scene, dict) else scene
for o in objects:
    for c in o.get("components", []):
        if c.get("type") == "Levels":
            print(" ".join(c["scenes"]))
')"
  [ -n "$levels" ] || { echo "build-release: no level list in Game/Scenes/Boot.json" >&2; exit 1; }
  runs=()
  for l in $levels; do runs+=("$l running" "$l idle"); done
  runs+=("StartPage idle" "LevelSelect idle")
  # Runs share the profile files; the runtime merges them under a lock.
  printf '%s\n' "${runs[@]}" |
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy xargs -P "$jobs" -L 1 sh -c '"$0" "$1" "$2" 3000 >/dev/null' "$loop"
  # Objects built from an older profile are rebuilt from this one.
  if [ -f build/release/build.ninja ]; then cmake --build --preset release --target clean >/dev/null; fi
  touch "$stamp"
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" "$@"
