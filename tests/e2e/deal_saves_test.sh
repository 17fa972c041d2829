#!/usr/bin/env bash
# deal_saves_test.sh <game program> <settings writer> <close helper> <output folder>
# A game left by Ctrl+N after enough moves to count (Poker Shuffle, its card moved about the grid): its statistics reach the disk just after the
# new deal's first frame, in the same tick, not before the deal nor only at the close. The program
# is killed (SIGKILL, no close-down) half a second after the new deal is logged: the player's
# statistics file has grown by the left game's record (one block of 96 bytes), and the new deal's
# table is on the screen. Checks: the file's size before and after, the log, a screenshot.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
wait_tries=600
fresh_home
first_player Sam
# Poker Shuffle: a card dragged from the stock to a square of the grid (a move from the stock is
# not counted), then from square to empty square and back, eight times: a game of more than
# seven moves is counted.
choose_game "Poker Shuffle"
then_line "Game \[Poker Shuffle\] dealt" click MAIN_NEW
sleep 1
then_line "Undo point 1 of" vdrag 172 38 246 44 || fail "no card was placed"
for m in 2 3 4 5 6 7 8 9; do
    if [ $((m % 2)) -eq 0 ]; then
        then_line "Undo point $m of" vdrag 246 44 293 44 || fail "move $m was not made"
    else
        then_line "Undo point $m of" vdrag 293 44 246 44 || fail "move $m was not made"
    fi
done
sta=$(find "$prefs" -name 'Sam.sta' | head -1)
size_of() { [ -n "$1" ] && [ -f "$1" ] && stat -c %s "$1" || echo 0; }
before=$(size_of "$sta")
deals=$(count "Game \[Poker Shuffle\] dealt")
xdotool keydown ctrl
sleep 0.1
xdotool key n
wait_for "Game \[Poker Shuffle\] dealt" $((deals + 1)) || fail "Ctrl+N dealt no new game"
xdotool keyup ctrl
sleep 0.5
shot new_deal
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=
sta=$(find "$prefs" -name 'Sam.sta' | head -1)
after=$(size_of "$sta")
echo "statistics file: $before bytes before Ctrl+N, $after after the kill"
[ -n "$sta" ] || fail "no statistics file after the kill"
if [ "$before" -eq 0 ]; then
    [ "$after" -eq $((32 + 96)) ] || fail "the statistics file holds $after bytes, not a header and one game"
else
    [ "$after" -eq $((before + 96)) ] || fail "the statistics file grew from $before to $after bytes, not by one game"
fi
finish "deal saves test"
