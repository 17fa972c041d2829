#!/usr/bin/env bash
# play_test.sh <game program> <settings writer> <close helper> <output folder>
# A Klondike deal of a known number played as a player would: a card dragged to another column, a
# click that quick-moves a card, undo and redo by their keys and by the column's buttons, the
# pause key and back, help by F1 and back, a camera view by a digit key, a board by Ctrl+digit,
# the column opened by a click at its corner and closed by the pointer leaving it, the column's
# main-menu button, Escape from the table to the menu and the menu's exit question cancelled.
# Checks: the log's screen, undo, camera and board lines and screenshots.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
# A loaded machine draws a frame of the menu or the table in seconds.
wait_tries=600

# The deal played and its two moves (tests/rules/PointerTest's "TheDealOfThePlayRun" holds the
# cards). After the deal the ace of spades goes up by itself, leaving the columns' top cards
# 9H 4H 10S 8H 3D JC 2C. The points are the middles of the top cards as the first view draws the
# columns: column c (0..6) holding n cards has its top card at x 177 + 48 c, y 122 + 5 n.
DEAL=122
column_top() { echo "$((177 + 48 * $1)) $((122 + 5 * $2))"; }
DRAG_FROM=$(column_top 6 7); DRAG_TO=$(column_top 4 5) # the two of clubs onto the three of diamonds
CLICK_CARD=$(column_top 6 6)                           # the eight of spades turned up, onto the nine of hearts
UNDO_TAKEN="Undo point [0-9]+ of [0-9]+ taken"

# point <n>: the undo point number of the last undo line.
point() { last_line "Undo point [0-9]+ of|to undo point" | grep -oE "point [0-9]+" | grep -oE "[0-9]+"; }

# vtap <vx> <vy>: a click on the table: the pointer rests on the point, then the button goes down and
# up at once. The table takes a press and release as a click only within half a second of the
# game's time, so the two are sent together, where a slow frame reads them at one time.
vtap() {
    vmove "$1" "$2"
    xdotool click 1
    sleep 0.15
}

# open_column: the click at the column's corner shows it; the pointer moves on only once the game
# has drawn it (the frame's screen line), so the toolkit sees the pointer come onto its buttons.
open_column() { then_line "Screen 17, game state" then_screen 17 vclick $COLUMN_CORNER; }

# decline_tutorial: the first game's tutorial offer answered Cancel. It shows once the dealt cards
# have landed (the deal's starting point is taken then); a click that comes before it lands on the
# cloth and is sent again.
decline_tutorial() {
    local i n _
    for _ in $(seq 600); do
        awk "/dealt: deal $DEAL\./ {n = 0} /Undo point 0 of 1 taken/ {n++} END {exit !n}" "$log" && break
        sleep 0.1
    done
    n=$(count "Tutorial button 1 pressed")
    for i in $(seq 10); do
        tutorial_click 1
        for _ in $(seq 30); do
            [ "$(count "Tutorial button 1 pressed")" -gt "$n" ] && return 0
            sleep 0.1
        done
    done
    fail "the tutorial offer was not answered"
    return 1
}

step start
first_player Player
choose_game Klondike
deal_number Klondike $DEAL
decline_tutorial
settled_table dealt
table_colour dealt
start_point=$(point)

step drag and click
then_line "$UNDO_TAKEN" vdrag $DRAG_FROM $DRAG_TO
settled_table dragged
same_shots dealt dragged 560x400+0+60 2 && fail "the drag did not change the table"
then_line "$UNDO_TAKEN" vtap $CLICK_CARD
settled_table clicked
moved=$(point)
[ "$moved" -eq $((start_point + 2)) ] || fail "the drag and the click are not two moves ($start_point -> $moved)"

step undo and redo by keys
chord ctrl z "Undone to undo point $((moved - 1)) "
settled_table undone
same_shots dragged undone 560x400+0+60 15 || fail "undo did not bring back the table before the click"
chord ctrl y "Redone to undo point $moved "
settled_table redone
same_shots clicked redone 560x400+0+60 15 || fail "redo did not bring back the click's move"

step undo and redo by the column
open_column
drawn_shot column 56x250+579+6 "the column's buttons"
then_line "Undone to undo point $((moved - 1)) " click COLUMN_UNDO
open_column
then_line "Redone to undo point $moved " click COLUMN_REDO

step pause and help
# The clock (the HUD's time box) stands still while the pause screen is up, and runs on after.
then_screen 7 keys p
shot paused
sleep 2.5
shot paused-later
same_shots paused paused-later 60x20+0+460 5 || fail "the clock ran on while paused"
then_line "Screens off" keys p
shot resumed
ran=
for _ in $(seq 8); do
    sleep 1.5
    shot resumed-later
    same_shots resumed resumed-later 60x20+0+460 5 || { ran=1; break; }
