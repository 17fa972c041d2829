#!/usr/bin/env bash
# endings_test.sh <game program> <settings writer> <close helper> <output folder>
# The ways a session ends besides the close button, each checked at the next start, on one fresh
# home:
#  1. a second copy started on the home the first one holds: a desktop box says so, the second copy
#     ends with code 0 and changes no file (the log keeps every line of the first copy's); the
#     first plays on;
#  2. a game in progress and SIGHUP (the terminal closed): the program closes down as for SIGTERM,
#     with code 0; the next start continues the game with its moves;
#  3. new files of the file writer left by runs that ended during a save (in the preference folder,
#     the player's folders, the maker's common deck folder and the documents' board folder): removed at the next start; one of a process that runs, and files
#     of other names, stay;
#  4. a game in progress and the program's X connection killed (`xdotool windowkill`), then, on an
#     X server of its own, the server killed: each time the game, the player and the settings are
#     saved without the display, the process ends with code 0, and the next start continues the
#     game;
#  5. the start-up settings dialog destroyed by another client (`xdotool windowclose`): closed
#     without Play, the program ends with code 0 and the settings stay as they were;
#  6. on a disk of its own that is full (a tmpfs in a user namespace; skipped where none can be
#     mounted), the window closed during a game: the close asks "Try Again / Close Without
#     Saving"; trying again asks again; with room made, trying again saves and closes, and the
#     next start continues the game; full again, closing without saving ends the program with no
#     file of the player changed; full again, SIGTERM ends it at once (what was lost logged).
# Checks: exit codes and times, the log, the files of the home before and after, screenshots.
set -uo pipefail
script=$(readlink -f "$0")
source "$(dirname "$script")/player_lib.sh"
game_driver "$@"

# A tmpfs for the full disk needs root; a user namespace gives that to anyone where the system
# allows. Without either, the runs before the full disk still run.
can_mount=
probe=$(mktemp -d)
if mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
    umount "$probe"
    can_mount=1
elif [ -z "${ENDINGS_TEST_IN_NAMESPACE:-}" ] && unshare -rm true 2>/dev/null; then
    rmdir "$probe"
    ENDINGS_TEST_IN_NAMESPACE=1 exec unshare -rm bash "$script" "$@"
fi
rmdir "$probe" 2>/dev/null

fresh_home
bin=$(cd "$(dirname "$program")" && pwd)
program=$bin/$(basename "$program")
users=$prefs/Users
saved=$prefs/SavedGames
export LC_ALL=C

# process_ended <pid> <ms> <what>: waits for the process to end, at most ms; fails when it takes
# longer (then it is killed) or ends with another code than 0. Sets ended_ms.
process_ended() {
    local t0 code
    t0=$(now_ms)
    for _ in $(seq $(($2 / 50))); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$1" 2>/dev/null; then
        fail "$3: still running after $2 ms"
        kill -KILL "$1"
    fi
    wait "$1"
    code=$?
    ended_ms=$(($(now_ms) - t0))
    echo "$3: ended in $ended_ms ms with code $code"
    [ "$code" -eq 0 ] || fail "$3: exit code $code"
}

# ended_within <ms> <what>: the program ends so (as process_ended says); its log is kept.
ended_within() {
    process_ended "$pid" "$1" "$2"
    pid=
    grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
    cp "$log" "$out/run$run.log"
}

# home_files <file>: every file of the home (and the program's folder) with its checksum, the log
# left out.
home_files() {
    # The first copy's OpenGL may add to its shader cache meanwhile.
    (cd "$out" && find home data config cache -type f ! -name LogFile.txt ! -path "cache/mesa_shader_cache/*" -print0 |
        sort -z | xargs -0 sha256sum) >"$out/$1"
    (cd "$bin" && find . -newer "$program" -type f | sort) >>"$out/$1"
}

