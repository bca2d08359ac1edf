#!/usr/bin/env bash
# Whole-process start-up under Xvfb: the staged program, from its start until its first team
# build is painted (the red frame on the grid), beside a minimal Qt window of the project's
# build (start until its window is painted). Each program runs RUNS times (at least 20), one
# after the other, on a fresh copy of the program folder as a run with the German database
# leaves it.
# Prints both medians, their ratio and both programs' peak memory (resident, median).
#
# usage: bench/startup_bench.sh [build folder]     (RUNS=30 bench/startup_bench.sh build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${RUNS:-20}
[ "$runs" -ge 20 ] || { echo "RUNS must be at least 20" >&2; exit 2; }
wait_painted=$build/tests/app/x11-wait-painted
minimal=$build/bench/minimal-window
for f in "$build/stage/tarvil-mobile" "$wait_painted" "$minimal"; do
  [ -x "$f" ] || { echo "missing $f: build the targets tarvil-mobile, x11-wait-painted and minimal-window" >&2; exit 1; }
done
for tool in Xvfb; do command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }; done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/xdg"
mkdir -m 700 "$work/xdg"

fresh_folder() {
  rm -rf "$work/program"
  mkdir -p "$work/program"
  cp -r "$build/stage/tarvil-mobile" "$build/stage/skilldata" "$build/stage/iconcache" "$work/program/"
  # The settings file as the program leaves it after a run: the German database chosen.
  printf '[General]\nSkillDB=deutsch\n\n[Device]\nHighRes=0\nHigh=0\n' >"$work/program/trvl-mbl.ini"
}

# One warm-up run each, so that both find the libraries and fonts in the page cache.
fresh_folder
"$wait_painted" "Tarvil mobile" 31 10 255,0,0 20000 "$work/program/tarvil-mobile" >/dev/null
"$wait_painted" "Minimal window" 120 100 32,144,255 20000 "$minimal" >/dev/null

: >"$work/program.txt"
: >"$work/minimal.txt"
for ((i = 0; i < runs; i++)); do
  fresh_folder
  "$wait_painted" "Tarvil mobile" 31 10 255,0,0 20000 "$work/program/tarvil-mobile" >>"$work/program.txt"
  "$wait_painted" "Minimal window" 120 100 32,144,255 20000 "$minimal" >>"$work/minimal.txt"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
program_ms=$(cut -d' ' -f1 "$work/program.txt" | median)
minimal_ms=$(cut -d' ' -f1 "$work/minimal.txt" | median)
program_kib=$(cut -d' ' -f2 "$work/program.txt" | median)
minimal_kib=$(cut -d' ' -f2 "$work/minimal.txt" | median)
echo "runs: $runs each"
echo "tarvil-mobile, start to first team build painted: median $program_ms ms, peak memory $program_kib KiB"
echo "minimal window, start to window painted:        median $minimal_ms ms, peak memory $minimal_kib KiB"
awk -v p="$program_ms" -v m="$minimal_ms" -v pk="$program_kib" -v mk="$minimal_kib" 'BEGIN {
  printf "ratio: %.2f (target under 1.5)\n", p / m
  printf "memory above the minimal window: %.1f MiB (target within 10 MiB)\n", (pk - mk) / 1024
}'
