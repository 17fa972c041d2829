#!/usr/bin/env bash
# window_test.sh <program> <close helper> <output folder>
# Runs the window test program in the X server, injects pointer and keyboard input with xdotool,
# toggles full screen with Alt+Enter, closes the window as a window manager would, and checks the
# program's log. A second run fails a fatal check and must end through the error popup.
set -uo pipefail
program=$1
close_window=$2
out=$3
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
mkdir -p "$out"
log=$out/program.log
source "$(dirname "$0")/e2e_lib.sh"

window_id() {
    xdotool search --name "^Corvella Window Test$" 2>/dev/null | tail -1
}

# --- Run 1: input, full-screen toggle, close ---
rm -f "$log" "$out"/*.png "$out"/steps.txt
CORVELLA_E2E_LOG=$log CORVELLA_E2E_CURSOR=$out/cursor.bmp "$program" word1 word2 >"$out/program.out" 2>&1 &
pid=$!
wait_for "first render" || { kill $pid; cat "$out/program.out"; exit 1; }
wid=$(window_id)
if [ -z "$wid" ]; then
    fail "the window did not appear"
    kill $pid
    exit 1
fi
xdotool windowfocus "$wid"
# The texture-free default frame is drawn in (0.2, 0.4, 0.3). The first frame is logged when it is
# drawn; on a loaded machine it reaches the screen a little later, so the screenshot is taken
# again until it shows the frame (or 10 s have passed).
frame_colour() {
    convert "$out/windowed.png" -format "%[pixel:p{$(xdotool getwindowgeometry "$wid" | awk '/Position/ {split($2, a, ","); print a[1] + 20 "," a[2] + 20}')}]" info: 2>/dev/null
}
colour=
for _ in $(seq 50); do
    sleep 0.2
    import -window root "$out/windowed.png" 2>/dev/null || continue
    colour=$(frame_colour)
    case "$colour" in *"51,102,76"* | *"51,102,77"* | *"#33664C"*) break ;; esac
done

xdotool mousemove --window "$wid" 100 80
sleep 0.3
wait_for "^input 1 100 80$"
# The texture cursor (32 x 32 virtual units of red, hot spot at its corner) follows the pointer;
# it is drawn with blend type 3, which adds it to the frame: full red over the green.
sleep 0.2
import -window "$wid" "$out/cursor.png" 2>/dev/null || true
cursor_colour=$(convert "$out/cursor.png" -format "%[pixel:p{116,96}]" info: 2>/dev/null)
case "$cursor_colour" in
    *"(255,102,76)"* | *"(255,102,77)"*) ;;
    *) fail "the texture cursor is not drawn at the pointer ('$cursor_colour')" ;;
esac
beside=$(convert "$out/cursor.png" -format "%[pixel:p{160,96}]" info: 2>/dev/null)
case "$beside" in
    *"(255,"*) fail "the texture cursor is larger than asked" ;;
esac
xdotool click 1
sleep 0.7
xdotool click 3
sleep 0.7
xdotool click 2
sleep 0.7
xdotool click --repeat 2 --delay 40 1
sleep 0.7
xdotool click 4
sleep 0.2
xdotool click 5
sleep 0.2
xdotool key a
xdotool keydown shift
xdotool keyup shift
xdotool key ctrl+c
xdotool type "Hi"
sleep 0.5
# Dragging out of the window: the leave notes the position, further positions come from the
# tracking, and the release outside reaches no InputCB.
releases=$(grep -c "^input 2 0 0$" "$log")
xdotool mousemove --window "$wid" 50 50
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$wid" -- -30 50
sleep 0.4
xdotool mousemove --window "$wid" -- -40 60
sleep 0.4
xdotool mouseup 1
sleep 0.4
xdotool mousemove --window "$wid" 60 60
sleep 0.4
[ "$(grep -c "^input 2 0 0$" "$log")" -eq "$releases" ] || fail "the release outside the window was reported"
expect "^input 1 -40 60$" "the pointer is tracked outside the window"
case "$colour" in
    *"51,102,76"* | *"51,102,77"* | *"#33664C"*) ;;
    *) fail "the frame colour is '$colour', not the default clear colour" ;;
esac

before=$(grep -c "cb CreateGraphicsObjectsCB" "$log")
xdotool key alt+Return
wait_for "cb CreateGraphicsObjectsCB" $((before + 1)) || true
sleep 1
wid=$(window_id)
import -window root "$out/fullscreen.png" 2>/dev/null || true
xdotool windowfocus "$wid" 2>/dev/null
sleep 0.3
xdotool key alt+Return
# A toggle may report the device ready more than once: count the re-created objects instead.
wait_for "cb CreateGraphicsObjectsCB" $((before + 2)) || true
sleep 1
after=$(grep -c "cb CreateGraphicsObjectsCB" "$log")
[ $((after - before)) -ge 2 ] || fail "the two toggles did not re-create the graphics objects ($before -> $after)"
wid=$(window_id)
"$close_window" "$wid" || { fail "could not ask the window to close"; kill $pid; }
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code"

expect "^cb InitCB <word1 word2>$" "the command line reaches InitCB"
expect "^texture cursor 1$" "the texture cursor is set up"
expect "^first tick$" "the loop ticks"
expect "^tick 60 rate" "the loop keeps ticking"
expect "^input 2 0 1$" "left press"
expect "^input 2 0 0$" "left release"
expect "^input 2 1 1$" "right press"
expect "^input 2 1 0$" "right release"
expect "^input 2 2 1$" "middle press"
expect "^input 3 0 0$" "left double click"
expect "^input 4 3 2$" "wheel away: 3 lines"
expect "^input 4 -3 2$" "wheel towards: -3 lines"
expect "^input 5 65 0$" "key down A"
expect "^input 6 65 0$" "key up A"
expect "^input 7 97 0$" "character a"
expect "^input 5 16 0$" "Shift down"
expect "^input 6 16 0$" "Shift up"
expect "^input 5 17 0$" "Ctrl down"
expect "^input 7 3 0$" "Ctrl+C character"
expect "^input 7 72 0$" "typed H"
expect "^input 7 105 0$" "typed i"
expect "^cb ExitCB$" "closing runs the exit callback"
expect "^exit 0$" "WinMain answers 0"
# Alt+Enter never reaches InputCB.
grep -Eq "^input 5 13 0$" "$log" && fail "Alt+Enter reached InputCB"
# The double click: press, release, double click, and the quick release swallowed.
seq=$(grep -E "^input (2 0|3 0)" "$log" | tr '\n' '|')
case "$seq" in
    *"input 2 0 1|input 2 0 0|input 3 0 0|"*) ;;
    *) fail "double click sequence was '$seq'" ;;
esac
case "$seq" in
    *"input 3 0 0|input 2 0 0|"*) fail "the release of the double click was reported: '$seq'" ;;
esac
# The toggle runs destroy and re-create in order and keeps the device callbacks out of it.
toggle=$(awk '/^cb PostDeviceInitCB/ {on = 1; next} on && /^cb / {print}' "$log" | head -12 | tr '\n' '|')
want="cb PreDestroyGraphicsObjectsCB|cb DestroyGraphicsObjectsCB|cb PostDestroyGraphicsObjectsCB|cb PreCreateWindowCB 0 "
case "$toggle" in
    "$want"*) ;;
    *) fail "toggle order was '$toggle'" ;;
esac
cp "$log" "$out/run1.log"

# --- Run 2: a fatal check ends through the error popup ---
rm -f "$log"
CORVELLA_E2E_LOG=$log "$program" fatal >"$out/fatal.out" 2>&1
code=$?
[ "$code" -ne 0 ] || fail "the fatal check ended with code 0"
expect "^box INTERNAL PROGRAM ERROR: .*Fatal check of the test program" "the fatal check shows the error popup"
grep -q "^cb ExitCB$" "$log" && fail "the fatal path ran the exit callback"
cp "$log" "$out/run2.log"

# --- Run 3: SIGTERM ends the program through the orderly close, with code 0 and no box ---
rm -f "$log"
CORVELLA_E2E_LOG=$log "$program" >"$out/sigterm.out" 2>&1 &
pid=$!
wait_for "first render"
kill -TERM $pid
wait $pid
code=$?
[ "$code" -eq 0 ] || fail "SIGTERM ended the program with code $code"
expect "^cb ExitCB$" "SIGTERM closes through the exit callback"
grep -q "^box" "$log" && fail "SIGTERM showed a box"
cp "$log" "$out/run3.log"

# --- Run 4: a failed start shows the premature-exit box; a quiet stop shows nothing ---
rm -f "$log"
CORVELLA_E2E_LOG=$log "$program" init-fail >"$out/init-fail.out" 2>&1
code=$?
[ "$code" -eq 255 ] || fail "a failed start ended with code $code, not -1"
expect "^box Error Running Program: The program had to terminate prematurely" "premature-exit box"
rm -f "$log"
CORVELLA_E2E_LOG=$log "$program" init-stop >"$out/init-stop.out" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "a quiet stop ended with code $code"
grep -q "^box" "$log" && fail "a quiet stop showed a box"

if [ "$failures" -ne 0 ]; then
    echo "---- log of run 1:"
    cat "$out/run1.log" 2>/dev/null
    exit 1
fi
echo "window test passed; screenshots in $out"
