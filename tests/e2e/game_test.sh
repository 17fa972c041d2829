#!/usr/bin/env bash
# game_test.sh <game program> <settings writer> <close helper> <output folder>
# Runs the game program from the binaries folder with fresh home and XDG folders and a settings
# file written first (a returning player's: windowed, no start-up dialog). It checks the first
# screen, Alt+Enter to full screen and back, a device loss (the full-screen window minimised
# and restored through its window state), the focus leaving and coming back, the close button,
# and a second start that reads back the settings file the first run wrote at its close.
# Screenshots stay in the output folder.
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"
game_driver "$@"
step() { echo "$(date +%T) $*"; }
rm -rf "$out"
mkdir -p "$out/home" "$out/data" "$out/config" "$out/cache"
out=$(cd "$out" && pwd)
export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache

settings=$("$write_settings" | tail -1) || { echo "FAIL: could not write the settings file"; exit 1; }
settings=${settings//\\//}
[ -f "$settings" ] || { echo "FAIL: no settings file at $settings"; exit 1; }
log=$(dirname "$settings")/LogFile.txt

pid=
# A program still running when the script ends (a failed wait, a time-out) is ended with it.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT

# window_id: the game window's id, waited for up to 10 s (empty when it does not appear).
window_id() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "^Free Corvella" 2>/dev/null | tail -1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# startup_byte: the start-up-dialog byte of the settings file (byte 16).
startup_byte() {
    od -An -tu1 -j16 -N1 "$settings" | tr -d ' '
}

# take <shot>: a screenshot of the window, when there is one.
take() {
    if [ -z "$wid" ]; then
        fail "no window for the screenshot $1"
        return
    fi
    shot "$1"
}

# spread <shot>: the standard deviation of the shot's pixels, in thousandths.
spread() {
    convert "$out/$1.png" -format "%[fx:int(1000*standard_deviation)]" info: 2>/dev/null
}

# drawn <shot>: the window shows a drawn screen: not a flat or black frame but one with the
# contrast of pictures, texts and buttons (a standard deviation of its pixels of at least 0.05).
# A screen that is still fading in is taken again, for up to 10 s.
drawn() {
    local s
    [ -f "$out/$1.png" ] || return
    for _ in $(seq 20); do
        s=$(spread "$1")
        [ "${s:-0}" -ge 50 ] && return 0
        sleep 0.5
        take "$1"
    done
    fail "$1: nothing drawn (pixel spread ${s:-none}/1000)"
}

# --- Run 1 ---
step run 1
"$program" >"$out/program.out" 2>&1 &
pid=$!
wait_for "Game frame drawn" || { cat "$out/program.out"; exit 1; }
wait_for "Resolution: \[Windowed: 1"
wid=$(window_id)
[ -n "$wid" ] || { fail "the window did not appear"; kill $pid; exit 1; }
xdotool windowfocus "$wid" 2>/dev/null
[ "$(startup_byte)" = 1 ] || fail "while the game runs the settings file does not ask for the start-up dialog ($(startup_byte) in $settings)"
take first
drawn first

# Alt+Enter to full screen and back: the graphics are released and created again each time.
step toggles
created=$(count "Game frame drawn")
xdotool key alt+Return
wait_for "Game frame drawn" $((created + 1))
sleep 0.5
wid=$(window_id)
xdotool windowfocus "$wid" 2>/dev/null
take fullscreen
drawn fullscreen
xdotool key alt+Return
wait_for "Game frame drawn" $((created + 2))
sleep 0.5
wid=$(window_id)
xdotool windowfocus "$wid" 2>/dev/null
take windowed-again
drawn windowed-again
[ "$(count "Game graphics released")" -ge 2 ] || fail "the toggles did not release the graphics"

# A device loss: the full-screen window is minimised and restored by its window state, as the
step device loss
# desktop does when the user switches away; the device goes and comes back with everything.
xdotool key alt+Return
wait_for "Game frame drawn" $((created + 3))
sleep 0.5
wid=$(window_id)
released=$(count "Game graphics released")
created=$(count "Game frame drawn")
xprop -id "$wid" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
wait_for "Game graphics released" $((released + 1))
xprop -id "$wid" -remove _NET_WM_STATE
wait_for "Game frame drawn" $((created + 1))
sleep 0.5
wid=$(window_id)
xdotool windowfocus "$wid" 2>/dev/null
take after-device-loss
drawn after-device-loss
xdotool key alt+Return
wait_for "Game frame drawn" $((created + 2))
sleep 0.5
wid=$(window_id)

# The focus leaves the window and comes back.
step focus
xdotool windowfocus "$wid" 2>/dev/null
sleep 0.3
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus "$root" 2>/dev/null
wait_for "Window lost the focus"
xdotool windowfocus "$wid" 2>/dev/null
wait_for "Window gained the focus"

# The window's close button.
step close
"$close_window" "$wid" || fail "could not ask the window to close"
end_program_quietly() {
    program_ended "$1" 150
    grep -Ei "runtime error|AddressSanitizer" "$out/program.out" && fail "sanitizer report"
}
end_program_quietly $pid
expect_closed
expect "Game components deleted: Sound .* EngFont$" "the components are deleted, the font last"
[ "$(startup_byte)" = 0 ] || fail "a clean exit did not write the real start-up-dialog byte"
# The next run writes a log of its own.
mv "$log" "$out/run1.log"
size1=$(grep -o "Resolution: \[Windowed: [0-9]*  W:[0-9]*  H:[0-9]*" "$out/run1.log" | head -1)

# --- Run 2: the settings file of the first run is read back ---
step run 2
"$program" >"$out/program2.out" 2>&1 &
pid=$!
wait_for "Game frame drawn" || exit 1
wid=$(window_id)
[ -n "$wid" ] || { fail "the window of the second run did not appear"; exit 1; }
take second
drawn second
size2=$(grep -o "Resolution: \[Windowed: [0-9]*  W:[0-9]*  H:[0-9]*" "$log" | head -1)
[ -n "$size1" ] && [ "$size1" = "$size2" ] || fail "the second start did not come up as the first ('$size1' / '$size2')"
"$close_window" "$wid" || fail "could not ask the window to close"
end_program_quietly $pid
cp "$log" "$out/run2.log"

if [ "$failures" -ne 0 ]; then
    echo "---- log:"
    cat "$log"
    exit 1
fi
echo "game test passed; screenshots in $out"
