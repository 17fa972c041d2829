#!/usr/bin/env bash
# celebrate_test.sh <game program> <settings writer> <close helper> <output folder>
# A first game won as a player would, and what follows it: a Poker Square deal (each of its 25
# cards dragged from the stock onto the grid, which ends the game) raises the end-of-game
# celebration over the table and the game-over screen under it. Checks: screenshots of the
# celebration as it plays (drawn, and changing), the new-best prompt a first win offers with its
# range word, the game-over bar with its buttons once the pointer moves, the music switch, and a
# new game started from the bar, which ends the celebration.
set -uo pipefail
program=$1
write_settings=$2
close_window=$3
out=$4
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
source "$(dirname "$0")/player_lib.sh"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home

step start
first_player Winner
shot main-menu
# pick_game <name>: the games list's thumb dragged to its middle, then the rows clicked, the row
# where Poker Square shows first, until the menu shows the game.
pick_game() {
    local y
    vdrag 193 87 193 250
    sleep 0.5
    for y in 340 70 91 112 132 153 174 195 215 236 257 278 298 319 360 381; do
        then_line "Main menu game: " vclick 105 "$y"
        [[ "$(last_line "Main menu game: ")" == *"[$1]"* ]] && return 0
    done
    fail "the games list did not show $1"
    return 1
}
pick_game "Poker Square" || finish celebrate
shot picked
then_line "Game \[Poker Square\] dealt" vclick $MAIN_NEW
sleep 2
shot dealt
for y in 44 112 183 256 335; do
    for x in 246 293 341 389 437; do
        vdrag 172 38 $x $y
    done
done
shot placed
wait_for "Celebration [0-7] started"
wait_for "$(shown 16)"
shot celebration-fading
wait_for "Celebration showing"
shot celebration-1
sleep 2
shot celebration-2
drawn_region celebration-1 600x400+20+20 "the celebration's backdrop"
same_shots celebration-1 celebration-2 600x400+20+20 5 && fail "the celebration stands still"

step new-best prompt
wait_for "Popup shown: \[Your best all time score: [0-9]+ in Poker Square"
# The prompt fades in over the celebration and stays for a while.
wait_for "submit prompt is shown"
shot prompt
# Cancel keeps the game-over screen (unless the prompt has already faded out by itself).
if [ "$(count "submit prompt faded out")" -eq 0 ]; then
    answer=$(either "Popup answered: 0" "submit prompt faded out" vclick 350 262)
    [ "$answer" = none ] && fail "the prompt was neither answered nor faded out"
fi
sleep 0.5
[ "$(count "Celebration stopped")" -eq 0 ] || fail "the prompt's end left the game-over screen"
[ "$(count "$(shown 16)")" -eq 1 ] || fail "the game-over screen was shown again"

step game-over bar
vmove 300 300
vmove 320 320
sleep 1
shot game-over
drawn_region game-over 630x25+5+450 "the game-over bar"
same_shots celebration-2 game-over 630x25+5+450 5 && fail "the bar did not show"
vclick 45 462
sleep 0.5
shot music-off

step new game
then_line "Game \[Poker Square\] dealt" vclick 486 462
wait_for "Celebration stopped"
sleep 2
shot new-game
sleep 3
shot new-game-later
close_game
finish "celebrate test"
