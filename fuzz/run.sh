#!/usr/bin/env bash
# Runs the loader fuzz targets of the `fuzz` preset.
#   fuzz/run.sh [-r RUNS] [-t SECONDS] [-j JOBS] [TARGET...]
# RUNS executions (default 4000) or SECONDS (default 60) per target, whichever ends first;
# JOBS targets at once (default 3). Without targets, all six. The seed corpus is made fresh
# under build/fuzz/corpus/ from the shipped scenes and data plus fuzz/corpus/<target>/;
# findings land in build/fuzz/findings/. Exits non-zero when any target crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=4000
seconds=60
jobs=3
while getopts "r:t:j:" opt; do
  case "$opt" in
    r) runs="$OPTARG" ;;
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(scene prefs language animator sprite sound); fi

# The targets write their inputs to files; memory-backed storage keeps fsync cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
bin=build/fuzz/fuzz
out=build/fuzz/findings
mkdir -p "$out"

# Seeds: the shipped files each loader reads, and the hand-made ones of the repo.
seed() {
  local t="$1" dir="build/fuzz/corpus/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ -d "fuzz/corpus/$t" ]; then cp fuzz/corpus/"$t"/* "$dir"/ 2>/dev/null || true; fi
  case "$t" in
    scene)
      cp Game/Scenes/*.json "$dir"/
      for f in Game/Scenes/Templates/*.json; do
        { printf '{"objects": [{"template": "Templates/Fuzz.json", "position": [0, 1]}]}\n%%%%\n'
          cat "$f"; } >"$dir/template-$(basename "$f")"
      done ;;
    language) cp Game/Data/Languages/*.json "$dir"/ ;;
    animator) cp Game/Data/Animations/*.json "$dir"/ ;;
    sprite)
      grep -oh '"sprite": "[^"]*"' Game/Scenes/*.json Game/Scenes/Templates/*.json | sort -u |
        sed 's/^"sprite": "//; s/"$//' | while read -r s; do
          printf '%s' "$s" >"$dir/shipped-$(printf '%s' "$s" | md5sum | cut -c1-12)"
        done ;;
    sound)
      find Game/Data/Sounds \( \( -name '*.wav' -size -16k \) -o \( -name '*.ogg' -size -60k \) \) \
        -exec cp {} "$dir"/ \; ;;
  esac
}

one() {
  local t="$1"
  seed "$t"
  mkdir -p "$out/$t"
  local log="$out/$t.log"
  # The dummy drivers keep SDL off any real device; leak checks stay on, but for one
  # library's own (fuzz/lsan.supp).
  if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
    "$bin/fuzz_$t" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="fuzz/dict/$t.dict" -artifact_prefix="$out/$t/" -print_final_stats=1 \
    "build/fuzz/corpus/$t" >"$log" 2>&1; then
    echo "fuzz $t: clean, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') executions"
  else
    echo "fuzz $t: FAILED (see $log)"
    grep -m3 -E "ERROR|runtime error|fuzz invariant|out-of-memory|Assertion" "$log" || true
    return 1
  fi
}

for t in "${targets[@]}"; do
  [ -x "$bin/fuzz_$t" ] || { echo "fuzz $t: not built (cmake --preset fuzz && cmake --build --preset fuzz)"; exit 2; }
done
for t in "${targets[@]}"; do
  rm -f "$out/$t.rc"
  (set +e; one "$t"; echo $? >"$out/$t.rc") &
  while (($(jobs -rp | wc -l) >= jobs)); do sleep 0.2; done
done
wait
status=0
for t in "${targets[@]}"; do [ "$(cat "$out/$t.rc" 2>/dev/null)" = 0 ] || status=1; done
exit "$status"
