# player_lib.sh: helpers of the whole-program tests that drive the game as a player would. Sourced
# by a driver after it sets program, write_settings, close_window and out. It gives a fresh home
# with a returning player's settings file, starts and ends the program, and moves, clicks, drags
# and types at points of the 640 x 480 virtual screen, turned into pixels of the window.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

step() { echo "$(date +%T) $*"; }

# fresh_home: empty home and XDG folders under $out and the settings file written into the
# preference folder; sets settings, prefs (the preference folder) and log (its LogFile.txt).
fresh_home() {
    rm -rf "$out"
    mkdir -p "$out/home" "$out/data" "$out/config" "$out/cache"
    out=$(cd "$out" && pwd)
    export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache
    export USER=tester LOGNAME=tester
    settings=$("$write_settings" | tail -1) || { echo "FAIL: could not write the settings file"; exit 1; }
    settings=${settings//\\//}
    [ -f "$settings" ] || { echo "FAIL: no settings file at $settings"; exit 1; }
    prefs=$(dirname "$settings")
    log=$prefs/LogFile.txt
}

pid=
wid=
win_w=640
win_h=480
run=0
# A program still running when the script ends (a failed wait, a time-out) is ended with it.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT

# start_game <first screen pattern>: starts the program (its output in $out/run<N>.out), waits for
# its window and for the log line of the first screen shown, focuses the window and reads its size.
start_game() {
    run=$((run + 1))
    [ -f "$log" ] && mv "$log" "$out/run$((run - 1)).log"
    "$program" >"$out/run$run.out" 2>&1 &
    pid=$!
    wait_for "Game frame drawn" || { cat "$out/run$run.out"; exit 1; }
    for _ in $(seq 100); do
        wid=$(xdotool search --name "^Free Corvella" 2>/dev/null | tail -1)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { fail "the window did not appear"; exit 1; }
    xdotool windowfocus "$wid" 2>/dev/null
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
    if [ -n "${1:-}" ]; then
        wait_for "$1" || { cat "$log"; exit 1; }
    fi
}

# px <vx> / py <vy>: the window pixel of a virtual coordinate.
px() { echo $(( ($1 * win_w + 320) / 640 )); }
py() { echo $(( ($1 * win_h + 240) / 480 )); }

# vmove <vx> <vy>: the pointer to a virtual point.
vmove() {
    xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")"
    sleep 0.15
}

# vclick <vx> <vy>: a left click at a virtual point (the pointer first rests on it, so the control
# under it is highlighted before the button goes down).
vclick() {
    vmove "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.15
}

# vdrag <vx1> <vy1> <vx2> <vy2>: presses at the first point and releases at the second, moving in
# steps as a hand does.
vdrag() {
    vmove "$1" "$2"
    xdotool mousedown 1
    sleep 0.15
    local i
    for i in 1 2 3 4 5 6; do
        xdotool mousemove --window "$wid" "$(px $(( $1 + ($3 - $1) * i / 6 )))" "$(py $(( $2 + ($4 - $2) * i / 6 )))"
        sleep 0.05
    done
    sleep 0.15
    xdotool mouseup 1
    sleep 0.2
}

# keys <key>...: key presses sent to the window, one at a time.
keys() {
    local k
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.15
    done
}

# shown <screen>: the pattern of the log line of a screen shown (a number or four letters).
shown() { echo "Screen \[$1\] shown"; }

# then_screen <screen> <action...>: runs the action and waits for the screen to be shown once more.
then_screen() {
    local screen=$1 n
    shift
    n=$(count "$(shown "$screen")")
    "$@"
    wait_for "$(shown "$screen")" $((n + 1))
}

# then_line <pattern> <action...>: runs the action and waits for one more log line matching.
then_line() {
    local pattern=$1 n
    shift
    n=$(count "$pattern")
    "$@"
    wait_for "$pattern" $((n + 1))
}

# last_line <pattern>: the last log line matching.
last_line() { grep -E -- "$1" "$log" | tail -1; }

# close_game: the window's close button; waits for the program to end cleanly and saves the log.
close_game() {
    "$close_window" "$wid" || fail "could not ask the window to close"
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "the program did not end"
        kill "$pid"
    fi
    wait "$pid"
    local code=$?
    pid=
    [ $code -eq 0 ] || fail "exit code $code"
    expect "Game closing: the game, the player and the settings are saved" "closing saves"
    grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
    cp "$log" "$out/run$run.log"
}

# drawn_region <shot> <w>x<h>+<x>+<y> <what>: the region (virtual units) of a screenshot is not a
# flat colour: its standard deviation shows something drawn there.
region() {
    local g=$1 w h x y
    IFS='x+' read -r w h x y <<<"$g"
    echo "$(px "$w")x$(py "$h")+$(px "$x")+$(py "$y")"
}
spread() {
    convert "$out/$1.png" -crop "$(region "$2")" +repage -colorspace gray -format "%[fx:int(255*standard_deviation)]" info: 2>/dev/null
}
drawn_region() {
    local s
    s=$(spread "$1" "$2")
    [ "${s:-0}" -ge "${4:-12}" ] || fail "$1: $3 not drawn (spread ${s:-none} in $2)"
}

# finish <name>: the verdict of the script.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "---- log of the last run:"
        cat "$log" 2>/dev/null | tail -80
        exit 1
    fi
    echo "$1 passed; screenshots in $out"
}
