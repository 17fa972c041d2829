#!/usr/bin/env bash
# startup_test.sh <program> <output folder>
# The start-up settings dialog as a player meets it. A first start in a fresh home shows the
# dialog; Windowed and Play are clicked with the pointer, the first-run internet test's boxes are
# answered with the keyboard (the new-version service is not part of this build, so it fails and
# the player declines to try again), and the program starts in a window, which the settings file
# then holds. With the dialog switched off before that run's exit, the next start goes straight
# on; the command line "CONFIGURATION" brings the dialog back, and Escape there ends the program
# without touching the settings file. Screenshots in the output folder.
set -uo pipefail
program=$1
out=$(realpath -m "$2")
mkdir -p "$out"
rm -rf "${out:?}"/*
log=$out/run.log
: >"$log"
source "$(dirname "$0")/e2e_lib.sh"

home=$out/home
mkdir -p "$home"

# run [command line]: starts the program in the background with the test's home.
run() {
    (exec env XDG_DATA_HOME="$home" STARTUP_DIALOG_OFF="${dialog_off:-0}" "$program" "$@") >>"$log" 2>>"$out/program.out" &
    pid=$!
}
# window_named <title>: waits up to 15 s for a window of that title and prints its id.
window_named() {
    local w=""
    for _ in $(seq 150); do
        w=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    echo "$w"
}
# gone <id>: waits up to 10 s for the window to go.
gone() {
    for _ in $(seq 100); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window $1 stayed"
}
# answer <title> <key> <seen> [shot]: answers the message box of that title with a key. Where the
# desktop cannot show message boxes (no fonts for them in a bare X server), the box's caption and
# text go to the program's error output instead and count as answered: the test then waits for
# the <seen>-th such line of that caption.
answer() {
    local w=""
    for _ in $(seq 150); do
        w=$(xdotool search --name "^$1\$" 2>/dev/null | tail -1)
        [ -n "$w" ] && break
        [ "$(grep -c "^$1: " "$out/program.out" 2>/dev/null)" -ge "$3" ] && { echo "box '$1' on the error output" >>"$out/boxes.log"; return; }
        sleep 0.1
    done
    if [ -z "$w" ]; then
        fail "no box '$1'"
        return
    fi
    [ -n "${4:-}" ] && { wid=$w; shot "$4"; }
    xdotool windowfocus "$w" 2>/dev/null
    sleep 0.3
    xdotool key "$2"
    gone "$w"
}
# click <x> <y>: a click at the dialog's client pixel.
click() {
    xdotool mousemove --window "$wid" "$1" "$2" click 1
    sleep 0.3
}
# finished <what>: waits up to 20 s for the program to end with exit code 0.
finished() {
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$1: the program did not end"
        kill "$pid"
    fi
    wait "$pid"
    local code=$?
    [ "$code" -eq 0 ] || fail "$1: exit code $code"
}
settings_file() { find "$home" -name Resolution.dat | head -1; }
# byte <offset>: a byte of the settings file.
byte() { od -An -tu1 -j "$1" -N1 "$(settings_file)" 2>/dev/null | tr -d ' '; }

# --- The first start: the dialog; Windowed, then Play ---
dialog_off=1
run
wid=$(window_named "Free Corvella")
if [ -n "$wid" ]; then
    # The window may be mapped before it is drawn: the screenshot is taken again until the title
    # picture stands out from the dialog's background (for up to 15 s).
    for _ in $(seq 30); do
        shot dialog
        banner=$(mean dialog 500x100+30+20)
        background=$(mean dialog 20x10+5+70)
        [ "$background" != "0 0 0" ] && differ "$banner" "$background" 40 && break
        sleep 0.1
    done
    differ "$banner" "$background" 40 || fail "no title picture ($banner on $background)"
    click 307 230 # Windowed
    shot windowed
    click 290 510 # Play
    answer "Internet Test" Return 1 internet_test_1
    answer "Internet Test" Return 2
    answer "Internet Test Failed" Return 1 internet_test_failed
    answer "Internet Test Failed" Escape 2 # no, not again
else
    fail "no start-up dialog on the first start"
fi
finished "first start"
expect "^started windowed=1 size=1024x768$" "the game started in a window"
[ "$(byte 17)" = 1 ] || fail "Resolution.dat does not hold the window (byte 17: $(byte 17))"
[ "$(byte 284)" = 0 ] || fail "the failed internet test is not recorded (byte 284: $(byte 284))"
[ "$(byte 16)" = 0 ] || fail "the dialog was not switched off (byte 16: $(byte 16))"
grep -rq "Internet test failed: The new-version service is not part of this build." "$home" ||
    fail "the internet test's reason is not in the log"

# --- The next start: no dialog, no internet test ---
dialog_off=1
: >"$log"
run
finished "second start"
expect "^started windowed=1 size=1024x768$" "the second start went straight on"
[ -z "$(xdotool search --name '^(Free Corvella|Internet Test)$' 2>/dev/null)" ] || fail "a window showed on the second start"

# --- "CONFIGURATION": the dialog again; Escape ends the program and changes nothing ---
before=$(md5sum <"$(settings_file)")
: >"$log"
run CONFIGURATION
wid=$(window_named "Free Corvella")
if [ -n "$wid" ]; then
    shot configuration
    xdotool windowfocus "$wid" 2>/dev/null
    sleep 0.3
    xdotool key Escape
else
    fail "no start-up dialog for CONFIGURATION"
fi
finished "configuration"
expect "^ended 0$" "closing the dialog ended the start"
[ "$(md5sum <"$(settings_file)")" = "$before" ] || fail "closing the dialog changed the settings file"

grep -Ei "runtime error|AddressSanitizer|LeakSanitizer" "$out/program.out" && fail "sanitizer report"
[ "$failures" -eq 0 ] && echo "startup e2e: all checks passed"
exit $((failures > 0))
