#!/usr/bin/env bash
# boards_test.sh <game program> <settings writer> <close helper> <output folder>
# The boards page and the board editor driven as a player would: a board is created, its table
# picture chosen with the file chooser, its gradient, shape and lighting edited (the preview
# follows), the editor closed (the board file is written), the board applied in a game by
# Ctrl+digit and then deleted; a camera preset and the light are edited on their pages.
# Every step waits for the program's own log line before it looks (the board file is read only
# once the log says it was written); every screenshot that must show a change is taken again
# until it does.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
player=Boards
PAGES=(Main Display Sounds Decks Boards Startup Cameras Lights System Keys)
page() {
    local name=${PAGES[$1]}
    if [[ "$(last_line "Options page \[")" != *"[$name]"* ]]; then
        then_line "Options page \[$name\] shown" vclick $(segment_of Options Type "$1" ${#PAGES[@]})
    fi
}
# The preview area of the boards, cameras and lights pages, and the page's own controls on the
# left (virtual units).
PREVIEW=280x260+335+80
PAGE_LEFT=290x300+20+80
TABLE=640x440+0+40

# changed_shot <before> <shot> <region> <at most> <what>: screenshots until the region differs
# from the earlier shot in more than so many per mille of its pixels (the program draws the
# change a frame or more after it logs it); fails after about 20 s.
changed_shot() {
    local _
    for _ in $(seq 40); do
        shot "$2"
        same_shots "$1" "$2" "$3" "$4" || return 0
        sleep 0.1
    done
    fail "$5"
    return 1
}

# preview_shot <shot> <what>: screenshots until something is drawn in the preview (the empty
# preview frame is flat black; a green cloth under the default light shows little spread).
preview_shot() { drawn_shot "$1" $PREVIEW "$2" 6 40 0.1; }

# still_table <shot>: screenshots until three in a row show the same table (the dealt cards have
# come to rest; the light of this test leaves the cards too dim for the card-face count).
still_table() {
    local still=0 _
    shot "$1"
    cp "$out/$1.png" "$out/.still.png"
    for _ in $(seq 60); do
        sleep 0.3
        shot "$1"
        if same_shots .still "$1" 560x400+0+60 1; then
            still=$((still + 1))
            [ $still -ge 2 ] && return 0
        else
            still=0
        fi
        cp "$out/$1.png" "$out/.still.png"
    done
    fail "$1: the table did not come to rest"
    return 1
}

# A picture of the player's own on the desktop, where the chooser starts.
mkdir -p "$HOME/Desktop"
convert -size 512x512 gradient:'#b03030-#3030b0' "$HOME/Desktop/cloth.png" || fail "no test picture"

step start
first_player "$player"
then_screen 6 click MAIN_OPTIONS
shot options

# The cameras and the light first, while the table is a lit built-in board.
step cameras
page 6
changed_shot options cameras-page $PAGE_LEFT 50 "the cameras page did not show"
preview_shot cameras-page "the camera preview"
then_line "Camera preset 4 chosen on the cameras page" vclick $(segment_of Options Current 4 10)
changed_shot cameras-page cameras-preset $PREVIEW 3 "the camera preview did not change with the preset"
then_line "Camera preset 4: \[FromX\] at " vdrag $(point_of Options FromX 95 12) $(point_of Options FromX 115 12)
changed_shot cameras-preset cameras-edited $PREVIEW 3 "the camera preview did not move with the slider"

step lights
page 7
changed_shot cameras-edited lights-page $PAGE_LEFT 50 "the lights page did not show"
# The colour set "2" (a cool white) and the point light moved to "I" (20, -20).
press_until "Lights: \[ColourSet\] changed: system 1, colour set 2," vclick $(segment_of Options ColourSet 2 5)
press_until "Lights: \[PosSet\] changed: system 1, colour set 2, position 8," vclick $(segment_of Options PosSet 8 9)
changed_shot lights-page lights-edited $PREVIEW 3 "the lights preview did not follow the light"

step boards
page 4
changed_shot lights-edited boards-page $PAGE_LEFT 50 "the boards page did not show"
preview_shot boards-page "the board preview"

step create
then_line "Popup shown: " click_on Options Create
sleep 0.3
xdotool type --delay 60 "Mine"
then_line "Popup answered: 1" keys Return
wait_for "Board \[Mine\] created"
wait_for "Board editor shown: \[Mine\], its table"
board=$(find "$HOME" "$XDG_DATA_HOME" -name "Mine.brd" | head -1)
[ -n "$board" ] || { fail "creating made no board file"; finish "boards test"; }
changed_shot boards-page editor-table $PAGE_LEFT 50 "the editor did not replace the boards page"

step picture
# The table's type "Picture file" shows the file row with its Browse button.
press_until "Board editor: \[BoardType\] set to 2" vclick $(segment_of Options BoardType 2 3)
then_line "File chooser shown: " click_on Options Browse
changed_shot editor-table chooser $TABLE 100 "the file chooser did not show"
# The chooser opens on the desktop: "[ Up ]", then the picture; Ok takes it.
then_line "File chooser: <cloth.png> selected" click_on GetFileWin Files 150 32
changed_shot chooser chooser-picture 125x140+460+170 50 "the chooser did not preview the picture"
saved=$(count "Board \[Mine\] saved")
then_line "File chooser answered: 1 <.*/Desktop/cloth.png>" click_on GetFileWin Ok
wait_for "Board \[Mine\] saved" $((saved + 1))
grep -q "TABLE_FILENAME: .*cloth.png" "$board" || fail "the chosen picture did not reach the board file"
# The chooser gone, the editor's preview shows the picture as the table.
changed_shot chooser-picture editor-picture $TABLE 100 "the file chooser did not close"
same_shots editor-table editor-picture $PREVIEW 5 && fail "the preview did not change with the picture"

step gradient shape lighting
press_until "Board editor: \[Gradient\] set to 3" vclick $(segment_of Options Gradient 3 8)
press_until "Board editor: \[Shape\] set to 5" vclick $(segment_of Options Shape 5 12)
press_until "Board editor: \[Lit\] set to 0" vclick $(segment_of Options Lit 0 2)
changed_shot editor-picture editor-edited $PREVIEW 3 "the preview did not follow the gradient, shape and lighting"
saved=$(count "Board \[Mine\] saved")
then_line "Options page \[Boards\] shown" click_on Options Close
wait_for "Board \[Mine\] saved" $((saved + 1))
grep -q "TABLE_GRADIENT_TYPE: 3" "$board" || fail "closing the editor did not write the gradient"
grep -q "TABLE_SHAPE: 5" "$board" || fail "closing the editor did not write the shape"
grep -q "TABLE_LIT: 0" "$board" || fail "closing the editor did not write the lighting"
changed_shot editor-edited boards-after-edit $PAGE_LEFT 50 "closing the editor did not bring the boards page back"
then_screen 1 click_on Options STD_HIDE

step game
then_line "Game \[[A-Za-z ]+\] dealt" click MAIN_NEW
still_table game-start
# Ctrl is held until the game has taken the digit, as a hand does.
ctrl_digit() {
    local n
    n=$(count "Board $2 chosen")
    xdotool keydown ctrl
    sleep 0.2
    xdotool key "$1"
    line_within "Board $2 chosen" $((n + 1)) 150 || fail "Ctrl+$1 did not choose board $2"
    xdotool keyup ctrl
}
# The new board is the chosen one: a built-in board first, then Ctrl+0 brings the new one back.
ctrl_digit 1 0
changed_shot game-start game-before $TABLE 20 "Ctrl+1 did not change the table"
ctrl_digit 0 9
changed_shot game-before game-mine $TABLE 20 "Ctrl+0 did not change the table"
then_screen 1 keys Escape

step delete
# The options open on the page they were left on, the boards page.
n=$(count "Options page \[Boards\] shown")
then_screen 6 click MAIN_OPTIONS
wait_for "Options page \[Boards\] shown" $((n + 1))
preview_shot boards-before-delete "the board preview"
then_line "Popup shown: " click_on Options Delete
then_line "Board \[Mine\] deleted" keys Return
[ ! -f "$board" ] || fail "deleting left the board file"
changed_shot boards-before-delete boards-deleted $PREVIEW 5 "the preview did not change after the delete"
close_game
finish "boards test"
