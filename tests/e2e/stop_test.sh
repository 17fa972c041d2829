#!/usr/bin/env bash
# stop_test.sh <game program> <settings writer> <close helper> <output folder>
# The program told to stop from outside, and a damaged generated picture, on one fresh home:
#  1. a new player on the main menu with a popup of the toolkit up (the deal number's): SIGTERM
#     ends the program within 2 s, through the normal close (the player and the settings saved);
#  2. the player continued, the game window destroyed under the program (as `xdotool
#     windowclose` does): the program closes as by its close button;
#  3. one of the player's generated card pictures cut to half its size: the next start plays on,
#     the picture is generated again and is whole; then a folder in the picture's place (it cannot
#     be made again): a message names the file, the failed save of the picture made again is told
#     in a popup on the menu, and the game plays on with the other faces;
#  4. the start-up settings dialog ("CONFIGURATION"): SIGTERM ends the program within 2 s with exit
#     code 0, the settings as they were;
#  5. a first start without settings, the online services' addresses set: Play in the dialog, then
#     SIGINT under the first desktop message box (the internet test's first note): the box goes,
#     the program ends within 2 s, the dialog's choices are saved.
# Checks: exit codes and times, the log, the files in the preference folder, screenshots.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
bin=$(cd "$(dirname "$program")" && pwd)
program=$bin/$(basename "$program")
users=$prefs/Users

# stopped_within <pid> <signal> <ms> <last line>: sends the signal and waits for the program to
# end; fails when the program's own close-down (up to its log's last line, a pattern) takes longer
# than ms, when the process takes more than 3 s beyond that (a sanitizer build checks the whole
# heap for leaks as it exits), or when it ends with another code than 0. Sets stop_ms.
stopped_within() {
    local target=$1 t0 code before closed_ms=
    before=$(count "$4")
    t0=$(now_ms)
    kill "-$2" "$target"
    for _ in $(seq 300); do
        [ -z "$closed_ms" ] && [ "$(count "$4")" -gt "$before" ] && closed_ms=$(($(now_ms) - t0))
        kill -0 "$target" 2>/dev/null || break
        sleep 0.05
    done
    stop_ms=$(($(now_ms) - t0))
    [ -z "$closed_ms" ] && [ "$(count "$4")" -gt "$before" ] && closed_ms=$stop_ms
    if kill -0 "$target" 2>/dev/null; then
        fail "SIG$2: the program still runs after ${stop_ms} ms"
        kill -KILL "$target"
    fi
    wait "$target"
    code=$?
    [ "$code" -eq 0 ] || fail "SIG$2: exit code $code"
    [ -n "$closed_ms" ] || fail "SIG$2: the log has no line '$4'"
    [ "${closed_ms:-99999}" -le "$3" ] || fail "SIG$2: the program took ${closed_ms} ms to close down (more than $3)"
    [ "$stop_ms" -le $(($3 + 3000)) ] || fail "SIG$2: the process took ${stop_ms} ms to end"
    echo "SIG$2: closed down in ${closed_ms:-?} ms, the process ended in ${stop_ms} ms"
}

# --- Run 1: SIGTERM with a popup of the toolkit up ---
step run 1
first_player Ann
then_line "Popup shown: " click GAME_DEAL_NUMBER
shot popup
rm -f "$users/Ann.usr"
stopped_within "$pid" TERM 2000 "Game components deleted"
pid=
expect "Signal 15: closing down" "the signal was taken"
expect "Game closing: the game, the player and the settings are saved" "SIGTERM closed as a close does"
[ -s "$users/Ann.usr" ] || fail "SIGTERM did not save the player"
[ "$(startup_byte)" = 0 ] || fail "SIGTERM left Resolution.dat marked as running ($(startup_byte))"
grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
cp "$log" "$out/run$run.log"

# --- Run 2: the window destroyed under the program ---
step run 2
start_game "$(shown uUSR)"
then_screen 1 click START_CONTINUE
shot continued
rm -f "$users/Ann.usr"
t0=$(now_ms)
xdotool windowclose "$wid" 2>/dev/null
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program runs on without its window"
    kill "$pid"
fi
wait "$pid"
code=$?
pid=
echo "window destroyed: ended in $(($(now_ms) - t0)) ms"
[ "$code" -eq 0 ] || fail "the destroyed window ended the program with $code"
expect "Game closing: the game, the player and the settings are saved" "the destroyed window closed as a close does"
[ "$(count "Game paused")" -eq 0 ] || fail "the program paused instead of closing"
[ -s "$users/Ann.usr" ] || fail "the destroyed window's close did not save the player"
[ "$(startup_byte)" = 0 ] || fail "the destroyed window left Resolution.dat marked as running"
grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
cp "$log" "$out/run$run.log"

# --- Run 3: a generated card picture cut to half ---
step run 3
picture=$(find "$prefs/DeckGen" -path "*Emblem/as.tga" | head -1)
if [ -z "$picture" ]; then
    fail "no generated ace of spades under $prefs/DeckGen"
