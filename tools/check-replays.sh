#!/usr/bin/env bash
# Plays every recorded replay (tests/Replays) in a built game binary under Xvfb and checks that
# each ends as its name says: NAME.finish.json at the real door, NAME.die.json dead. The tests
# play the same replays headless on code linked without link-time optimisation; this checks the
# binary a player gets (tools/build-release.sh) plays them the same. Replays run in parallel at
# 60 frames a second (about a minute on eight cores).
#
#   bash tools/check-replays.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

# One replay: its expected end from the file name, the frames it needs from the file.
play_one() {
  local file="$1" build="$2" work="$3"
  local name expect frames out
  name="$(basename "$file" .json)"
  case "$name" in
    *.finish) expect=finished ;;
    *.die) expect=died ;;
    *) return 0 ;;
  esac
  frames="$(python3 -c 'import json, sys; print(int(json.load(open(sys.argv[1]))["frames"]) + 240)' "$file")"
  out="$work/$name.log"
  SDL_AUDIODRIVER=dummy "$build/fakeout" --replay "$file" --frames "$frames" >"$out" 2>&1 || true
  local end
  end="$(sed -n 's/^fakeout: .* after [0-9]* frames: \([a-z]*\),.*/\1/p' "$out" | tail -1)"
  if [ "$end" = "$expect" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: ended ${end:-nowhere}, expected $expect (log: $(tail -1 "$out"))"
  fi
}
# Each replay is a run of this script of its own, on the one Xvfb display.
if [ "${1:-}" = --one ]; then
  play_one "$2" "$3" "$4"
  exit 0
fi

build="$(cd "${1:-build/release}" && pwd)"
[ -x "$build/fakeout" ] || { echo "check-replays: no $build/fakeout" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "check-replays: xvfb-run is missing (tools/setup.sh installs it)" >&2; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/fakeout-replays.XXXXXX")"
trap 'rm -rf "$work"' EXIT

ls tests/Replays/*.json | xvfb-run -a -s "-screen 0 1280x720x24" \
  xargs -P "$(nproc)" -I{} bash tools/check-replays.sh --one {} "$build" "$work" | sort >"$work/results"
cat "$work/results"
if grep -q '^FAIL' "$work/results"; then
  echo "check-replays: $(grep -c '^FAIL' "$work/results") replays ended otherwise in $build/fakeout" >&2
  exit 1
fi
echo "check-replays: all $(wc -l <"$work/results") replays end as recorded in $build/fakeout"
