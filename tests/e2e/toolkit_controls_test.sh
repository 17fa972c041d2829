#!/usr/bin/env bash
# toolkit_controls_test.sh <program> <output folder>
# Runs the controls test program (from the folder that holds the generated Data) and uses every
# value control and every popup form as a player would, with xdotool: clicks, double clicks,
# drags, the wheel, typing, Tab, Shift+Tab, Enter and Escape. It checks the bound variables and
# the control reports and popup answers in the program's log, and the drawn texts and the popup
# in screenshots, which stay in the output folder.
set -uo pipefail
program=$1
out=$2
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
mkdir -p "$out"
log=$out/program.log
source "$(dirname "$0")/e2e_lib.sh"

# place <id>: "x y w h" of a control or popup button as the program last logged it.
place() {
    grep -E "^place $1 " "$log" | tail -1 | cut -d' ' -f3-
}
# centre <id>: "x y" of its middle.
centre() {
    local -a p
    read -ra p <<<"$(place "$1")"
    [ ${#p[@]} -eq 4 ] || { fail "no place logged for $1"; echo "0 0"; return; }
    echo "$((p[0] + p[2] / 2)) $((p[1] + p[3] / 2))"
}
# point <x> <y>: the pointer to a window pixel (the X server keeps it before what follows).
point() {
    xdotool mousemove --window "$wid" "$1" "$2"
}
# click_on <id>: a click near its middle. The window reports double clicks, and a second press
# within the double-click time and 2 pixels of the last press arrives as a double click instead
# of a press; so successive clicks land 3 pixels left and right of the middle in turn, and two
# clicks meant as single clicks never pair however quickly the program answers the first.
clicks=0
click_on() {
    local x y
    read -r x y <<<"$(centre "$1")"
    clicks=$((clicks + 1))
    point $((x + (clicks % 2 ? 3 : -3))) "$y"
    xdotool click 1
}
# bright <shot> <w>x<h>+<x>+<y>: the share (0..1) of light pixels (text) in a region.
bright() {
    convert "$out/$1.png" -crop "$2" +repage -colorspace Gray -threshold 75% -format "%[fx:mean]" info: 2>/dev/null
}
# above <value> <minimum>: value > minimum (decimals).
above() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'
}
# answered <form> <answer line tail> [count]: waits for the popup's answer and for it to close.
answered() {
    wait_for "^answer $1 $2\$" "${3:-1}"
    wait_for "^popup closed$" $((closed + 1))
    closed=$(count '^popup closed$')
}
# open_popup <form>: clicks its button and waits until the popup is shown (its buttons' places
# are logged just before).
open_popup() {
    local before
    before=$(count "^popup $1 shown$")
    click_on "$1"
    wait_for "^popup $1 shown$" $((before + 1))
}

start_program "$program" "Corvella Controls Test"
closed=$(count '^popup closed$')

# --- Drawing: the choice's segments and the script text show their texts ---
point 630 5
shot start
read -r lx ly lw lh <<<"$(place Level)"
seg=$((lw / 3))
for i in 0 1 2; do
    share=$(bright start "$((seg - 20))x$((lh - 10))+$((lx + i * seg + 10))+$((ly + 5))")
    above "${share:-0}" 0.04 || fail "segment $i of the choice shows no text ($share)"
done
read -r tx ty tw th <<<"$(place Text)"
share=$(bright start "$((tw - 40))x$((th - 10))+$((tx + 5))+$((ty + 5))")
above "${share:-0}" 0.04 || fail "the script text shows no text ($share)"

# --- Checkbox: a click toggles the bound byte both ways ---
click_on Sound
wait_for "^var sound 1$"
wait_for "^report Sound 1$"
click_on Sound
wait_for "^var sound 0$"

# --- Choice: a click on a segment, then the keys over it ---
read -r lx ly lw lh <<<"$(place Level)"
point $((lx + 5 * lw / 6)) $((ly + lh / 2))
xdotool click 1
wait_for "^var level 2$"
xdotool key Left
wait_for "^var level 1$" 2
xdotool key Return
wait_for "^var level 2$" 2
xdotool key Return
wait_for "^var level 0$"
xdotool key Right
wait_for "^var level 1$" 3

# --- Drop-down list: a click opens it over the screen, a click on a row takes that entry ---
read -r cx cy cw ch <<<"$(place Colour)"
click_on Colour
sleep 0.3
shot list-open
# The entries after the selected one (Red) lie on the rows below the control's own row.
for k in 1 2; do
    share=$(bright list-open "$((cw - 60))x$((ch - 8))+$((cx + 30))+$((cy + k * ch + 4))")
    above "${share:-0}" 0.03 || fail "row $k of the open list shows no text ($share)"
done
point $((cx + cw / 2)) $((cy + 2 * ch + ch / 2))
xdotool click 1
wait_for "^var colour 2$"
wait_for "^report Colour 2 event 1$"
# The wheel over the closed list steps the selection by one entry per notch; so do the arrow keys.
point $((cx + cw / 2)) $((cy + ch / 2))
xdotool click 5
wait_for "^var colour 3$"
xdotool click 4
wait_for "^var colour 2$" 2
xdotool key Down
wait_for "^var colour 3$" 2
# Escape on the open list cancels it: the selection stays.
xdotool click 1
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key Escape
wait_for "^report Colour 3 event 2$"
[ "$(count '^var colour 4$')" -eq 0 ] || fail "a cancelled list changed its selection"

# --- Text edit: a click starts editing, typing changes it, Enter ends it and writes the text ---
click_on Name
sleep 0.3
shot edit
xdotool key BackSpace BackSpace BackSpace BackSpace
xdotool type "Zoe"
xdotool key Return
wait_for "^var name Zoe$"
wait_for "^report Name event 1$"
# Escape also ends the edit and keeps what was typed (reported as event 0).
click_on Name
sleep 0.3
xdotool type "y"
xdotool key Escape
wait_for "^var name Zoey$"
wait_for "^report Name event 0$"
# Tab from the text edit moves the focus on to the slider.
click_on Name
sleep 0.3
xdotool key Tab
wait_for "^focus Volume$"
xdotool key Escape
sleep 0.3

# --- Slider: a drag of the thumb, a press on the track, the wheel and the keys ---
read -r _ vy _ vh <<<"$(place Volume)"
read -r _ _ ts tl <<<"$(grep '^thumb Volume' "$log" | tail -1)"
point $((ts + tl / 2)) $((vy + vh / 2))
xdotool mousedown 1
sleep 0.2
point 250 $((vy + vh / 2))
point 340 $((vy + vh / 2))
xdotool mouseup 1
wait_for "^var volume 100$"
read -r vx _ _ _ <<<"$(place Volume)"
point $((vx + 20)) $((vy + vh / 2))
xdotool click 1
wait_for "^var volume 90$"
# One notch down is three small steps up; an arrow key is one small step.
xdotool click 5
wait_for "^var volume 93$"
xdotool key Left
wait_for "^var volume 92$"

# --- Panel: a click selects a row, a double click on the next row activates that row ---
read -r px py pw ph <<<"$(place Rows)"
rowh=20 # 160 units high at the default row height
point $((px + 60)) $((py + 2 * rowh + rowh / 2))
xdotool click 1
wait_for "^var row 2$"
point $((px + 60)) $((py + 3 * rowh + rowh / 2))
xdotool click --repeat 2 --delay 60 1
wait_for "^report Rows 3 event 1 flag 2$"
[ "$(count '^report Rows 2 event 1')" -eq 0 ] || fail "the double click activated the row clicked before it"
wait_for "^var row 3$"
xdotool key Down
wait_for "^var row 4$"
xdotool key Return
wait_for "^report Rows 4 event 1 flag 0$"
# The wheel scrolls the rows; a drag of the panel's thumb scrolls them to the end.
xdotool click 5
wait_for "^var panel_top 3$"
point $((px + pw - 7)) $((py + 30))
xdotool mousedown 1
sleep 0.2
point $((px + pw - 7)) $((py + ph / 2))
point $((px + pw - 7)) $((py + ph + 40))
xdotool mouseup 1
wait_for "^var panel_top 22$"
shot panel

# --- Script text: the wheel and a drag of its own scrollbar ---
point $((tx + tw / 2)) $((ty + th / 2))
xdotool click 5
wait_for "^var script_top 3$"
read -r bx by bw bh <<<"$(place TextBar)"
point $((bx + bw / 2)) $((by + bh - 4))
xdotool click 1
sleep 0.5
top=$(grep '^var script_top' "$log" | tail -1 | cut -d' ' -f3)
above "${top:-0}" 3 || fail "a press on the script's scrollbar track did not scroll it ($top)"
shot script

# --- Keys with the pointer outside every window: Tab and Shift+Tab still walk the controls ---
point 5 5
xdotool key Tab
wait_for "^focus Sound$" 2
xdotool key shift+Tab
wait_for "^focus Script$"
point 5 5

# --- Popups: every form, answered with the mouse and with the keys ---
open_popup Message
shot popup-message
# The popup is drawn over the screen, which is dimmed behind it.
inside=$(mean popup-message 40x10+300+240)
behind=$(mean start 60x20+40+290)
behind_dimmed=$(mean popup-message 60x20+40+290)
differ "$inside" "$(mean start 40x10+300+240)" 10 || fail "no popup drawn ($inside)"
differ "$behind" "$behind_dimmed" 10 || fail "the screen behind the popup is not dimmed ($behind_dimmed)"
xdotool key Return
answered Message 1
open_popup Message
click_on OK
answered Message 1 2

open_popup Error
shot popup-error
click_on OK
answered Error 1

# OK/Cancel: Escape with the pointer over the popup and with it outside every window, Enter, a
# click on Cancel.
open_popup OkCancel
shot popup-okcancel
# shellcheck disable=SC2046
point $(centre OK)
point 320 250
xdotool key Escape
answered OkCancel 0
open_popup OkCancel
point 5 5
xdotool key Escape
answered OkCancel 0 2
open_popup OkCancel
point 5 5
xdotool key Return
answered OkCancel 1
open_popup OkCancel
click_on CANCEL
answered OkCancel 0 3

# Yes/No: no key answers it (neither button is an OK or Cancel); the mouse does.
open_popup YesNo
shot popup-yesno
xdotool key Escape Return
sleep 0.5
[ "$(count '^answer YesNo ')" -eq 0 ] || fail "a key answered the yes/no popup"
click_on CANCEL
answered YesNo 0
open_popup YesNo
click_on OK
answered YesNo 1

# Yes/No/Cancel: No and Yes by the mouse, Escape for Cancel (over the popup and outside).
open_popup YesNoCnl
shot popup-yesnocancel
click_on NO
answered YesNoCnl 2
open_popup YesNoCnl
# shellcheck disable=SC2046
point $(centre NO)
xdotool key Escape
answered YesNoCnl 0
open_popup YesNoCnl
point 5 5
xdotool key Escape
answered YesNoCnl 0 2
open_popup YesNoCnl
click_on OK
answered YesNoCnl 1

# Text entry: the field edits at once; Enter takes the text, Escape ends the edit and a second
# Escape cancels.
open_popup GetText
xdotool type "Bob"
shot popup-gettext
xdotool key Return
answered GetText "1 text Bob"
open_popup GetText
xdotool type "Zed"
xdotool key Escape
sleep 0.3
xdotool key Escape
answered GetText "0 text .*"
# One click on OK while the field is being edited ends the edit and answers with the typed text.
open_popup GetText
xdotool type "Max"
click_on OK
answered GetText "1 text Max"

# Panel: the keys move the selection (reported as it moves), a double click on a row takes it.
open_popup Panel
read -r qx qy _ _ <<<"$(place PANEL)"
point $((qx + 40)) $((qy + 10))
xdotool key Down
wait_for "^popup select 1$"
shot popup-panel
point $((qx + 40)) $((qy + 2 * 20 + 10))
xdotool click 1
wait_for "^popup select 2$"
# The double click is 40 pixels along the row from that click, so that its first press does not
# pair with it.
point $((qx + 80)) $((qy + 2 * 20 + 10))
xdotool click --repeat 2 --delay 60 1
answered Panel "1 row 2"
open_popup Panel
xdotool key Escape
answered Panel "0 row .*"

# Script: OK by the mouse, Cancel by Escape.
open_popup Script
shot popup-script
click_on OK
answered Script 1
open_popup Script
point 5 5
xdotool key Escape
answered Script 0

# --- End ---
point 5 5
xdotool key q
end_program $pid
grep -E "Queue not empty|GetButtonFromIDs\(\) failed" "$log" "$out/program.out" && fail "a key press was lost in the queue"

if [ $failures -ne 0 ]; then
    echo "$failures failure(s); log:"
    cat "$log"
    exit 1
fi
echo "toolkit controls test passed; screenshots in $out"