# play_a_move: a Klondike game dealt from the main menu and one move made (Tab plays a card);
# sets moves to the game's undo point after the move.
play_a_move() {
    choose_game Klondike
    click MAIN_NEW
    wait_for "Game \[Klondike\] dealt" || return 1
    wait_for "Undo point 0 of"
    # A first Klondike offers its tutorial: its Cancel button answers it.
    for _ in $(seq 30); do
        [ "$(count "Tutorial message shown")" -gt 0 ] && break
        sleep 0.1
    done
    [ "$(count "Tutorial button 1 pressed")" -lt "$(count "Tutorial message shown")" ] &&
        then_line "Tutorial button 1 pressed" tutorial_click 1
    vmove 300 300
    then_line "Undo point [0-9]+ of" keys Tab || { fail "no move was made"; return 1; }
    moves=$(last_line "Undo point [0-9]+ of" | grep -oE "point [0-9]+" | grep -oE "[0-9]+")
    sleep 0.5
}

# saved_moves: the moves of the game's last save in the log.
saved_moves() { last_line "Game \[Klondike\] saved: " | grep -oE "saved: [0-9]+" | grep -oE "[0-9]+"; }
# game_sum: the checksum of the player's saved Klondike game (the game is saved only when it is
# left or the program ends, so a move made since changes it only through the ending's save).
game_sum() { sha256sum "$saved/Ann_Klondike.cvd" 2>/dev/null | cut -c1-64; }

# continues_game <what> [<moves>]: the next start continues the player and the game kept at the
# end (with that many moves).
continues_game() {
    start_game "$(shown uUSR)"
    then_screen 1 click START_CONTINUE || fail "$1: the player was not continued"
    wait_for "A saved game is waiting to be continued" || fail "$1: no saved game waits"
    then_line "Game \[Klondike\] resumed" click MAIN_CONTINUE || fail "$1: the game was not continued"
    local resumed
    resumed=$(last_line "Game \[Klondike\] resumed" | grep -oE "resumed: [0-9]+" | grep -oE "[0-9]+")
    echo "$1: the game continued with ${resumed:-?} moves"
    settled_table "continued-run$run"
    [ -z "${2:-}" ] || [ "${resumed:-}" = "$2" ] || fail "$1: the game continued with ${resumed:-?} moves, not $2"
}

# --- Run 1: a second copy on the held home ---
step run 1
first_player Ann
home_files before-second.sums
log_size=$(stat -c %s "$log")
cp "$log" "$out/first-log-before.txt"
"$program" >"$out/second.out" 2>&1 &
second=$!
box=$(shown_box "Already Running")
if [ -z "$box" ]; then
    fail "the second copy showed no box"
else
    sleep 0.5
    import -window "$box" "$out/second-copy-box.png" 2>/dev/null || fail "no screenshot of the box"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --window "$box" Return
fi
process_ended "$second" 10000 "the second copy"
home_files after-second.sums
cmp -s "$out/before-second.sums" "$out/after-second.sums" ||
    fail "the second copy changed files: $(diff "$out/before-second.sums" "$out/after-second.sums" | head -4)"