else
    whole=$(stat -c %s "$picture")
    cp "$picture" "$out/as-whole.tga"
    head -c $((whole / 2)) "$out/as-whole.tga" >"$picture"
    start_game "$(shown uUSR)"
    then_screen 1 click START_CONTINUE
    expect "generated again" "the damaged picture was noticed"
    [ "$(count "terminate prematurely")" -eq 0 ] || fail "the damaged picture stopped the program"
    [ "$(stat -c %s "$picture")" = "$whole" ] || fail "the picture was not made whole again ($(stat -c %s "$picture") bytes, not $whole)"
    cmp -s "$picture" "$out/as-whole.tga" || fail "the picture made again differs from the first one"
    # It plays: a game is dealt with the pictures on the table.
    then_line "dealt: deal" click MAIN_NEW
    settled_table healed
    close_game
fi

# --- Run 3, again: a picture that cannot be made again (a folder stands in its place) ---
step run 3 again
if [ -n "$picture" ]; then
    rm -f "$picture"
    mkdir "$picture"
    start_game "$(shown uUSR)"
    click START_CONTINUE
    box=$(shown_box "Damaged card picture")
    if [ -z "$box" ]; then
        fail "no message named the damaged picture"
    else
        import -window "$box" "$out/damaged-box.png" 2>/dev/null
        xdotool windowfocus --sync "$box" 2>/dev/null
        xdotool key Escape
    fi
    wait_for "$(shown 1)"
    expect "Damaged card picture <[^>]*Emblem/as.tga>" "the log names the damaged picture"
    [ "$(count "terminate prematurely")" -eq 0 ] || fail "the damaged picture stopped the program"
    # The picture made again could not be written in the folder's place: the file writer's
    # "Not Saved" popup says so on the menu; Return closes it.
    if wait_for "Popup shown: \[Could not save the card pictures"; then
        grep -A3 "Popup shown: \[Could not save the card pictures" "$log" | grep -q "Emblem/as.tga:" ||
            fail "the failed save's popup does not name the picture"
        sleep 0.5
        shot not-saved
        then_line "Popup answered: " keys Return || fail "Return did not close the failed save's popup"
    fi
    # The game goes on with the other faces.
    then_line "dealt: deal" click MAIN_NEW
    settled_table without-one
    close_game
    rmdir "$picture"
fi

# --- Run 4: SIGTERM under the start-up dialog ---
step run 4
start_dialog
[ -n "$dlg" ] || exit 1
wait_for "Start-up settings dialog shown"
import -window "$dlg" "$out/dialog.png" 2>/dev/null
stopped_within "$pid" TERM 2000 "Start-up settings dialog closed without Play"
pid=
expect "Start-up settings dialog closed without Play" "SIGTERM closed the dialog as its close box does"
cmp -s "$settings" "$out/settings-before.dat" || fail "SIGTERM under the dialog changed Resolution.dat"
[ -z "$(xdotool search --onlyvisible --name "^Free Corvella$" 2>/dev/null)" ] || fail "a window stayed"
grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"

# --- Run 5: SIGINT under a desktop message box ---
step run 5
cp "$log" "$out/run$run.log"
rm -f "$settings" "$log"
run=$((run + 1))
# The first-run internet test (whose first note is the box) runs only with its services' addresses
# set: a folder of the program's own with a Security.ini naming them. They point at a loopback port
# nothing listens on: the weekly new-version check before the dialog fails at once, and the test
# itself is never tried, the program being stopped under its first note.
own_bin=$out/bin
mkdir -p "$own_bin"
for f in "$bin"/*; do
    [ "$(basename "$f")" = Security.ini ] || ln -sf "$f" "$own_bin/"
done
dead=http://127.0.0.1:9
printf 'UpdaterAddress=%s\nScoresAddress=%s\nDeckServiceAddress=%s\n' "$dead" "$dead" "$dead" >"$own_bin/Security.ini"
(cd "$own_bin" && exec "$own_bin/$(basename "$program")") >"$out/run$run.out" 2>&1 &
pid=$!
dlg=$(dialog_window)
[ -n "$dlg" ] || { fail "a start without settings did not show the dialog"; exit 1; }
wait_for "Start-up settings dialog shown"
xdotool mousemove --window "$dlg" 289 510
sleep 0.2
xdotool click 1
box=$(shown_box "Internet Test")
if [ -z "$box" ]; then
    fail "no message box after Play"
else
    import -window "$box" "$out/box.png" 2>/dev/null
    stopped_within "$pid" INT 2000 "Signal 2 during the start-up: not started"
    [ -z "$(xwininfo -root -children 2>/dev/null | grep '"Internet Test')" ] || fail "the box stayed on the screen"
fi
pid=
[ -f "$settings" ] || fail "the dialog's Play was not saved"
[ "$(count "Game frame drawn")" -eq 0 ] || fail "the game started after SIGINT"
# The boxes closed by the signal are no answer of the player's: the test was not tried and waits
# for the next start.
expect "Internet test: not run, the program is stopping" "the internet test was not left untried"
[ "$(count "Internet test (passed|failed)")" -eq 0 ] || fail "the internet test was tried after SIGINT"
[ -f "$settings" ] && { [ "$(od -An -tu1 -j284 -N1 "$settings" | tr -d ' ')" = 255 ] ||
    fail "SIGINT changed the internet-test state to $(od -An -tu1 -j284 -N1 "$settings" | tr -d ' ')"; }
grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
cp "$log" "$out/run$run.log" 2>/dev/null

finish "stop test"
