#!/usr/bin/env bash
# boards_test.sh <game program> <settings writer> <close helper> <output folder>
# The boards page and the board editor driven as a player would: a board is created, its table
# picture chosen with the file chooser, its gradient, shape and lighting edited (the preview
# follows), the editor closed (the board file is written), the board applied in a game by
# Ctrl+digit and then deleted; a camera preset and the light are edited on their pages.
set -uo pipefail
program=$1
write_settings=$2
close_window=$3
out=$4
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
source "$(dirname "$0")/player_lib.sh"
fresh_home
player=Boards
MAIN_OPTIONS="37 460"
PAGES=(Main Display Sounds Decks Boards Startup Cameras Lights System Keys)
page() {
    local name=${PAGES[$1]}
    if [[ "$(last_line "Options page \[")" != *"[$name]"* ]]; then
        then_line "Options page \[$name\] shown" vclick $((10 + 62 * $1 + 31)) 53
    fi
}
# The preview area of the boards, cameras and lights pages (virtual units).
PREVIEW=280x260+335+80

# A picture of the player's own on the desktop, where the chooser starts.
mkdir -p "$HOME/Desktop"
convert -size 512x512 gradient:'#b03030-#3030b0' "$HOME/Desktop/cloth.png" || fail "no test picture"

step start
first_player "$player"
then_screen 6 vclick $MAIN_OPTIONS
page 4
shot boards-page
drawn_region boards-page $PREVIEW "the board preview"

step create
then_line "Popup shown: " vclick 100 350
sleep 0.3
xdotool type --delay 60 "Mine"
then_line "Popup answered: 1" keys Return
sleep 1
board=$(find "$HOME" "$XDG_DATA_HOME" -name "Mine.brd" | head -1)
[ -n "$board" ] || fail "creating made no board file"
shot editor-table

step picture
# The table's type "Picture file" shows the file row with its Browse button.
# (The first press after the name popup may only bring the pointer back: press twice.)
vclick 267 150
vclick 267 150
sleep 0.5
vclick 272 190
sleep 1.5
shot chooser
# The chooser opens on the desktop: "[ Up ]", then the picture.
vclick 300 137
vclick 270 422
sleep 1
grep -q "cloth.png" "$board" || fail "the chosen picture did not reach the board file"
shot editor-picture
same_shots editor-table editor-picture $PREVIEW 5 && fail "the preview did not change with the picture"

step gradient shape lighting
vclick 187 230
vclick 191 170
vclick 150 210
shot editor-edited
same_shots editor-picture editor-edited $PREVIEW 3 && fail "the preview did not follow the gradient and shape"
vclick 297 88
sleep 0.5
grep -Eq "TABLE_GRADIENT_TYPE: 3" "$board" || fail "closing the editor did not write the gradient"
grep -Eq "TABLE_SHAPE: 5" "$board" || fail "closing the editor did not write the shape"
shot boards-after-edit

step cameras
page 6
shot cameras-page
vclick 151 125
vdrag 120 170 140 170
shot cameras-edited
same_shots cameras-page cameras-edited $PREVIEW 3 && fail "the camera preview did not move"
step lights
page 7
shot lights-page
vclick 140 195
shot lights-edited
then_screen 1 vclick 30 15

step game
then_line "Game \[[A-Za-z ]+\] dealt" vclick $MAIN_NEW
sleep 3
# Ctrl is held over the digit as a hand does, so the game's tick sees both.
ctrl_digit() {
    xdotool keydown ctrl
    sleep 0.3
    xdotool key "$1"
    sleep 0.3
    xdotool keyup ctrl
}
# The new board is the chosen one: a built-in board first, then Ctrl+0 brings the new one back.
then_line "Board 0 chosen" ctrl_digit 1
sleep 2
shot game-before
then_line "Board 9 chosen" ctrl_digit 0
sleep 2
shot game-mine
same_shots game-before game-mine 640x440+0+40 20 && fail "Ctrl+0 did not change the table"
then_screen 1 keys Escape

step delete
then_screen 6 vclick $MAIN_OPTIONS
page 4
vclick 165 292
then_line "Popup shown: " vclick 270 350
then_line "Popup answered: 1" keys Return
sleep 0.5
[ ! -f "$board" ] || fail "deleting left the board file"
shot boards-deleted
close_game
finish "boards test"
