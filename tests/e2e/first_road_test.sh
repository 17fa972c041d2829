#!/usr/bin/env bash
# first_road_test.sh <game program> <settings writer> <output folder>
# A player's first road through the game, driven with the pointer and the keyboard at window
# pixels computed from the 640 x 480 virtual screen: the start screen, New Player (a typed name,
# a country from the list), the main menu, Klondike chosen from the games list, New, the dealt
# table, a click on the stock, Escape back to the main menu, Exit. A second start continues
# the player. Checked by the files written (the player's record, the saved game), the log
# (each screen change is noted) and screenshots, which stay in the output folder.
set -uo pipefail
program=$1
write_settings=$2
out=$3
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
source "$(dirname "$0")/e2e_lib.sh"
step() { echo "$(date +%T) $*"; }
rm -rf "$out"
mkdir -p "$out/home" "$out/data" "$out/config" "$out/cache"
out=$(cd "$out" && pwd)
export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache

settings=$("$write_settings" 2>/dev/null | tail -1) || { echo "FAIL: could not write the settings file"; exit 1; }
settings=${settings//\\//}
folder=$(dirname "$settings")
log=$folder/LogFile.txt
# The program is slow under the sanitizers and software rendering: every wait is generous.
wait_tries=600

pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT

window_id() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "^Free Corvella" 2>/dev/null | tail -1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# scale: window pixels per virtual unit, from the window's width (the virtual screen is 640 wide).
scale=1
measure() {
    local w
    w=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    scale=$(awk "BEGIN{print ${w:-640} / 640}")
}
# at <x> <y>: the pointer over the virtual point; click <x> <y>: and a left click there.
at() { xdotool mousemove --window "$wid" $(awk "BEGIN{print int($1 * $scale), int($2 * $scale)}"); }
click() {
    at "$1" "$2"
    sleep 0.2
    xdotool click --window "$wid" 1
}
# screen <id> [count]: waits until the log tells that the screen is shown.
screen() { wait_for "Screen $1, " "${2:-1}"; }
# the_table <shot>: the table is drawn (the middle of the screen is not black).
lit() {
    local colour
    colour=$(mean "$1" "$2")
    differ "$colour" "0 0 0" "${3:-30}" || fail "$1: nothing drawn in $2 (mean colour $colour)"
}

# --- Run 1: a new player ---
step run 1
"$program" >"$out/program.out" 2>&1 &
pid=$!
wait_for "Game frame drawn" || { cat "$out/program.out"; exit 1; }
wid=$(window_id)
[ -n "$wid" ] || { fail "the window did not appear"; exit 1; }
measure
screen uUSR || exit 1
shot start
lit start 200x150+400+250

step new player
click 75 447
screen uNEW || exit 1
# The name button asks for the name in a popup; the typed name replaces the suggested one.
click 320 217
sleep 1.5
# Each key is held over several frames: a press and release inside one frame can be missed.
press() {
    xdotool keydown --window "$wid" "$1"
    sleep 0.3
    xdotool keyup --window "$wid" "$1"
    sleep 0.3
}
for _ in $(seq 8); do press BackSpace; done
for k in shift+a l i c e; do press "$k"; done
sleep 1
shot name
click 290 284
sleep 1.5
click 320 292
screen mCTY || exit 1
sleep 1
# The country list's 14th row (Australia), then Continue back to the new-player screen.
click 312 302
sleep 1
click 320 442
screen uNEW 2 || exit 1
sleep 1
shot country
click 320 447
screen "1" || exit 1
[ -f "$folder/Users/Alice.usr" ] || fail "no player record Users/Alice.usr"
sleep 2
shot menu
lit menu 300x100+50+150

step klondike
# The games list scrolls with the wheel; fifteen steps bring Klondike to its tenth row.
at 98 250
for _ in $(seq 15); do
    xdotool click --window "$wid" 5
    sleep 0.2
done
sleep 1
click 98 256
sleep 2
shot klondike
click 485 27
wait_for "Screen 0, game state 3" || exit 1
sleep 4
shot table
lit table 400x200+100+100 20
# A click on the stock in the top-left corner turns a card.
click 40 60
sleep 3
shot played

step back to the menu
xdotool key --window "$wid" Escape
screen 1 2 || exit 1
sleep 2
shot menu-again
ls "$folder"/Users/Alice/* >/dev/null 2>&1 || ls "$folder"/Users/ | grep -qv "^Alice.usr$" ||
    fail "no saved game was written for the player (Users: $(ls "$folder/Users"))"

step exit
click 612 460
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    fail "Exit did not end the program"
    kill "$pid"
fi
wait "$pid"
code=$?
pid=
[ $code -eq 0 ] || fail "exit code $code"
grep -Ei "runtime error|AddressSanitizer" "$out/program.out" && fail "sanitizer report"
mv "$log" "$out/run1.log"

# --- Run 2: the player is continued ---
step run 2
"$program" >"$out/program2.out" 2>&1 &
pid=$!
wait_for "Game frame drawn" || exit 1
wid=$(window_id)
measure
screen uUSR || exit 1
shot second
grep -q "Alice" "$settings" || fail "the settings do not name the last player"
kill "$pid"
wait "$pid"
pid=
cp "$log" "$out/run2.log"

if [ "$failures" -ne 0 ]; then
    echo "---- log:"
    grep -v "cnum" "$out/run1.log" | tail -60
    exit 1
fi
echo "players test passed; screenshots in $out"
