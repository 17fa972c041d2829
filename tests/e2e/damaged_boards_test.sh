#!/usr/bin/env bash
# damaged_boards_test.sh <game program> <settings writer> <close helper> <output folder> <pictures writer>
# Outside files on the boards' way in, as a player may have them: a board file whose colours are
# far outside what a colour can be (a damaged or hand-edited file) is chosen in a game by Ctrl+0
# and drawn, then opened in the board editor, which is handed damaged pictures (headers claiming
# far more than their few bytes hold) through the file chooser. Each picture is refused with the
# editor's message and the editor goes on; closing it writes the board back with its colours
# limited to 0..1 and no damaged picture in it; the next start finds the board as written.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
write_pictures=$5
fresh_home
player=Damaged
PAGES=(Main Display Sounds Decks Boards Startup Cameras Lights System Keys)

# table_colours <shot>: the table lies drawn under the cards: a gradient from green (colour 1
# limited to 0, 1, 0.5) on the left to magenta (1, 0, 1) on the right over the grey fill (looked at
# below the cards).
table_colours() {
    local left right
    left=($(mean "$1" "$(region 30x20+60+430)"))
    right=($(mean "$1" "$(region 30x20+550+430)"))
    echo "$1: table left ${left[*]}, right ${right[*]}"
    [ "${left[1]}" -gt $((left[0] + 60)) ] || fail "$1: the table's left is not green: ${left[*]}"
    [ "${right[0]}" -gt $((right[1] + 60)) ] || fail "$1: the table's right is not magenta: ${right[*]}"
}

# The damaged pictures on the desktop, where the chooser starts, and the board in the preference
# folder's boards folder, the first of the player's boards (board 9).
mkdir -p "$HOME/Desktop" "$prefs/Boards"
mapfile -t pictures < <("$write_pictures" "$HOME/Desktop") || fail "the damaged pictures were not written"
[ ${#pictures[@]} -ge 4 ] || fail "only ${#pictures[@]} damaged pictures"
board=$prefs/Boards/Absurd.brd
printf '%s\r\n' "BG_TYPE: 0" "BG_COL_1: 0 0 66666666" "BG_COL_2: nan -inf 1e39" "TABLE_TYPE: 2" \
    "TABLE_FILENAME: " "TABLE_COL_1: -inf 1e39 0.5" "TABLE_COL_2: 66666666 -66666666 inf" \
    "TABLE_GRADIENT_TYPE: 3" "TABLE_SHAPE: 0" "TABLE_LIT: 0" >"$board"

step start
first_player "$player"

step game
then_line "Game \[[A-Za-z ]+\] dealt" click MAIN_NEW
n=$(count "Board 9 chosen")
tables=$(count "Table picture (composed|read back)")
xdotool keydown ctrl
sleep 0.2
xdotool key 0
line_within "Board 9 chosen" $((n + 1)) 150 || fail "Ctrl+0 did not choose the board of absurd colours"
xdotool keyup ctrl
wait_for "Table picture (composed|read back)" $((tables + 1))
sleep 1
shot game-absurd
table_colours game-absurd
then_screen 1 keys Escape

step editor
n=$(count "Options page \[")
then_screen 6 click MAIN_OPTIONS
wait_for "Options page \[" $((n + 1))
if [[ "$(last_line "Options page \[")" != *"[Boards]"* ]]; then
    then_line "Options page \[Boards\] shown" vclick $(segment_of Options Type 4 ${#PAGES[@]})
fi
then_line "Board editor shown: \[Absurd\]" click_on Options Edit
# The editor opens on the part edited last, the background for a new player: the table is chosen.
if [[ "$(last_line "Board editor shown: ")" != *"its table"* ]]; then
    press_until "Board editor: \[Which\] set to 1" vclick $(segment_of Options Which 1 2)
fi

step pictures
# The chooser lists "[ Up ]" and then the files by name, a row of 20 units each.
mapfile -t pictures < <(printf '%s\n' "${pictures[@]}" | LC_ALL=C sort -f)
row=1
for picture in "${pictures[@]}"; do
    step "picture $picture"
    then_line "File chooser shown: " click_on Options Browse
    then_line "File chooser: <$picture> selected" click_on GetFileWin Files 150 $((12 + 20 * row))
    refused=$(count "Picture refused <.*$picture>")
    then_line "File chooser answered: 1 <.*/Desktop/$picture>" click_on GetFileWin Ok
    wait_for "Picture refused <.*$picture>: This picture cannot be used" $((refused + 1)) ||
        fail "$picture was not refused"
    wait_for "Popup shown: \[This picture cannot be used: it is damaged, too large or not a picture.\]" "$row"
    shot "refused-$row"
    then_line "Popup answered: " keys Return
    popup_gone
    row=$((row + 1))
done
grep -q "TABLE_FILENAME: .*damaged" "$board" && fail "a damaged picture reached the board file"

step responsive
# The editor goes on: its gradient follows two clicks (to another and back to the board's), and
# closing it writes the board.
press_until "Board editor: \[Gradient\] set to 2" vclick $(segment_of Options Gradient 2 8)
press_until "Board editor: \[Gradient\] set to 3" vclick $(segment_of Options Gradient 3 8)
saved=$(count "Board \[Absurd\] saved")
then_line "Options page \[Boards\] shown" click_on Options Close
wait_for "Board \[Absurd\] saved" $((saved + 1))
shot boards-after
tr -d '\r' <"$board" >"$out/Absurd.brd.txt"
# (The editor's colour control holds a channel in steps of its own: 0.5 comes back a little off.)
for line in "BG_COL_1: 0.000 0.000 1.000" "BG_COL_2: 0.000 0.000 1.000" \
    "TABLE_COL_1: 0.000 1.000 0.5[0-9]{2}" "TABLE_COL_2: 1.000 0.000 1.000" "TABLE_GRADIENT_TYPE: 3" \
    "TABLE_FILENAME: "; do
    grep -Eqx -- "$line" "$out/Absurd.brd.txt" || fail "the board file lacks '$line'"
done
close_game

step restart
# The next start reads the board as written and draws it again.
start_game "$(shown uUSR)"
then_screen 1 click START_CONTINUE
then_line "Game \[[A-Za-z ]+\] dealt" click MAIN_NEW
sleep 2
shot game-again
table_colours game-again
close_game
cmp -s <(tr -d '\r' <"$board") "$out/Absurd.brd.txt" || fail "the board file changed after the next start"
finish "damaged boards test"
