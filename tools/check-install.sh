#!/usr/bin/env bash
# Checks the game as a user gets it, after tools/build-release.sh built it (or in any other build):
#   1. `cmake --install` into a staging folder (DESTDIR), then the staged tree is moved to
#      another path and the INSTALLED binary runs a few frames under Xvfb from a working folder
#      outside the source tree, with the source tree's Game/ hidden where the system allows;
#      its log must show it read the moved tree's data (not the source tree it was built
#      from) and its screenshot must show a drawn frame;
#   2. the staged file list: binary, data, desktop entry, icons, software-centre entry,
#      copyright; no tests, replays or designers' notes;
#   3. desktop-file-validate and appstreamcli validate on the installed files;
#   4. `cpack -G DEB`, the package's fields and file list, and lintian (errors fail, warnings
#      are printed).
# The checkers that are not installed are skipped with a note (tools/setup.sh installs them).
# Nothing is installed into the machine: everything happens in a temporary folder, removed at
# the end (FAKEOUT_KEEP_STAGE=1 keeps it and prints where).
#
#   bash tools/check-install.sh [BUILD_DIR]      (default build/release; about 20 s)
# $FAKEOUT_INSTALL_FRAMES sets how many frames the installed game runs (default 90).
set -euo pipefail
cd "$(dirname "$0")/.."
src="$(pwd)"
build="$(cd "${1:-build/release}" && pwd)"
frames="${FAKEOUT_INSTALL_FRAMES:-90}"

