#!/usr/bin/env bash
# launcher_test.sh <launcher> <close-window program> <output folder>
# Runs the launcher as a player would. A copy of it, with the native window module its dialog
# loads, sits in a folder of its own beside a stand-in game program that records the folder it was
# started in; decoys of the same name wait in the current directory and on the search path. With
# the 3D library loadable the launcher starts the game beside itself and ends with 1; with the
# library made unloadable its dialog shows, and Ok, Escape, the close box, the page button and
# "Ignore ..." each end it with 0 — only "Ignore ..." starting the game, only the page button
# opening the page. Screenshots in the output folder.
set -uo pipefail
launcher=$1
close_window=$2
out=$3
mkdir -p "$out"
rm -rf "${out:?}"/*
log=$out/run.log
: >"$log"
source "$(dirname "$0")/e2e_lib.sh"

home=$out/install
mkdir -p "$home" "$out/elsewhere" "$out/path" "$out/badgl"
cp "$launcher" "$home/Corvella_Launcher"
# The dialog's native windows come from the module installed beside the launcher.
cp "$(dirname "$launcher")/Corvella_NativeUI.so" "$home/"
game_stub() {
    printf '#!/bin/sh\necho "%s $(pwd)" >>"%s"\n' "$1" "$log" >"$2"
    chmod +x "$2"
}
game_stub game "$home/Corvella_DX9"
game_stub decoy-cwd "$out/elsewhere/Corvella_DX9"
game_stub decoy-path "$out/path/Corvella_DX9"
printf '#!/bin/sh\necho "page $1" >>"%s"\n' "$log" >"$out/path/xdg-open"
chmod +x "$out/path/xdg-open"
echo "not a library" >"$out/badgl/libGL.so.1"

# run_launcher [bad]: starts the launcher from another folder, with the fake page opener first on
# the search path; "bad" makes the 3D library unloadable.
run_launcher() {
    local env=(PATH="$out/path:$PATH")
    [ "${1:-}" = bad ] && env+=(LD_LIBRARY_PATH="$out/badgl")
    (cd "$out/elsewhere" && exec env "${env[@]}" "$home/Corvella_Launcher") >>"$out/launcher.out" 2>&1 &
    pid=$!
}
# dialog_window: waits for the dialog and prints its window id.
dialog_window() {
    local w=""
    for _ in $(seq 150); do
        w=$(xdotool search --name "^Corvella Launcher$" 2>/dev/null | tail -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    echo "$w"
}
# ended_with <code> <what>: waits up to 10 s for the launcher to end and checks its exit code.
ended_with() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$2: the launcher did not end"
        kill "$pid"
    fi
    wait "$pid"
    local code=$?
    [ "$code" -eq "$1" ] || fail "$2: exit code $code, not $1"
}
# click_button <window> <x> <y> <w> <h>: clicks the middle of a control given in dialog units.
click_button() {
    local cx cy
    cx=$(awk -v x="$2" -v w="$4" 'BEGIN { printf "%d", (x + w / 2) * 2.3 }')
    cy=$(awk -v y="$3" -v h="$5" 'BEGIN { printf "%d", (y + h / 2) * 2.0 }')
    xdotool mousemove --window "$1" "$cx" "$cy" click 1
}

# --- The library is there: the game starts beside the launcher, nothing is shown ---
run_launcher
ended_with 1 "library present"
wait_for "^game " || true
expect "^game $home$" "the game runs in the launcher's own folder"
[ "$(count '^decoy')" -eq 0 ] || fail "a program of the current directory or the search path was started"
[ -z "$(xdotool search --name '^Corvella Launcher$' 2>/dev/null)" ] || fail "a dialog showed with the library present"

# --- The library cannot be loaded: the dialog and its ways out ---
games=$(count "^game ")
run_launcher bad
wid=$(dialog_window)
[ -n "$wid" ] || fail "the dialog did not appear"
[ -n "$wid" ] && shot dialog
[ -n "$wid" ] && click_button "$wid" 94 135 50 11 # Ok
ended_with 0 "Ok"

run_launcher bad
wid=$(dialog_window)
[ -n "$wid" ] && { xdotool windowfocus "$wid" 2>/dev/null; sleep 0.3; xdotool key Escape; }
ended_with 0 "Escape"

run_launcher bad
wid=$(dialog_window)
[ -n "$wid" ] && "$close_window" "$wid"
ended_with 0 "the close box"
[ "$(count '^game ')" -eq "$games" ] || fail "Ok, Escape or the close box started the game"

run_launcher bad
wid=$(dialog_window)
[ -n "$wid" ] && click_button "$wid" 49 81 148 16 # the download page
ended_with 0 "the page button"
wait_for "^page https://" || true
[ "$(count '^game ')" -eq "$games" ] || fail "the page button started the game"

run_launcher bad
wid=$(dialog_window)
[ -n "$wid" ] && click_button "$wid" 170 135 37 11 # Ignore ...
ended_with 0 "Ignore"
wait_for "^game " $((games + 1)) || true
[ "$(count '^game ')" -eq $((games + 1)) ] || fail "\"Ignore ...\" did not start the game once"
[ "$(count '^decoy')" -eq 0 ] || fail "a decoy program was started"

grep -Ei "runtime error|AddressSanitizer|LeakSanitizer" "$out/launcher.out" && fail "sanitizer report"
[ "$failures" -eq 0 ] || { cat "$log"; exit 1; }
echo "launcher: all checks passed"
