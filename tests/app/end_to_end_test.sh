#!/usr/bin/env bash
# The staged program in a real X server (Xvfb) with real input (xdotool), on a copy of the
# program folder:
#   0. the desktop entry starts the staged program and names its 32 x 32 icon;
#   1. first start: the settings panel opens with the default database selected, the settings
#      file and the folder "builds" are created; the close request loads behind the splash and
#      a new team build stands on the grid;
#   2. the user taps a profession picture and a cell, puts a skill from the chooser into the
#      cell, saves the team build under a name, starts a new one, opens the saved file and
#      sees the saved team on the grid again; "Beenden", "Ja" ends the program with status 0
#      and the settings file holds the chosen database;
#   3. a chosen database that exists: the window is first painted with the splash, then the
#      team build follows without the settings panel; "Nein" keeps the program;
#   4. the settings file can no longer be written while the program runs: "Ja" shows the error,
#      then the program ends with status 0;
#   5. a missing icon library: the fatal message appears instead of the window, and closing it
#      ends the program with a non-zero status.
# Screenshots of every step go to the output folder. Every wait is bounded; whatever was
# started is ended.
#
# usage: end_to_end_test.sh <stage folder> <x11-close-request> <output folder> <x11-wait-painted>
set -uo pipefail

stage=$1
close_request=$2
out=$3
wait_painted=$4

for tool in Xvfb xdotool import convert compare; do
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
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$work/program.log" ] && echo "program log: $(cat "$work/program.log")" >&2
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

# The first visible window of that exact name; found_id holds it.
found_id=""
find_window() {
  found_id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$found_id" ]
}
# A visible window of that name other than the main window (a message box has its caption).
find_other_window() {
  found_id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$window_id" | head -n1)
  [ -n "$found_id" ]
}
window_id=""
find_main_window() {
  find_window "Tarvil mobile" && window_id=$found_id
}

# Waits for the program's end and sets status to its exit status.
status=""
wait_for_exit() {
  wait_for 10 program_ended || fail "the program did not end"
  wait "$program_pid"
  status=$?
  program_pid=""
}

# The colour at (x, y) of a picture as "red,green,blue".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# How many pixels of the rectangle w x h at (x, y) differ between two pictures.
differing() {
  convert "$1" -crop "$5x$6+$3+$4" +repage "$work/a.png" &&
    convert "$2" -crop "$5x$6+$3+$4" +repage "$work/b.png" &&
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}

# The main window as it is on screen now, saved under the step's name.
shot() { import -window "$window_id" "$out/end_to_end_$1.png" 2>/dev/null; }
shot_of() { import -window "$1" "$out/end_to_end_$2.png" 2>/dev/null; }
shows() { shot "$1" && [ "$(pixel "$out/end_to_end_$1.png" "$2" "$3")" = "$4" ]; }

# Real input: a tap at client coordinates of a window, keys to whatever has the focus.
tap() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
double_tap() { xdotool mousemove --window "$1" "$2" "$3" click --repeat 2 --delay 80 1; }
keys() { xdotool key --delay 40 "$@"; }
# A key to a message box: the pointer rests on it, so that the keys reach it even where the
# X server gives the focus to the window under the pointer.
answer() {
  xdotool mousemove --window "$1" 20 10
  sleep 0.2
  keys "$2"
}

# A command of the soft key "Datei": the menu opens upwards, the arrow key walks its enabled
# entries (separators are skipped) and Return chooses one.
menu_rows_all_enabled=(Neu Öffnen Speichern "Speichern unter" Einstellungen "Screenshot machen" Hilfe Info Beenden)
# The open menu is a window of the program's own without a title of its own.
menu_open() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vqx "$window_id"; }
choose() {
  local entry=$1 downs=0 i
  for i in "${!menu_rows_all_enabled[@]}"; do
    if [ "${menu_rows_all_enabled[$i]}" = "$entry" ]; then downs=$((i + 1)); fi
  done
  [ "$downs" -gt 0 ] || fail "no menu entry $entry"
  tap "$window_id" 60 281
  if ! wait_for 5 menu_open; then
    import -window root "$out/end_to_end_menu_missing.png" 2>/dev/null
    fail "the menu \"Datei\" did not open for $entry"
  fi
  local steps=()
  for ((i = 0; i < downs; i++)); do steps+=(Down); done
  keys "${steps[@]}" Return
}

