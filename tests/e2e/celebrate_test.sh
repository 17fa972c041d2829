#!/usr/bin/env bash
# celebrate_test.sh <game program> <settings writer> <close helper> <output folder>
# A first game won as a player would, and what follows it: a Poker Square deal (each of its 25
# cards dragged from the stock onto the grid, which ends the game) raises the end-of-game
# celebration over the table and the game-over screen under it. Checks: screenshots of the
# celebration as it plays (drawn, and changing), the new-best prompt a first win offers with its
# range word, the flying cards and the texts over the backdrop, the game-over bar with its buttons
# once the pointer moves, the music switch, and a new game started from the bar, which ends the
# celebration and shows the next table's grid; back on the main menu, the scores panel's Submit of
# the won game's score, with no scores address set, shows the "not set up" popup.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home

step start
first_player Winner
shot main-menu
# pick_game <name>: the games list's thumb dragged to its middle, then the rows clicked, the row
# where Poker Square shows first, until the menu shows the game.
pick_game() {
    local row
    vdrag $(list_thumb 27) $(list_thumb 190)
    sleep 0.5
    for row in 13 0 1 2 3 4 5 6 7 8 9 10 11 12 14 15; do
        # A window that has gone answers no click: said at once, not after every row's wait.
        if ! xdotool getwindowname "$wid" >/dev/null 2>&1; then
            if kill -0 "$pid" 2>/dev/null; then
                fail "the game's window $wid is gone, the program still runs (its window now: $(game_window))"
            else
                fail "the game's window $wid is gone: the program has ended"
                tail -20 "$out/run$run.out"
            fi
            tail -15 "$log"
            return 1
        fi
        then_line "Main menu game: " vclick $(row_point "$row" 95)
        [[ "$(last_line "Main menu game: ")" == *"[$1]"* ]] && return 0
    done
    fail "the games list did not show $1"
    return 1
}
# share <shot> <region> <percent>: the share (per mille) of the virtual region's pixels brighter
# than that percentage of white. The backdrop never passes 70 %: card faces, card borders and the
# letters do.
share() {
    convert "$out/$1.png" -crop "$(region "$2")" +repage -colorspace gray -threshold "$3%" \
        -format "%[fx:int(1000*mean)]" info: 2>/dev/null
}
# The Poker Square grid: the 25 empty places' outlines right of the stock.
GRID=250x340+215+10
# grid_shown <shot>: screenshots until the table shows its grid (at most 30); the last is kept.
grid_shown() {
    local i s
    for i in $(seq 30); do
        shot "$1"
        s=$(share "$1" $GRID 80)
        [ "${s:-0}" -ge 8 ] && return 0
        sleep 0.5
    done
    fail "$1: the table shows no grid (outlines ${s:-none} per mille)"
}
pick_game "Poker Square" || finish celebrate
shot picked
then_line "Game \[Poker Square\] dealt" click MAIN_NEW
grid_shown dealt
for y in 44 112 183 256 335; do
    for x in 246 293 341 389 437; do
        vdrag 172 38 $x $y
    done
done
shot placed
wait_for "Celebration [0-7] started"
effect=$(last_line "Celebration [0-7] started" | grep -oE "Celebration [0-7]" | grep -oE "[0-7]")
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
shown_at=$EPOCHREALTIME
shot prompt
# Cancel keeps the game-over screen. The prompt fades out by itself some six seconds after it
# has shown: when the screenshot has taken half of that (a loaded machine), a click could land
# after the prompt and end the celebration beneath it, so the fade is waited for instead.
if [ "$(count "submit prompt faded out")" -eq 0 ] && [ $(( (${EPOCHREALTIME//[.,]/} - ${shown_at//[.,]/}) / 1000 )) -lt 3000 ]; then
    answer=$(either "Popup answered: 0" "submit prompt faded out" click POPUP_CANCEL)
    [ "$answer" = none ] && fail "the prompt was neither answered nor faded out"
else
    wait_tries=300 wait_for "submit prompt faded out"
fi
sleep 0.5
[ "$(count "Celebration stopped")" -eq 0 ] || fail "the prompt's end left the game-over screen"
[ "$(count "$(shown 16)")" -eq 1 ] || fail "the game-over screen was shown again"

step flying cards
# With the prompt gone, screenshots until the cards have shown below the texts' band and the
# texts (or cards) in it: the choreography moves the deck about, the texts come and go.
CARDS=640x350+0+95
TEXTS=640x70+0+20
cards_seen=0 texts_seen=0
for i in $(seq 20); do
    shot "flying-$i"
    c=$(share "flying-$i" $CARDS 70)
    t=$(share "flying-$i" $TEXTS 70)
    [ "${c:-0}" -ge 5 ] && cards_seen=$i
    [ "${t:-0}" -ge 5 ] && texts_seen=$i
    [ "$texts_seen" -gt 0 ] && { [ "$cards_seen" -gt 0 ] || [ "${effect:-}" = 2 ]; } && break
    sleep 0.5
done
# The stream through depth (effect 2) keeps its cards small, dim and knotted at the centre, too
# few pixels to tell from the moving backdrop here (the unit tests see every effect's cards move).
if [ "${effect:-}" = 2 ]; then
    step "effect 2: its cards stay a small knot at the centre"
elif [ "$cards_seen" -eq 0 ]; then
    fail "no flying cards were seen over the backdrop"
fi
[ "$texts_seen" -gt 0 ] || fail "no celebration text was seen over the backdrop"
[ "$cards_seen" -gt 0 ] && cp "$out/flying-$cards_seen.png" "$out/flying-cards.png"

step game-over bar
vmove 300 300
vmove 320 320
sleep 1
shot game-over
drawn_region game-over 630x25+5+450 "the game-over bar"
same_shots celebration-2 game-over 630x25+5+450 5 && fail "the bar did not show"
click_on GameOver Music
sleep 0.5
shot music-off

step new game
then_line "Game \[Poker Square\] dealt" click_on GameOver New
wait_for "Celebration stopped"
grid_shown new-game
sleep 3
shot new-game-later
s=$(share new-game-later $GRID 80)
[ "${s:-0}" -ge 8 ] || fail "new-game-later: the grid went away (outlines ${s:-none} per mille)"

step "the won game's score and its Submit without a service address"
# Back to the main menu by the column's menu; the scores panel lists the won game's score, so its
# Submit is open: with no scores address it tells the player that online services are not set up.
then_screen 17 vclick $COLUMN_CORNER
then_screen 1 click COLUMN_MAIN
then_line "Main menu panel 3 shown" click PANEL_SCORES
sleep 1
# The local list (the panel may open on the world list) holds the won game's row.
click SCORES_LOCAL
sleep 1
drawn_shot scores-local 380x16+228+164 "the won game's score in the local list"
then_line "Popup shown: \[Online services are not set up" click SCORES_SUBMIT ||
    fail "the scores' Submit showed no popup saying online services are not set up"
expect "Submit: online services are not set up" "the log does not say that the submit was not tried"
sleep 0.5
drawn_shot submit-not-set-up 300x80+170+190 "the popup of Submit"
then_line "Popup answered: 1" keys Return
close_game
finish "celebrate test"
