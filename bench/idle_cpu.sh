#!/usr/bin/env bash
# CPU standing still, in per cent of one core, each beside a bare SDL loop measured in the same
# run on the same private X server (Xvfb, software GL): the bare loop (bench/bare/bare_sdl.cpp,
# cleared frames at the display rate), the home page (the start key's pulse and the lives'
# countdown running), a paused level (level 3 opened from the home page, the pause screen open) and the
# level editor with a level open. Each program runs WARM seconds first, then its processor time
# (user + system, from /proc) is taken over SECONDS seconds.
#
#   bash bench/idle_cpu.sh
# BUILD=folder picks the build (default build/, RelWithDebInfo); WARM (default 3), MEASURE
# (default 5). SHOTS=folder keeps a picture of the screen of each, taken as its measure ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}"
warm="${WARM:-3}"
span="${MEASURE:-5}"
for t in xvfb-run xdotool; do
  command -v "$t" >/dev/null || { echo "$t is missing: run scripts/install-deps" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target tintway tintway-sim tintway-editor bare_sdl >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# A returning player's profile: the terms accepted and a life lost on leaving level 1 after a
# move, so the game opens on the home page with the lives' countdown running.
printf 'wait 2.2\ntap OnBtnAgree\nwait 1\ndown 1 1\nmove 1 1.6 0.2\nup\nwait 1\ntap OnBtnPause\nwait 0.5\ntap OnBtnBackMain\nwait 0.5\ntap OnBtnBackMain2\nwait 1\nexpect screens ["GameInitPanel"]\nexpect profile.levelHP 4\n' \
  | "./$build/tintway-sim" --app --prefs "$out/home.sqlite" --script - >/dev/null
# Level 3 reached, so the start key opens a level with no tutorial hand moving under the pause screen.
python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("UPDATE prefs SET value = 3 WHERE key = ?", ("hw_gamelevel",)); c.commit()' "$out/home.sqlite"

cat >"$out/inside.sh" <<'INSIDE'
set -euo pipefail
build="$1" out="$2" warm="$3" span="$4"
hz="$(getconf CLK_TCK)"
# Processor ticks (user + system) of a process so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# On the home page of a 540 x 960 window: the start key, then the back key (pause).
open_level_and_pause() {
  local win
  win="$(xdotool search --sync --onlyvisible --pid "$1" | head -1)"
  xdotool mousemove --window "$win" 276 772 click 1
  sleep 2
  xdotool key Escape
  sleep 1
}
# label, what to do after the warm-up (a function given the pid, or ""), then the command.
measure() {
  local label="$1" action="$2"
  shift 2
  "$@" >"$out/$label.out" 2>&1 &
  local pid=$!
  sleep "$warm"
  [ -z "$action" ] || "$action" "$pid"
  local t0 t1
  t0="$(ticks "$pid")"
  sleep "$span"
  t1="$(ticks "$pid")"
  [ -z "${SHOTS:-}" ] || import -window root "$SHOTS/$label.png"
  kill "$pid"
  wait "$pid" || true
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$span" -v l="$label" 'BEGIN {printf "%-28s %6.1f %%\n", l, (b - a) * 100 / hz / s}'
}
game=("./$build/tintway" --seed 1 --log "$out/game.log")
measure "bare SDL loop" "" "./$build/bare_sdl"
cp "$out/home.sqlite" "$out/run.sqlite"
measure "home page" "" "${game[@]}" --prefs "$out/run.sqlite"
cp "$out/home.sqlite" "$out/run.sqlite"
measure "paused level" open_level_and_pause "${game[@]}" --prefs "$out/run.sqlite"
cp tests/fixtures/levels/large.json "$out/level.json"
measure "editor, a level open" "" "./$build/tintway-editor" "$out/level.json"
measure "bare SDL loop, again" "" "./$build/bare_sdl"
INSIDE
echo "CPU standing still, per cent of one core (${span} s after ${warm} s):"
xvfb-run -a -s "-screen 0 720x1280x24" env SDL_VIDEODRIVER=x11 bash "$out/inside.sh" "$build" "$out" "$warm" "$span"