# Places in the main window (client coordinates): the frame's outline, a profession picture,
# a grid cell (slot s, character c: 32 + 26 (s - 1), 2 + 26 (c - 1)), the chooser's list.
red="255,0,0"
face="212,208,200"
cell_x() { echo $((32 + 26 * ($1 - 1))); }
cell_y() { echo $((2 + 26 * ($1 - 1))); }
grid_differs() { [ "$(differing "$1" "$2" 0 0 240 208)" != "0" ]; }

# --- 0. The program folder's desktop entry starts the program and shows its icon.
entry="$stage/tarvil-mobile.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
grep -qx "Exec=\"$stage/tarvil-mobile\"" "$entry" || fail "the desktop entry starts no $stage/tarvil-mobile"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ "$(convert "$icon" -format "%m %wx%h" info: 2>/dev/null)" = "PNG 32x32" ] ||
  fail "the desktop entry's icon $icon is no 32 x 32 PNG"

# --- 1. First start: no settings file, so the settings panel opens on the default database.
make_folder
start_program
wait_for 15 find_main_window || fail "no window \"Tarvil mobile\""
# The panel's database list is white (the window colour) where the grid would stand, and its
# selected first entry is highlighted.
wait_for 10 shows first_start_settings 120 100 "255,255,255" ||
  fail "the settings panel is not shown at first start"
size=$(convert "$out/end_to_end_first_start_settings.png" -format "%wx%h" info:)
# The client area and the soft keys below it.
[ "$size" = "240x294" ] || fail "window size $size, expected 240x294"
[ "$(pixel "$out/end_to_end_first_start_settings.png" 120 24)" != "255,255,255" ] ||
  fail "no database is selected in the settings panel"
[ -d "$work/program/builds" ] || fail "the folder builds was not created"
expected=$'[Device]\nHighRes=0\nHigh=0'
[ "$(cat "$work/program/trvl-mbl.ini")" = "$expected" ] ||
  fail "settings file: $(cat "$work/program/trvl-mbl.ini")"
echo "first start: settings panel with the default database, settings file and builds created"

# The close request accepts the panel: the load runs and the team build stands with its frame.
"$close_request" "$window_id" || fail "cannot send the close request"
# The frame may be painted before the rest of the grid reaches the screen, so the whole
# picture is awaited: the frame, the grid's face in the gap right of character 1's first
# cell, and an icon in character 8's last slot.
team_build_shown() {
  shows team_build 31 10 "$red" &&
    [ "$(pixel "$out/end_to_end_team_build.png" 57 12)" = "$face" ] &&
    [ "$(pixel "$out/end_to_end_team_build.png" 230 193)" != "$face" ]
}
if ! wait_for 20 team_build_shown; then
  [ -f "$out/end_to_end_team_build.png" ] || fail "no screenshot of the main window"
  [ "$(pixel "$out/end_to_end_team_build.png" 31 10)" = "$red" ] || fail "no team build with its frame after the load"
  [ "$(pixel "$out/end_to_end_team_build.png" 57 12)" = "$face" ] || fail "the grid is not shown"
  fail "no icon in character 8's last slot"
fi
program_running || fail "the close request ended the program instead of loading"
echo "load: the new team build stands on the grid"