cmp -s -n "$log_size" "$log" "$out/first-log-before.txt" || fail "the second copy changed the first copy's log"
[ "$(count "Free Corvella \(")" -eq 1 ] || fail "the second copy wrote its start into the log"
grep -Ei "runtime error|AddressSanitizer" "$out/second.out" && fail "sanitizer report of the second copy"
# The first copy plays on.
play_a_move
# A player loaded and playing: the settings file still asks for the start-up dialog, so a run
# killed now brings it up at the next start.
[ "$(startup_byte)" = 1 ] || fail "while a player plays, Resolution.dat does not ask for the start-up dialog ($(startup_byte))"

# --- Run 2, still: SIGHUP during the game ---
step run 2 SIGHUP
rm -f "$users/Ann.usr"
before=$(game_sum)
kill -HUP "$pid"
ended_within 4000 "SIGHUP"
expect "Signal 1: closing down" "SIGHUP was taken as a request to stop"
expect_closed
kept=$(saved_moves)
[ -n "$(game_sum)" ] && [ "$(game_sum)" != "$before" ] || fail "SIGHUP did not save the game with its move"
[ -s "$users/Ann.usr" ] || fail "SIGHUP did not save the player"
[ "$(startup_byte)" = 0 ] || fail "SIGHUP left Resolution.dat marked as running ($(startup_byte))"

# --- Run 3: new files left by ended runs ---
step run 3
sh -c 'exit 0' &
dead=$!
wait "$dead"
decks=$(dirname "$prefs")/Common/Card\ Decks
boards=$HOME/Documents/Free\ Corvella/Boards
mkdir -p "$saved" "$decks" "$boards"
left=("$users/.Ann.usr.new-$dead-0" "$prefs/.Resolution.dat.new-$dead-2" "$saved/.Ann_Klondike.cvd.new-$dead-7"
    "$decks/.Mine.cvk.new-$dead-0" "$boards/.Mine.txt.new-$dead-1")
stays=("$users/.Ann.usr.new-$$-0" "$users/.Ann.usr.new-$dead-x" "$prefs/notes.new-$dead-1")
for f in "${left[@]}" "${stays[@]}"; do
    head -c 4000 /dev/urandom >"$f"
done
continues_game "after SIGHUP" "$kept"
expect "5 new files left by an ended run removed" "the start did not say it removed the left files"
for f in "${left[@]}"; do
    [ -e "$f" ] && fail "$(basename "$f") of an ended run survived the start"
done
for f in "${stays[@]}"; do
    [ -e "$f" ] || fail "$(basename "$f") (not of an ended run) was removed"
done
rm -f "${stays[@]}"

# --- Run 3, still: the X connection killed ---
step run 3 display lost
vmove 300 300
then_line "Undo point [0-9]+ of" keys Tab || fail "no move was made before the display went"
sleep 0.5
shot before-windowkill
rm -f "$users/Ann.usr"
before=$(game_sum)
xdotool windowkill "$wid" 2>/dev/null
ended_within 4000 "display lost"
expect "The connection to the display was lost" "the lost display is logged"
expect "Display lost: the game, the player and the settings are saved" "the lost display saved"
expect "Game \[Klondike\] saved" "the game was saved when the display went"
[ -s "$users/Ann.usr" ] || fail "the lost display did not save the player"
[ "$(startup_byte)" = 0 ] || fail "the lost display left Resolution.dat marked as running"
[ -n "$(game_sum)" ] && [ "$(game_sum)" != "$before" ] || fail "the lost display did not save the game with its move"
kept=$(saved_moves)
continues_game "after the display went" "$kept"
close_game

# --- Run 4: the X server itself killed during the game (the program on a server of its own) ---
step run 4 X server killed
main_display=$DISPLAY
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/xvfb.display" >"$out/xvfb.out" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$out/xvfb.display" ] && break
    sleep 0.1
done
if [ -s "$out/xvfb.display" ]; then
    export DISPLAY=:$(head -1 "$out/xvfb.display")
    continues_game "on a server of its own"
    vmove 300 300
    then_line "Undo point [0-9]+ of" keys Tab || fail "no move was made before the server went"
    sleep 0.5
    before=$(game_sum)
    kill -KILL "$xvfb"
    wait "$xvfb" 2>/dev/null
    export DISPLAY=$main_display
    ended_within 4000 "X server killed"
    expect "Display lost: the game, the player and the settings are saved" "the killed server's ending saved"
    [ -n "$(game_sum)" ] && [ "$(game_sum)" != "$before" ] || fail "the killed server's ending did not save the game's move"
    [ "$(startup_byte)" = 0 ] || fail "the killed server left Resolution.dat marked as running"
    kept=$(saved_moves)
    continues_game "after the X server went" "$kept"
    close_game
else
    fail "no X server of its own could be started"
    kill "$xvfb" 2>/dev/null
    export DISPLAY=$main_display
fi

# --- Run 5: the start-up dialog destroyed by another client ---
step run 5
start_dialog
if [ -z "$dlg" ]; then
    kill "$pid"
else
    wait_for "Start-up settings dialog shown"
    import -window "$dlg" "$out/dialog.png" 2>/dev/null
    xdotool windowclose "$dlg" 2>/dev/null
    ended_within 4000 "dialog destroyed"
    expect "Start-up settings dialog closed without Play" "the destroyed dialog closed as its close box does"
    cmp -s "$settings" "$out/settings-before.dat" || fail "the destroyed dialog changed Resolution.dat"
    [ "$(count "Game frame drawn")" -eq 0 ] || fail "the game started after the dialog was destroyed"
fi

# --- Run 6: the window closed on a full disk ---
if [ -z "$can_mount" ] && [ -z "${ENDINGS_TEST_IN_NAMESPACE:-}" ]; then
    echo "SKIP run 6: no tmpfs can be mounted here"
    finish "endings test"
    exit 0