done
[ -n "$ran" ] || fail "the clock did not run on after the pause"
then_screen 8 keys F1
drawn_shot help 400x300+120+90 "the help text"
then_line "Screens off" keys F1

# The focus leaving the window pauses the game in play; its coming back resumes it.
step focus
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
then_screen 7 then_line "Game paused: the window lost the focus" xdotool windowfocus "$root"
shot focus-lost
then_line "Screens off" then_line "Game resumed: the window has the focus again" xdotool windowfocus "$wid"

step autoplay
# The A key and the column's Autoplay button each move the game to its next autoplay level and
# show the new level's text for a second: Klondike offers all four levels, so four presses go
# round them all from wherever the player's level stands, and the button takes the next one.
AUTOPLAY_TEXTS=("Autoplay: off" "Autoplay: safe moves" "Autoplay: all moves" "Autoplay: all moves, no limit")
# autoplay_seen: the level's text shown in a popup of the layout on the screen (waited for a
# while: the popup stays a second), printed; false when no popup shows one.
autoplay_seen() {
    local file text _
    for _ in $(seq 40); do
        file=$(shown_layout)
        text=$(awk -F'\t' '($1 == "text" || $1 == "control") && $2 == "MWIN_POPUP" {
                for (i = 3; i <= NF; i++) if ($i ~ /^Autoplay: /) { print $i; exit } }' "$file" 2>/dev/null)
        [ -n "$text" ] && { echo "$text"; return 0; }
        sleep 0.05
    done
    return 1
}
# autoplay_step <action...>: runs the action; shown_text is the level's text it showed (empty when
# none), and the popup is waited away.
autoplay_step() {
    "$@"
    shown_text=$(autoplay_seen)
    popup_gone
}
seen=()
for i in 1 2 3 4; do
    autoplay_step keys a
    seen+=("$shown_text")
done
step "autoplay by the A key: ${seen[*]}"
for i in 0 1 2 3; do
    [ -n "${seen[$i]}" ] || fail "press $((i + 1)) of A showed no autoplay text"
done
# The four presses showed the four levels once each, in their order round the ring.
first=-1
for i in 0 1 2 3; do [ "${AUTOPLAY_TEXTS[$i]}" = "${seen[0]}" ] && first=$i; done
if [ "$first" -ge 0 ]; then
    for i in 1 2 3; do
        want=${AUTOPLAY_TEXTS[$(((first + i) % 4))]}
        [ "${seen[$i]}" = "$want" ] || fail "press $((i + 1)) of A showed \"${seen[$i]}\", not \"$want\""
    done
else
    fail "the first press of A showed \"${seen[0]}\", no autoplay level's text"
fi
open_column
autoplay_step click COLUMN_AUTOPLAY
by_button=$shown_text
step "autoplay by the column's button: $by_button"
[ "$by_button" = "${seen[0]}" ] || fail "the column's Autoplay button showed \"$by_button\", not \"${seen[0]}\""
shot after-autoplay

step camera and board
vmove 300 470
settled_table before-camera
# The digit keys 1..9 and 0 choose the views 0..9; a new player looks through view 2 (key 3).
then_line "Camera view 1 chosen" keys 2
settled_table camera-1
same_shots before-camera camera-1 560x400+0+60 30 && fail "camera view 1 looks as the view before"
then_line "Camera view 2 chosen" keys 3
# Ctrl with the digit keys chooses the boards 0..9; a new player plays on board 1, so Ctrl+3
# (board 2, stone and metal) changes the cloth.
chord ctrl 3 "Board 2 chosen"
settled_table board-2
table_colour board-2
differ "$(mean before-camera "$(region 80x30+240+440)")" "$(mean board-2 "$(region 80x30+240+440)")" 8 ||
    fail "board 2 has the cloth of the board before"

step column by the pointer
menus=$(count "$(shown 1)")
open_column
then_line "Screens off" vmove 560 200
shot column-closed
[ "$(count "$(shown 1)")" -eq "$menus" ] || fail "closing the column left the game"

step leave
open_column
then_screen 1 then_line "Game \[Klondike\] saved" click COLUMN_MAIN
then_line "Game \[Klondike\] resumed" click MAIN_CONTINUE
settled_table continued
then_screen 1 then_line "Game \[Klondike\] saved" keys Escape
shot back-in-menu
# Escape on the main menu asks whether to leave the program; cancelled, the menu stays.
then_line "Popup shown" keys Escape
shot exit-popup
then_line "Popup answered" keys Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "cancelling the exit question ended the program"
close_game

finish "play test"
