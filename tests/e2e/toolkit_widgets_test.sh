#!/usr/bin/env bash
# toolkit_widgets_test.sh <program> <output folder>
# Runs the widgets test program (from the folder that holds the generated Data) on a folder of
# pictures made here, checks that the table, the graph, the pie and the colour control are drawn
# (pixels of screenshots, kept in the output folder) and used (the program's log), then chooses a
# picture with the file chooser: into a folder and up again with the mouse, a damaged picture
# without a preview, then the arrow key and Enter to take a picture with its preview shown.
set -uo pipefail
program=$1
out=$2
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
mkdir -p "$out"
log=$out/program.log
source "$(dirname "$0")/e2e_lib.sh"

rm -f "$log" "$out"/*.png
pictures=$(mktemp -d /tmp/corvella-widgets-XXXXXX)
trap 'rm -rf "$pictures"' EXIT
mkdir "$pictures/Alpha" "$pictures/.hidden"
convert -size 64x48 xc:"rgb(255,140,0)" "BMP3:$pictures/sunset.bmp"
convert -size 16x16 xc:blue "BMP3:$pictures/Alpha/inner.bmp"
printf '\x89PNG\r\n\x1a\n damaged' >"$pictures/broken.png"
echo "notes" >"$pictures/notes.txt"

CORVELLA_E2E_PICTURES=$pictures CORVELLA_E2E_LOG=$log "$program" >"$out/program.out" 2>&1 &
pid=$!
wait_for "^ready$" || { kill $pid; cat "$out/program.out"; exit 1; }
wid=$(xdotool search --name "^Corvella Widgets Test$" 2>/dev/null | tail -1)
if [ -z "$wid" ]; then
    fail "the window did not appear"
    kill $pid
    exit 1
fi
xdotool windowfocus "$wid"
grep -q "^FAIL" "$log" && fail "the program's start-up checks failed"

# --- Drawing ---
xdotool mousemove --window "$wid" 630 470
shot widgets
clear="51 102 76" # the program's clear colour
table=$(mean widgets 280x150+30+50)
differ "$table" "$clear" 15 || fail "no table drawn ($table)"
# The pie (centre 430, 260) shows 3 of 4 clockwise from its leftmost point: the rest is the lower
# left quarter.
part=$(mean widgets 10x10+445+225)
rest=$(mean widgets 10x10+395+275)
echo "pie: part ($part) rest ($rest)"
differ "$part" "$rest" 40 || fail "the pie's sector looks like its rest"
differ "$part" "$clear" 40 || fail "no pie drawn ($part)"
axis=$(mean widgets 2x100+370+40)
differ "$axis" "$clear" 20 || fail "no graph axis drawn ($axis)"
hue_left=$(mean widgets 20x10+30+255)
hue_mid=$(mean widgets 20x10+160+255)
echo "colour control hue bar: left ($hue_left) middle ($hue_mid)"
differ "$hue_left" "$hue_mid" 40 || fail "the hue bar shows no gradient"
differ "$hue_left" "$clear" 40 || fail "no colour control drawn"

# --- The table: a row, then the headings ---
xdotool mousemove --window "$wid" 100 $((20 + 2 + 24 + 2 * 22 + 11)) click 1   # row 2 (rows of 22 below the heading)
wait_for "^table row 2 selected 1 reason 1$"
xdotool mousemove --window "$wid" 60 32 click 1
wait_for "^table sort 0 0$"
xdotool click 1
wait_for "^table sort 0 1$"
xdotool mousemove --window "$wid" 260 32 click 1
wait_for "^table sort 1 0$"
shot table

# --- The colour control: drag the value bar's thumb to the left ---
read -r _ _ thumb_x thumb_y < <(grep -m1 "^value thumb" "$log")
xdotool mousemove --window "$wid" "$thumb_x" "$thumb_y"
wait_for "^focus" 0
xdotool mousedown 1
xdotool mousemove --window "$wid" $((thumb_x - 60)) "$thumb_y"
wait_for "^colour .* drag 1$"
xdotool mousemove --window "$wid" 30 "$thumb_y"
xdotool mouseup 1
shot colour
dark=$(mean colour 40x8+250+275)   # the saturation bar ends at the colour's value: darker now
echo "saturation bar end after the drag: ($dark)"

# --- The file chooser ---
xdotool mousemove --window "$wid" 560 260 click 1
wait_for "^chooser open$"
wait_for "^folder $pictures entries 4$"
shot chooser
expect "^folder $pictures entries 4$" "the chooser lists Up, Alpha, broken.png and sunset.bmp"
row() { echo $((105 + $1 * 295 / 14 + 10)); }   # the file list: 14 rows from y 105
xdotool mousemove --window "$wid" 250 "$(row 1)" click 1   # Alpha
wait_for "^folder $pictures/Alpha entries 2$"
xdotool mousemove --window "$wid" 250 "$(row 0)" click 1   # ( Up )
wait_for "^folder $pictures entries 4$" 2
xdotool mousemove --window "$wid" 250 "$(row 2)" click 1   # broken.png
wait_for "^preview none broken.png$"
shot damaged
# Keys: the arrow moves to sunset.bmp and shows its preview, Enter takes it.
xdotool mousemove --window "$wid" 250 "$(row 6)"
sleep 0.2
xdotool key Down
wait_for "^preview shown sunset.bmp$"
shot preview
preview=$(mean preview 100x100+472+190)
echo "preview: ($preview)"
differ "$preview" "0 0 0" 60 || fail "the picture's preview is not drawn ($preview)"
xdotool key Return
wait_for "^chosen $pictures/sunset.bmp$"
shot chosen
[ "$(count '^chooser cancelled')" -eq 0 ] || fail "the chooser reported Cancel"

# --- End ---
xdotool mousemove --window "$wid" 630 470
xdotool key q
end_program $pid

if [ $failures -ne 0 ]; then
    echo "$failures failure(s); log:"
    cat "$log"
    exit 1
fi
echo "toolkit widgets test passed; screenshots in $out"
