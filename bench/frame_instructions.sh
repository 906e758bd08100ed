#!/usr/bin/env bash
# Instructions and heap allocations per dragged frame on the 40-block board, measured with
# callgrind over bench_frame_cost's DraggedFrames() only (the board's build is not counted), then
# the same per idle frame of that board (nothing held, IdleFrames()).
#
#   bash bench/frame_instructions.sh [FRAMES]       (default 600)
# BUILD=folder picks the build (default build/, RelWithDebInfo); KEEP=1 keeps the callgrind
# output for callgrind_annotate.
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-600}"
build="${BUILD:-build}"
command -v valgrind >/dev/null || { echo "valgrind is missing: run scripts/install-deps" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target bench_frame_cost >/dev/null
out="$(mktemp -d)"
trap '[ "${KEEP:-0}" = 1 ] || rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --toggle-collect='DraggedFrames*' \
  --callgrind-out-file="$out/callgrind.out" "./$build/bench_frame_cost" "$frames" >"$out/stdout" 2>"$out/stderr" || {
  cat "$out/stderr" >&2
  exit 1
}
total="$(awk '/^(summary|totals):/ {print $2; exit}' "$out/callgrind.out")"
allocs="$(awk '/^allocations_per_frame/ {print $2}' "$out/stdout")"
echo "frames measured:              $frames"
echo "instructions per dragged frame: $((total / frames))"
echo "allocations per dragged frame:  $allocs"
# Where the frame goes, per frame (inclusive costs of the frame loop's phases).
if command -v callgrind_annotate >/dev/null; then
  callgrind_annotate --inclusive=yes "$out/callgrind.out" 2>/dev/null >"$out/annotate.txt" || true
  phase() {  # label, pattern
    local ir
    ir="$(grep -m1 -F "$2" "$out/annotate.txt" | awk '{gsub(",", "", $1); print $1}' || true)"
    printf '  %-50s %8d\n' "$1" "$(( ${ir:-0} / frames ))"
  }
  echo "per frame, by phase:"
  phase "starts (Scene::runStarts)" "engine::Scene::runStarts() ["
  phase "updates (Scene::runUpdates, game Update included)" "engine::Scene::runUpdates() ["
  phase "physics steps (PhysicsWorld::FixedStep)" "engine::PhysicsWorld::FixedStep(float) ["
  phase "  of which the sync (SyncTransforms, all callers)" "engine::PhysicsWorld::SyncTransforms() ["
  phase "  of which the Box2D step" "b2World::Step(float, int, int) ["
  phase "physics frame moves (PhysicsWorld::EndOfFrame)" "engine::PhysicsWorld::EndOfFrame() ["
  phase "destroys (Scene::runDestroys)" "engine::Scene::runDestroys() ["
fi
valgrind --tool=callgrind --collect-atstart=no --toggle-collect='IdleFrames*' \
  --callgrind-out-file="$out/idle.out" "./$build/bench_frame_cost" "$frames" idle >"$out/idle.stdout" 2>"$out/stderr" || {
  cat "$out/stderr" >&2
  exit 1
}
idle="$(awk '/^(summary|totals):/ {print $2; exit}' "$out/idle.out")"
echo "instructions per idle frame:    $((idle / frames))"
echo "allocations per idle frame:     $(awk '/^allocations_per_frame/ {print $2}' "$out/idle.stdout")"
[ "${KEEP:-0}" = 1 ] && echo "callgrind output: $out/callgrind.out, $out/idle.out (callgrind_annotate --inclusive=yes FILE)"
exit 0
