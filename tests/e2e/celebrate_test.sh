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
# The program draws each frame drawn in part once more whole and compares the two
# (CORVELLA_CHECK_PARTIAL_REDRAW=1): no frame of the session may differ. The celebration's effect
# is chosen (CORVELLA_CELEBRATION_EFFECT): the stream through depth, whose cards stay at the
# screen's centre, by default; with CORVELLA_E2E_EVERY_CELEBRATION=1 the game is won eight times
# in the run, one effect each (some four minutes more), each checked the same way.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home
export CORVELLA_CHECK_PARTIAL_REDRAW=1
if [ "${CORVELLA_E2E_EVERY_CELEBRATION:-0}" = 1 ]; then
    export CORVELLA_CELEBRATION_EFFECT=20134567
else
    export CORVELLA_CELEBRATION_EFFECT=2
fi
# The middle of the screen, a card's size: the celebration's cards move there, spin or pass.
CENTRE=50x70+295+205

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

step "no count on the face-up stock"
# Poker Square's stock shows its next card face up: the stock's count (on for a new player) is
# not printed over that card's picture, so the stock looks the same with the count switched off
# on the Display page of the options.
STOCK=44x60+150+8
source "$(dirname "$0")/options_lib.sh"
shot stock-count-on
then_screen 6 keys o
wait_for "Options page \["
visit 1 stock-count
# The choice's first segment is "Off".
vclick $(segment_of Options DeckNum 0 2)
sleep 0.5
shot stock-count-chosen
then_line "Screens off" click OPTIONS_BACK
sleep 1
shot stock-count-off
convert "$out/stock-count-on.png" -crop "$(region $STOCK)" +repage -scale 400% "$out/stock-count-on-stock.png"
convert "$out/stock-count-off.png" -crop "$(region $STOCK)" +repage -scale 400% "$out/stock-count-off-stock.png"
same_shots stock-count-on stock-count-off $STOCK 20 || fail "the stock's count is drawn over its face-up card"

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
# The prompt fades in over the celebration.
wait_for "submit prompt is shown"
shot prompt
# The prompt stays until it is answered, however long a slow reader takes: ten seconds after it
# has shown it is still up. Cancel then keeps the game-over screen.
sleep 10
shot prompt-later
[ "$(count "submit prompt faded out")" -eq 0 ] || fail "the prompt faded out unanswered"
head -1 "$(shown_layout)" | grep -q MWIN_POPUP || fail "the prompt went away unanswered"
then_line "Popup answered: 0" click POPUP_CANCEL || fail "the prompt's Cancel was not taken"
sleep 0.5
[ "$(count "Celebration stopped")" -eq 0 ] || fail "the prompt's end left the game-over screen"
[ "$(count "$(shown 16)")" -eq 1 ] || fail "the game-over screen was shown again"

step "the middle of the celebration"
# With the prompt gone nothing covers the middle of the screen: the cards there move on.
shot middle-1
sleep 2
shot middle-2
convert "$out/middle-1.png" "$out/middle-2.png" -crop "$(region $CENTRE)" +repage -scale 400% +append \
    "$out/middle-zoomed.png"
same_shots middle-1 middle-2 $CENTRE 5 && fail "the middle of the celebration stands still"
# dark_share <shot>: the share (per mille) of the middle's pixels darker than a fifth of white:
# a knot of unlit cards there is a dark stain over the lit backdrop.
dark_share() {
    convert "$out/$1.png" -crop "$(region $CENTRE)" +repage -colorspace gray -threshold 22% -negate \
        -format "%[fx:int(1000*mean)]" info: 2>/dev/null
}
d1=$(dark_share middle-1) d2=$(dark_share middle-2)
step "dark in the middle: $d1 and $d2 per mille"
[ "${d1:-1000}" -le 150 ] || [ "${d2:-1000}" -le 150 ] || fail "a dark stain stays in the middle of the celebration"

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
    [ "$texts_seen" -gt 0 ] && [ "$cards_seen" -gt 0 ] && break
    sleep 0.5
done
[ "$cards_seen" -gt 0 ] || fail "no flying cards were seen over the backdrop"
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
# This copy has no scores service: the world list says so in its info line (chosen from the
# local list, as the panel may open on either).
click SCORES_LOCAL
sleep 1
then_line "World scores: online services are not set up" click SCORES_WORLD ||
    fail "the world list did not say that online services are not set up"
info=$(control_area Main Info >/dev/null && awk -F'\t' '$1 == "control" && $2 == "Main" && $4 == "Info" { print $9 }' "$(shown_layout)")
[[ "$info" == "Online services are not set up"* ]] || fail "the world list's info line reads \"$info\""
drawn_shot scores-world-not-set-up 390x16+225+370 "the world list's info line"
# The local list holds the won game's row; its info line is empty again.
click SCORES_LOCAL
sleep 1
drawn_shot scores-local 380x16+228+164 "the won game's score in the local list"
then_line "Popup shown: \[Online services are not set up" click SCORES_SUBMIT ||
    fail "the scores' Submit showed no popup saying online services are not set up"
expect "Submit: online services are not set up" "the log does not say that the submit was not tried"
sleep 0.5
drawn_shot submit-not-set-up 300x80+170+190 "the popup of Submit"
then_line "Popup answered: 1" keys Return

# every_celebration: the other seven effects, each in a game won anew: the table's column takes
# the game back from the menu, the bar's New deals, the grid is filled, and the celebration is
# seen moving, its middle too.
every_celebration() {
    local i effect x y
    then_line "Game \[Poker Square\] dealt" click MAIN_NEW
    for i in 2 3 4 5 6 7 8; do
        grid_shown "again-$i-dealt"
        for y in 44 112 183 256 335; do
            for x in 246 293 341 389 437; do
                vdrag 172 38 $x $y
            done
        done
        wait_for "Celebration [0-7] started" "$i" || return 1
        effect=$(last_line "Celebration [0-7] started" | grep -oE "[0-7] started" | cut -c1)
        wait_for "Celebration showing" "$i"
        # A new best score asks whether to submit it: answered, so that nothing covers the table.
        sleep 4
        if head -1 "$(shown_layout)" | grep -q MWIN_POPUP; then
            click POPUP_CANCEL
            popup_gone
        fi
        shot "effect-$effect-1"
        sleep 2
        shot "effect-$effect-2"
        same_shots "effect-$effect-1" "effect-$effect-2" 600x400+20+20 5 && fail "effect $effect stands still"
        same_shots "effect-$effect-1" "effect-$effect-2" $CENTRE 5 && fail "the middle of effect $effect stands still"
        step "effect $effect seen"
        vmove 300 300
        vmove 320 320
        sleep 1
        if [ "$i" -lt 8 ]; then
            then_line "Game \[Poker Square\] dealt" click_on GameOver New || return 1
        fi
    done
    return 0
}
if [ "${CORVELLA_E2E_EVERY_CELEBRATION:-0}" = 1 ]; then
    step "every other celebration"
    every_celebration || fail "not every celebration was seen"
fi
close_game

step "drawn in part as drawn whole"
grep -a "differs from the whole frame" "$out"/run*.out && fail "a frame drawn in part is not the frame drawn whole"
grep -ah "^Frames: " "$out"/run*.out
finish "celebrate test"