# --- 2. Editing, saving, a new team, opening the saved file.
# A tap on character 1's primary picture cycles its profession.
cp "$out/end_to_end_team_build.png" "$work/before.png"
tap "$window_id" 4 4
picture_changed() { shot profession_tapped && [ "$(differing "$work/before.png" "$out/end_to_end_profession_tapped.png" 2 2 16 16)" != "0" ]; }
wait_for 5 picture_changed || fail "the tap on a profession picture changed nothing"
# A tap on slot 3 of character 2 marks it: the frame moves there.
x=$(cell_x 3)
y=$(cell_y 2)
tap "$window_id" $((x + 12)) $((y + 12))
wait_for 5 shows cell_tapped $((x - 1)) $((y + 10)) "$red" || fail "the frame did not move to the tapped cell"
cp "$out/end_to_end_cell_tapped.png" "$work/before.png"
# "Fertigkeiten" opens the chooser over the grid; a tab fills the list; a double tap on its
# first item puts that skill into the marked slot and closes the chooser.
tap "$window_id" 180 281
wait_for 5 shows chooser_open 200 190 "255,255,255" || fail "the chooser did not open"
# The common skills' icon shows their tabs; the first tab lists its skills. Each tap is
# followed by a wait for what it changes on screen, so a slow machine only waits longer.
tap "$window_id" 10 10
tabs_shown() {
  shot chooser_tabs &&
    [ "$(differing "$out/end_to_end_chooser_open.png" "$out/end_to_end_chooser_tabs.png" 0 19 240 9)" != "0" ]
}
wait_for 5 tabs_shown || fail "the common skills' icon showed no tabs"
tap "$window_id" 8 24
tab_listed() {
  shot chooser_tab &&
    [ "$(differing "$out/end_to_end_chooser_tabs.png" "$out/end_to_end_chooser_tab.png" 2 32 236 168)" != "0" ]
}
wait_for 5 tab_listed || fail "the first tab did not fill the list"
double_tap "$window_id" 60 36
chooser_closed_with_skill() {
  shows skill_inserted $((x - 1)) $((y + 10)) "$red" &&
    [ "$(differing "$work/before.png" "$out/end_to_end_skill_inserted.png" $((x + 1)) $((y + 1)) 22 22)" != "0" ]
}
wait_for 5 chooser_closed_with_skill || fail "no skill was put into the marked slot"
echo "editing: profession cycled, cell marked, skill put in from the chooser"

# "Speichern unter": the file chooser opens on the folder builds; a typed name and OK save.
chooser_id=""
find_chooser() { find_window Dateiauswahl && chooser_id=$found_id; }
choose "Speichern unter"
wait_for 5 find_chooser || fail "no file chooser for \"Speichern unter\""
sleep 0.3
shot_of "$chooser_id" save_as_chooser
tap "$chooser_id" 60 158
keys k a d e r
shot_of "$chooser_id" save_as_typed
tap "$chooser_id" 194 158
wait_for 5 test -f "$work/program/builds/kader.gtb" || fail "kader.gtb was not written"
wait_for 5 find_chooser && fail "the file chooser is still open after OK"
grep -q "<gwteambuild" "$work/program/builds/kader.gtb" || fail "kader.gtb is no team-build file"
shot saved
cp "$out/end_to_end_saved.png" "$work/saved.png"
echo "save as: builds/kader.gtb written"

# "Neu": a new random team build.
choose Neu
new_team_shown() { shot new && grid_differs "$work/saved.png" "$out/end_to_end_new.png"; }
wait_for 5 new_team_shown || fail "\"Neu\" did not change the grid (or drew the same random team)"

# "Öffnen": the chooser lists kader.gtb; a tap on it and OK read it back.
choose Öffnen
wait_for 5 find_chooser || fail "no file chooser for \"Öffnen\""
sleep 0.3
shot_of "$chooser_id" open_chooser
tap "$chooser_id" 40 35
tap "$chooser_id" 194 158
saved_team_back() { shot opened && ! grid_differs "$work/saved.png" "$out/end_to_end_opened.png"; }
wait_for 5 saved_team_back ||
  fail "the grid does not show the saved team after \"Öffnen\" ($(differing "$work/saved.png" "$out/end_to_end_opened.png" 0 0 240 208) pixels differ)"
echo "new and open: the saved team is back on the grid, pixel for pixel"

