#!/usr/bin/env bash
# Start-up time: process start to the first presented frame of the splash, in milliseconds, as
# `tintway` logs it, beside the same figure of a bare SDL program (bench/bare/bare_sdl.cpp: a
# window and a vsynced renderer, one cleared frame). Runs each 5 times in turn (RUNS=n for more)
# in a window on a private X server (xvfb-run), the game each time with a fresh profile, quitting
# after that first frame; prints every run and the medians.
#
#   bash bench/startup_time.sh
# BUILD=folder picks the build (default build/, RelWithDebInfo).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
runs="${RUNS:-5}"
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: run scripts/install-deps" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target tintway bare_sdl >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
figures=()
bare=()
for i in $(seq 1 "$runs"); do
  b="$(xvfb-run -a -s "-screen 0 720x1280x24" env SDL_VIDEODRIVER=x11 "./$build/bare_sdl" --frames 1 |
    sed -n 's/.*first frame presented \([0-9-]*\) ms after process start.*/\1/p')"
  [ -n "$b" ] || { echo "run $i: the bare SDL program presented nothing" >&2; exit 1; }
  bare+=("$b")
  rm -f "$out"/prefs.sqlite* "$out/run.log"
  xvfb-run -a -s "-screen 0 720x1280x24" env SDL_VIDEODRIVER=x11 \
    "./$build/tintway" --prefs "$out/prefs.sqlite" --log "$out/run.log" --seed 1 --frames 1 >/dev/null 2>&1 || {
    echo "run $i failed:" >&2
    cat "$out/run.log" >&2 || true
    exit 1
  }
  ms="$(sed -n 's/.*first frame presented \([0-9-]*\) ms after process start.*/\1/p' "$out/run.log" | head -1)"
  [ -n "$ms" ] || { echo "run $i logged no first frame" >&2; exit 1; }
  echo "run $i: $ms ms (bare SDL program: $b ms)"
  figures+=("$ms")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
game="$(median "${figures[@]}")"
base="$(median "${bare[@]}")"
echo "median start-up (process start to the first presented frame): $game ms; bare SDL program: $base ms; difference: $(awk -v a="$game" -v b="$base" 'BEGIN {print a - b}') ms"
