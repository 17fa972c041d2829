#!/usr/bin/env bash
# toolkit_test.sh <program> <output folder>
# Runs the toolkit test program (from the folder that holds the generated Data), moves and clicks
# with xdotool and types keys, and checks that every use reached the right callback (the
# program's log) and that the normal, highlighted and pressed states and the skin pieces were
# drawn (pixels of screenshots, kept in the output folder).
set -uo pipefail
program=$1
out=$2
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
mkdir -p "$out"
log=$out/program.log
source "$(dirname "$0")/e2e_lib.sh"

start_program "$program" "Corvella Toolkit Test"

# --- Drawing: the skin pieces and the three states of a push button ---
xdotool mousemove --window "$wid" 620 40
shot normal
clear="51 102 76" # the program's clear colour
title=$(mean normal 200x20+200+45)
back=$(mean normal 400x40+100+300)
texbut=$(mean normal 100x30+450+155)
status=$(mean normal 200x30+60+415)
differ "$title" "$clear" 20 || fail "no title bar drawn ($title)"
differ "$back" "$clear" 20 || fail "no window background drawn ($back)"
differ "$texbut" "$back" 20 || fail "the texture button is not drawn over the background ($texbut)"
differ "$status" "$clear" 20 || fail "the status bar is not drawn ($status)"
outside=$(mean normal 20x20+610+200)
differ "$outside" "$clear" 8 && fail "something is drawn outside the windows ($outside)"

xdotool mousemove --window "$wid" 150 170
wait_for "^focus One$"
shot hover
xdotool mousedown 1
shot pressed
xdotool mouseup 1
wait_for "^pressed One$"
strip=128x8+86+153
normal=$(mean normal $strip)
hover=$(mean hover $strip)
pressed=$(mean pressed $strip)
echo "push button states: normal ($normal) highlighted ($hover) pressed ($pressed)"
differ "$normal" "$hover" 6 || fail "the highlighted state looks like the normal one"
differ "$hover" "$pressed" 6 || fail "the pressed state looks like the highlighted one"
differ "$normal" "$pressed" 6 || fail "the pressed state looks like the normal one"

# --- Clicks reach the right callbacks ---
xdotool mousemove --window "$wid" 330 170 click 1
wait_for "^pressed Two$"
xdotool mousemove --window "$wid" 500 170 click 1
wait_for "^pressed Start$"
shot after-clicks
# The status bar's control has its own callback (its window has no controller).
xdotool mousemove --window "$wid" 530 430 click 1
wait_for "^count 1$"
[ "$(count '^pressed Count')" -eq 0 ] || fail "the status bar's control reported to the screen's controller"
# A click on the window where no control lies reports nothing.
before=$(count '^pressed ')
xdotool mousemove --window "$wid" 300 340 click 1
sleep 0.5
[ "$(count '^pressed ')" -eq "$before" ] || fail "a click beside the controls reported a press"

# --- Keys: Tab walks, Space presses the focus, Enter the default button, Escape the hide button ---
xdotool mousemove --window "$wid" 300 330
sleep 0.3
xdotool key Tab
wait_for "^focus One$" 2
xdotool key Tab
wait_for "^focus Two$" 2
xdotool key space
wait_for "^pressed Two$" 2
xdotool key Return
wait_for "^pressed One$" 2
xdotool key Escape
wait_for "^back$"
shot keys

# --- The hide button in the title bar ---
xdotool mousemove --window "$wid" 70 55
sleep 0.3
xdotool click 1
wait_for "^back$" 2

# --- End ---
xdotool mousemove --window "$wid" 620 40
xdotool key q
end_program $pid

if [ $failures -ne 0 ]; then
    echo "$failures failure(s); log:"
    cat "$log"
    exit 1
fi
echo "toolkit test passed; screenshots in $out"