# "Beenden" and "Ja": the program ends with status 0 and stores the database.
choose Beenden
question_id=""
find_question() { find_other_window "Tarvil mobile" && question_id=$found_id; }
wait_for 5 find_question || fail "no close question"
shot_of "$question_id" close_question
answer "$question_id" Return
wait_for_exit
[ "$status" = "0" ] || fail "exit status $status after \"Ja\""
grep -qx "SkillDB=deutsch" "$work/program/trvl-mbl.ini" ||
  fail "settings file after the end: $(cat "$work/program/trvl-mbl.ini")"
echo "exit: \"Ja\" ended the program with status 0, SkillDB=deutsch stored"

# --- 3. The chosen database exists: the splash, then the team build at once; "Nein" stays.
make_folder
printf '[General]\nSkillDB=deutsch\n' >"$work/program/trvl-mbl.ini"
# The splash is on screen before the load ends: its white stands where the description goes.
# (The helper ends this start once it has seen it.)
splash=$("$wait_painted" "Tarvil mobile" 10 260 255,255,255 10000 "$work/program/tarvil-mobile" 2>/dev/null) ||
  fail "the window was never painted with the splash"
echo "database chosen: the splash was painted $(echo "$splash" | cut -d' ' -f1) ms after the start"
make_folder
printf '[General]\nSkillDB=deutsch\n' >"$work/program/trvl-mbl.ini"
start_program
wait_for 15 find_main_window || fail "no window \"Tarvil mobile\" with a database chosen"
wait_for 20 shows chosen_database_team_build 31 10 "$red" || fail "no team build with a database chosen"
"$close_request" "$window_id" || fail "cannot send the close request"
wait_for 5 find_question || fail "no close question for the title bar's close request"
answer "$question_id" Escape
wait_for 5 find_question && fail "the close question stayed open after \"Nein\""
sleep 0.3
program_running || fail "\"Nein\" ended the program"
"$close_request" "$window_id" || fail "cannot send the close request"
wait_for 5 find_question || fail "no close question the second time"
answer "$question_id" Return
wait_for_exit
[ "$status" = "0" ] || fail "exit status $status after the close question"
echo "database chosen: team build at once, \"Nein\" kept the program, \"Ja\" ended it"

# --- 4. The settings file cannot be written any more: "Ja" tells it, and still ends.
make_folder
printf '[General]\nSkillDB=deutsch\n' >"$work/program/trvl-mbl.ini"
start_program
wait_for 15 find_main_window || fail "no window \"Tarvil mobile\" for the failed write"
wait_for 20 shows unwritable_team_build 31 10 "$red" || fail "no team build before the failed write"
# A folder stands where the file goes (which binds root too), in a folder without write
# permission.
rm "$work/program/trvl-mbl.ini"
mkdir -p "$work/program/trvl-mbl.ini/alt"
chmod a-w "$work/program"
choose Beenden
wait_for 5 find_question || fail "no close question before the failed write"
answer "$question_id" Return
error_id=""
find_error() { find_other_window tarvil-mobile && error_id=$found_id; }
wait_for 5 find_error || fail "no error box for the settings file that cannot be written"
sleep 0.3
shot_of "$error_id" store_failed
program_running || fail "the program ended before its error was read"
answer "$error_id" Return
wait_for_exit
chmod u+w "$work/program"
[ "$status" = "0" ] || fail "exit status $status after \"Ja\" with the failed write"
echo "settings file not writable: \"Ja\" showed the error, then ended with status 0"

# --- 5. The icon library is missing: the fatal message, then the end.
make_folder
rm "$work/program/iconcache/iconlib.txt"
start_program
wait_for 15 find_window "Error 19: Major Problem" || fail "no fatal message"
fatal_id=$found_id
sleep 0.3
shot_of "$fatal_id" fatal || fail "no screenshot"
if find_window "Tarvil mobile"; then fail "the main window is shown beside the fatal message"; fi
"$close_request" "$fatal_id" || fail "cannot send the close request"
wait_for_exit
[ "$status" != "0" ] || fail "exit status 0 after the fatal message"
echo "icon library missing: fatal message shown, program ended with status $status"
