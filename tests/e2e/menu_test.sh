#!/usr/bin/env bash
# menu_test.sh <game program> <settings writer> <close helper> <output folder>
# The main menu driven as a player would: Klondike, FreeCell and Spider are chosen in turn from
# its games list, each is started (Spider, never played and with a video, first asks whether to
# watch it: No) and seen dealt on the table, a move is made, the game is left to the menu (and so
# saved), continued at the same position and ended; the game panel's deal entry deals a typed
# number, and the same number again deals the same cards; that table is shown on three boards.
# Checks: the log's screen, popup, deal, saved-game and board lines, the saved game files,
# screenshots of the menu and of each table with pixel checks of the cards and the cloth.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
player=Menus
# A loaded machine draws a first frame of the menu or of a table in seconds.
wait_tries=600

# The offers each first game makes are kept as screenshots.
offer_shots=1

# a_move <game>: one move on the table: the stock by its key, or for a game without a stock a
# right click (a quick move: a free cell takes any card) tried along the bottom of the tableau.
a_move() {
    local n x y
    n=$(count "Undo point [0-9]+ of")
    if [ "$1" != FreeCell ]; then
        vmove 300 300
        then_line "Undo point [0-9]+ of" keys Tab
        return
    fi
    for y in 300 260 220 340 380; do
        for x in 80 140 200 260 320 380 440 500; do
            vmove $x $y
            xdotool click 3
            sleep 0.3
            [ "$(count "Undo point [0-9]+ of")" -gt "$n" ] && return 0
        done
    done
    fail "no move could be made in $1"
}

step start
first_player "$player"
shot main-menu
drawn_region main-menu 190x325+10+100 "the games list"
drawn_region main-menu 410x320+215+105 "the game panel"

step "the games list after a letter jump"
# A letter jumps the list to the next game that begins with it; the list stays the player's: the
# wheel then scrolls it and the arrow keys move its choice, with no click on a row first.
# first_row: the first game the list's rows show in the layout on the screen.
first_row() {
    awk -F'\t' '$1 == "text" && $2 == "Main" && $4 == "Games" { print $12; exit }' "$(shown_layout)" 2>/dev/null
}
# row_changed <before> <action...>: runs the action and waits (5 s) until the list's first row
# is another than before; false when it stays.
row_changed() {
    local was=$1 _
    shift
    "$@"
    for _ in $(seq 50); do
        [ "$(first_row)" != "$was" ] && return 0
        sleep 0.1
    done
    return 1
}
# The pointer rests on the list, as a player's hand does before typing; no row is clicked.
vmove $(at MAIN_LIST)
menu_settled
then_line "Main menu game: " keys s
menu_settled
top=$(first_row)
row_changed "$top" xdotool click 5 || fail "the wheel did not scroll the list after a letter jump (first row: $top)"
step "after the wheel down the list begins with $(first_row)"
top=$(first_row)
row_changed "$top" xdotool click 4 || fail "the wheel up did not scroll the list back"
chosen=$(last_line "Main menu game: ")
then_line "Main menu game: " keys Down || fail "the Down key did not move the list's choice after a letter jump"
[ "$(last_line "Main menu game: ")" != "$chosen" ] || fail "the Down key left the list's choice on ${chosen##*: }"
menu_settled
chosen=$(last_line "Main menu game: ")
then_line "Main menu game: " keys Up || fail "the Up key did not move the list's choice back"
step "the arrows moved the choice to ${chosen##*: } and back to $(last_line "Main menu game: " | sed 's/.*: //')"
shot list-after-jump
menu_settled

for game in Klondike FreeCell Spider; do
    step "$game"
    new_from_menu "$game" || continue
    settled_table "$game-dealt"
    table_colour "$game-dealt"
    a_move "$game"
    settled_table "$game-moved"
    # Leaving saves the game.
    then_screen 1 then_line "Game \[$game\] saved" keys Escape
    saved=$(last_line "Game \[$game\] saved" | grep -oE "[0-9]+ moves")
    [ -n "$(find "$prefs" -name "${player}_*.cvd" -newer "$out/$game-dealt.png")" ] ||
        fail "$game: leaving wrote no saved game"
    # Continuing brings back the same position.
    then_line "Game \[$game\] resumed: ${saved:-?}" click MAIN_CONTINUE
    settled_table "$game-continued"
    same_shots "$game-moved" "$game-continued" 560x400+0+60 15 ||
        fail "$game: the continued table is not the one left"
    # Ended from the menu (it reads the saved game back to count it as abandoned, then deletes
    # it): no saved game is left to continue.
    then_screen 1 then_line "Game \[$game\] saved" keys Escape
    then_line "Game \[$game\] resumed" click MAIN_END
    for _ in $(seq 50); do
        [ -z "$(find "$prefs" -name "${player}_*.cvd")" ] && break
        sleep 0.1
    done
    [ -z "$(find "$prefs" -name "${player}_*.cvd")" ] || fail "$game: ending the game left its saved game"
done

# The game panel's deal entry: a typed number is dealt, and the same number again (after leaving
# the first deal to the menu) deals the same cards.
step deal number
choose_game Klondike
deal_number Klondike 4242
settled_table deal-4242
table_colour deal-4242
# A deal with no move yet is not kept: leaving it saves nothing.
then_screen 1 keys Escape
deal_number Klondike 4242
settled_table deal-4242-again
same_shots deal-4242 deal-4242-again 560x400+0+60 15 || fail "deal 4242 dealt twice gave two tables"

# The same table on two more boards: a new player plays on board 1; Ctrl with a digit chooses
# boards 0..9, so Ctrl+3 gives board 2 (stone on metal) and Ctrl+7 board 6 (a blue check).
step boards
CLOTH=80x30+240+440
shots=(deal-4242-again)
for n in 2 6; do
    chord ctrl $((n + 1)) "Board $n chosen\."
    settled_table "table-board-$n"
    table_colour "table-board-$n"
    shots+=("table-board-$n")
done
for i in 0 1 2; do
    a=${shots[i]} b=${shots[(i + 1) % 3]}
    differ "$(mean "$a" "$(region $CLOTH)")" "$(mean "$b" "$(region $CLOTH)")" 8 ||
        fail "$a and $b show the same cloth ($(mean "$a" "$(region $CLOTH)"))"
done
close_game

# The log stays free of the repeated complaints once seen: a flag asked for before a country was
# chosen, and a card space loaded over its old picture at each deal.
[ "$(count "Invalid cnum")" -eq 0 ] || fail "a flag was drawn for no country ($(count "Invalid cnum") lines)"
[ "$(count "Texture already exists")" -eq 0 ] || fail "a texture was loaded over a loaded one ($(count "Texture already exists") lines)"

finish "menu test"
