#!/usr/bin/env bash
# The staged program in a real X server (Xvfb), on a copy of the program folder:
#   0. the desktop entry starts the staged program and names its 32 x 32 icon;
#   1. first start: the window "Tarvil mobile" appears empty, the settings file and the folder
#      "builds" are created, and the window's close request ends the program with status 0;
#   2. a chosen database that exists: the window opens on the splash, white;
#   3. a missing icon library: the fatal message appears instead of the window, and closing it
#      ends the program with a non-zero status.
# Screenshots go to the output folder. Every wait is bounded; whatever was started is ended.
#
# usage: end_to_end_test.sh <stage folder> <x11-close-request> <output folder>
set -uo pipefail

stage=$1
close_request=$2
out=$3

for tool in Xvfb xdotool import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill -9 "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Runs a check every 0.1 s until it holds; false after the given seconds.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
mkdir -p "$out"

# A fresh copy of the program folder: the program, its databases and the icon library.
make_folder() {
  rm -rf "$work/program"
  mkdir -p "$work/program"
  cp -r "$stage/tarvil-mobile" "$stage/skilldata" "$stage/iconcache" "$work/program/" ||
    fail "cannot copy the program folder $stage"
}

start_program() {
  "$work/program/tarvil-mobile" >"$work/program.log" 2>&1 &
  program_pid=$!
}

program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

window_id=""
find_window() {
  window_id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$window_id" ]
}

# Waits for the program's end and sets status to its exit status.
status=""
wait_for_exit() {
  wait_for 10 program_ended || fail "the program did not end; log: $(cat "$work/program.log")"
  wait "$program_pid"
  status=$?
  program_pid=""
}

# The colour at (x, y) of a picture as "red,green,blue".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# --- 0. The program folder's desktop entry starts the program and shows its icon.
entry="$stage/tarvil-mobile.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
grep -qx "Exec=\"$stage/tarvil-mobile\"" "$entry" || fail "the desktop entry starts no $stage/tarvil-mobile"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$(convert "$icon" -format "%m %wx%h" info: 2>/dev/null)" = "PNG 32x32" ] ||
  fail "the desktop entry's icon $icon is no 32 x 32 PNG"

# --- 1. First start: no settings file, so the window opens empty.
make_folder
start_program
wait_for 15 find_window "Tarvil mobile" || fail "no window \"Tarvil mobile\"; log: $(cat "$work/program.log")"
# The empty window, once painted, shows the button colour (212, 208, 200) where the grid goes.
empty_window_shown() {
  import -window "$window_id" "$out/end_to_end_first_start.png" 2>/dev/null &&
    [ "$(pixel "$out/end_to_end_first_start.png" 120 100)" = "212,208,200" ]
}
wait_for 10 empty_window_shown || fail "the empty window is not shown in the button colour"
size=$(convert "$out/end_to_end_first_start.png" -format "%wx%h" info:)
# The client area and the soft keys below it.
[ "$size" = "240x294" ] || fail "window size $size, expected 240x294"
[ -d "$work/program/builds" ] || fail "the folder builds was not created"
expected=$'[Device]\nHighRes=0\nHigh=0'
[ "$(cat "$work/program/trvl-mbl.ini")" = "$expected" ] ||
  fail "settings file: $(cat "$work/program/trvl-mbl.ini")"
"$close_request" "$window_id" || fail "cannot send the close request"
wait_for_exit
[ "$status" = "0" ] || fail "exit status $status after the close request"
echo "first start: window shown, settings file and builds created, closed with status 0"

# --- 2. The chosen database exists: the splash.
make_folder
printf '[General]\nSkillDB=deutsch\n' >"$work/program/trvl-mbl.ini"
start_program
wait_for 15 find_window "Tarvil mobile" || fail "no window \"Tarvil mobile\" with a database chosen"
# The window is white once it has been painted.
splash_shown() {
  import -window "$window_id" "$out/end_to_end_splash.png" 2>/dev/null &&
    [ "$(pixel "$out/end_to_end_splash.png" 10 260)" = "255,255,255" ]
}
wait_for 10 splash_shown || fail "the splash window is not white"
"$close_request" "$window_id" || fail "cannot send the close request"
wait_for_exit
[ "$status" = "0" ] || fail "exit status $status after the close request on the splash"
echo "database chosen: splash shown, closed with status 0"

# --- 3. The icon library is missing: the fatal message, then the end.
make_folder
rm "$work/program/iconcache/iconlib.txt"
start_program
wait_for 15 find_window "Error 19: Major Problem" || fail "no fatal message; log: $(cat "$work/program.log")"
sleep 0.3
import -window "$window_id" "$out/end_to_end_fatal.png" || fail "no screenshot"
if find_window "Tarvil mobile"; then fail "the main window is shown beside the fatal message"; fi
find_window "Error 19: Major Problem"
"$close_request" "$window_id" || fail "cannot send the close request"
wait_for_exit
[ "$status" != "0" ] || fail "exit status 0 after the fatal message"
echo "icon library missing: fatal message shown, program ended with status $status"