fi
step run 6
small=$out/small
mkdir -p "$small"
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; umount "$small" 2>/dev/null' EXIT
mount -t tmpfs -o size=8m tmpfs "$small" || { fail "could not mount the small disk"; finish "endings test"; }
for d in "$prefs"/*/; do
    d=${d%/}
    [ "$(basename "$d")" = DeckGen ] && continue
    mv "$d" "$small/" && ln -s "$small/$(basename "$d")" "$d"
done
free_kib() { df -k --output=avail "$small" | tail -1 | tr -d ' '; }
fill_disk() { dd if=/dev/zero of="$small/filler" bs=4k 2>/dev/null; sync; echo "$(date +%T) the small disk has $(free_kib) KiB free"; }
player_sums() { (cd "$small" && find . -type f ! -name filler -print0 | sort -z | xargs -0 sha256sum) >"$out/$1"; }
asked() { count "Popup shown: \[Could not save the game in progress\."; }

# close_on_full_disk <what>: a move made, the disk filled, the window's close asked for: the
# question comes (n counts the questions before it; before is the saved game then).
close_on_full_disk() {
    vmove 300 300
    then_line "Undo point [0-9]+ of" keys Tab || fail "$1: no move was made on the small disk"
    sleep 0.5
    fill_disk
    player_sums full-before.sums
    before=$(game_sum)
    n=$(asked)
    "$close_window" "$wid" || fail "$1: could not ask the window to close"
    wait_for "Popup shown: \[Could not save the game in progress\." $((n + 1)) || fail "$1: the close asked nothing"
}

continues_game "on the small disk"
close_on_full_disk "the first close"
expect "Could not save the player Ann\." "the close names the player's failed save"
sleep 0.5
shot full-close-asked
drawn_region full-close-asked 300x120+170+160 "the question"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program closed although nothing could be saved"
# Return tries again: the same question comes back while the disk is full.
keys Return
wait_for "Popup shown: \[Could not save the game in progress\." $((n + 2)) || fail "trying again asked nothing"
# With room made, trying again saves and closes.
rm -f "$small/filler"
keys Return
ended_within 8000 "close after trying again"
expect_closed
kept=$(saved_moves)
[ -n "$(game_sum)" ] && [ "$(game_sum)" != "$before" ] || fail "trying again did not save the game with its move"
[ "$(count "Closing without saving")" -eq 0 ] || fail "trying again closed without saving"
ls -a "$users" "$saved" | grep -q "\.new-" && fail "a new file was left beside the old ones"
continues_game "after the full disk's close" "$kept"
# Full again: closing without saving changes no file of the player.
close_on_full_disk "the second close"
sleep 0.5
shot full-close-asked-again
keys Escape
ended_within 8000 "close without saving"
expect "Closing without saving\." "Escape closed without saving"
player_sums full-after.sums
cmp -s "$out/full-before.sums" "$out/full-after.sums" ||
    fail "closing without saving changed a file of the player: $(diff "$out/full-before.sums" "$out/full-after.sums" | head -4)"
ls -a "$users" "$saved" | grep -q "\.new-" && fail "a new file was left beside the old ones"
rm -f "$small/filler"
continues_game "after closing without saving" "$kept"
# Full again and SIGTERM: a signal does not wait for an answer; the log says what was lost, and
# no file of the player changes.
vmove 300 300
then_line "Undo point [0-9]+ of" keys Tab || fail "no move was made before SIGTERM"
sleep 0.5
fill_disk
player_sums full-before.sums
kill -TERM "$pid"
ended_within 4000 "SIGTERM on a full disk"
expect "Game closing: not everything could be saved: Could not save the game in progress\." \
    "SIGTERM on a full disk did not log what was lost"
[ "$(count "Popup shown: \[Could not save")" -eq 0 ] || fail "SIGTERM on a full disk asked"
player_sums full-after.sums
cmp -s "$out/full-before.sums" "$out/full-after.sums" ||
    fail "SIGTERM on a full disk changed a file of the player: $(diff "$out/full-before.sums" "$out/full-after.sums" | head -4)"
rm -f "$small/filler"

finish "endings test"