[ -x "$build/fakeout" ] || { echo "check-install: no $build/fakeout; run tools/build-release.sh first" >&2; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
bindir="$(sed -n 's/^FAKEOUT_INSTALL_BINDIR:STRING=//p' "$build/CMakeCache.txt")"
datadir="$(sed -n 's/^FAKEOUT_INSTALL_DATADIR:STRING=//p' "$build/CMakeCache.txt")"
if [ -z "$version" ] || [ -z "$bindir" ] || [ -z "$datadir" ]; then
  echo "check-install: no project version or install folders in $build/CMakeCache.txt" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/fakeout-install.XXXXXX")"
if [ "${FAKEOUT_KEEP_STAGE:-0}" = 1 ]; then
  trap 'echo "check-install: kept $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
failures=0
fail() {
  echo "check-install: FAIL: $*" >&2
  failures=$((failures + 1))
}
step() { echo "== check-install: $*"; }

# --- 1. staged install, moved, started --------------------------------------------------
step "staged install (DESTDIR) of $build"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log"
# The same tree at another path: the binary must find the data beside itself wherever it is.
mkdir -p "$work/elsewhere"
cp -a "$work/stage/usr" "$work/elsewhere/game"
root="$work/elsewhere/game"
[ -x "$root/$bindir/fakeout" ] || fail "no $bindir/fakeout in the installed tree"

# Where the system allows a private mount namespace, the source tree's Game/ folder (the
# development fallback compiled into the binary) is hidden under an empty tmpfs for the runs
# below, so that only the installed data can be found. The mount is private to those runs.
hide=()
if unshare -m true 2>/dev/null; then
  hide=(unshare -m)
elif unshare -rm true 2>/dev/null; then
  hide=(unshare -rm)
fi
if ((${#hide[@]})); then
  # shellcheck disable=SC2016  # expanded by the inner shell, not this one
  hide+=(sh -c 'mount -t tmpfs fakeout-hidden "$0" && exec "$@"' "$src/Game")
  step "the source tree's Game/ is hidden from the installed game"
  # A binary with no data beside it must then say where it looked, and stop.
  mkdir -p "$work/lonely"
  cp "$root/$bindir/fakeout" "$work/lonely/fakeout"
  status=0
  env -u FAKEOUT_GAME_DIR "${hide[@]}" "$work/lonely/fakeout" --frames 1 >"$work/lonely.log" 2>&1 || status=$?
  sed 's/^/  | /' "$work/lonely.log"
  [ "$status" -eq 1 ] || fail "a binary without data exited with $status, not 1"
  grep -qF "  $src/Game" "$work/lonely.log" || fail "the missing-data error does not name the folders tried"
else
  echo "check-install: no private mount namespace here; the source tree stays visible (the log proves the data's origin)"
fi

if command -v xvfb-run >/dev/null 2>&1; then
  step "start the installed game for $frames frames under Xvfb"
  mkdir -p "$work/run" "$work/home" "$work/prefs"
  status=0
  (cd "$work/run" && env -u FAKEOUT_GAME_DIR -u FAKEOUT_RECORD HOME="$work/home" \
     XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
     FAKEOUT_PREFS_DIR="$work/prefs" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
     "${hide[@]}" timeout 90 xvfb-run -a -s "-screen 0 1280x720x24" \
     "$root/$bindir/fakeout" --frames "$frames" --screenshot "$work/run/shot.png") \
    >"$work/run.log" 2>&1 || status=$?
  sed 's/^/  | /' "$work/run.log"
  [ "$status" -eq 0 ] || fail "the installed game exited with $status"
  # The data must come from the moved tree; the source tree's path must not be what it used.
  grep -qxF "fakeout: game data from $root/$datadir" "$work/run.log" ||
    fail "the installed game did not read $root/$datadir"
  if grep -F "game data from" "$work/run.log" | grep -qF "$src"; then
    fail "the installed game read the source tree"
  fi
  grep -q "^fakeout: starting with scene " "$work/run.log" || fail "no first scene was started"
  if [ -s "$work/run/shot.png" ]; then
    # A drawn frame has many colours; a window that drew nothing has one.
    colours="$(python3 - "$work/run/shot.png" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, head = 8, b"", None
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        head = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
w, h, depth, ctype = head[:4]
assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
bpp = 3 if ctype == 2 else 4
raw, stride, prev, seen = zlib.decompress(idat), w * bpp, bytearray(w * bpp), set()
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    seen.update(bytes(line[i:i + 3]) for i in range(0, stride, bpp * 7))
    prev = line
print(len(seen))
EOF
)"
    echo "  screenshot: $colours colours"
    [ "$colours" -ge 8 ] || fail "the screenshot shows no drawn frame ($colours colours)"
  else
    fail "no screenshot written"
  fi
else
  echo "check-install: xvfb-run not installed; the installed game is not started"
fi

# --- 2. the staged file list -------------------------------------------------------------
step "installed files"
expected=(
  "$bindir/fakeout"
  "$datadir/Scenes/Boot.json" "$datadir/Scenes/StartPage.json" "$datadir/Scenes/Templates/Player.json"
  "$datadir/Data/Languages/en.json" "$datadir/Data/Fonts/DejaVuSans.ttf" "$datadir/Data/Fonts/wqy-microhei.ttc"
  share/applications/fakeout.desktop
  share/icons/hicolor/64x64/apps/fakeout.png share/icons/hicolor/128x128/apps/fakeout.png
  share/icons/hicolor/256x256/apps/fakeout.png
  share/metainfo/org.fakeout.Fakeout.metainfo.xml
  share/man/man6/fakeout.6.gz share/doc/fakeout/copyright share/doc/fakeout/changelog.gz
)
for f in "${expected[@]}"; do [ -e "$root/$f" ] || fail "not installed: $f"; done
(cd "$root" && find . -type f | sort) >"$work/files.txt"
echo "  $(wc -l <"$work/files.txt") files"
# Tests, replays and notes for the designers stay in the source tree.
unwanted='(/tests?/|Test|/Replays?/|\.replay|\.md$|CMakeLists)'
if grep -E "$unwanted" "$work/files.txt"; then fail "files that the game does not read were installed"; fi
grep -q "Bitstream Vera" "$root/share/doc/fakeout/copyright" || fail "the fonts' licences are not in the copyright file"

# --- 3. desktop entry and software-centre entry ------------------------------------------
if command -v desktop-file-validate >/dev/null 2>&1; then
  step "desktop-file-validate"
  desktop-file-validate "$root/share/applications/fakeout.desktop" || fail "desktop-file-validate"
else
  echo "check-install: desktop-file-validate not installed; skipped"
fi
metainfo="$root/share/metainfo/org.fakeout.Fakeout.metainfo.xml"
if command -v appstreamcli >/dev/null 2>&1; then
  step "appstreamcli validate"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
else
  echo "check-install: appstreamcli not installed; skipped"
fi
newest="$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)"
[ "$newest" = "$version" ] || fail "the newest release in the metainfo is $newest, the project is $version"

# --- 4. the Debian package ---------------------------------------------------------------
step "cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack -G DEB"
}
deb="$(find "$work/deb" -maxdepth 1 -name 'fakeout_*.deb' | head -1)"
if [ -n "$deb" ]; then
  echo "  $(basename "$deb"), $(du -h "$deb" | cut -f1)"
  dpkg-deb -f "$deb" | sed 's/^/  | /'
  [ "$(dpkg-deb -f "$deb" Package)" = fakeout ] || fail "package name"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package section is not games"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer field"
  depends="$(dpkg-deb -f "$deb" Depends)"
  for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 libc6; do
    [[ "$depends" == *"$lib"* ]] || fail "the package does not depend on $lib"
  done
  dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/deb-files.txt"
  for f in "${expected[@]}"; do grep -qxF "/usr/$f" "$work/deb-files.txt" || fail "not in the package: /usr/$f"; done
  if grep -E "$unwanted" "$work/deb-files.txt"; then fail "the package holds files that the game does not read"; fi
  if command -v file >/dev/null 2>&1; then
    dpkg-deb -x "$deb" "$work/unpacked"
    kind="$(file -b "$work/unpacked/usr/$bindir/fakeout")"
    [[ "$kind" == ELF* ]] || fail "usr/$bindir/fakeout is no program: $kind"
    [[ "$kind" != *"not stripped"* ]] || fail "usr/$bindir/fakeout is not stripped"
  fi
  if command -v lintian >/dev/null 2>&1; then
    step "lintian"
    lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
  else
    echo "check-install: lintian not installed; skipped"
  fi
else
  fail "cpack wrote no fakeout_*.deb"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-install: $failures check(s) failed" >&2
  exit 1
fi
echo "check-install: the installed game and its package are fine"
