#!/usr/bin/env bash
# menu_test.sh <game program> <settings writer> <close helper> <output folder>
# The main menu driven as a player would: Klondike, FreeCell and Spider are chosen in turn from
# its games list, each is started and seen dealt on the table, a move is made, the game is left
# to the menu (and so saved), continued at the same position and ended; the game panel's deal
# entry deals the number typed. Checks: the log's screen, deal and saved-game lines, the saved
# game files, screenshots of the menu and of each table with pixel checks of the cards.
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
player=Menus
# A loaded machine draws a first frame of the menu or of a table in seconds.
wait_tries=600

# start_chosen <game>: the menu's New button; the menu goes and the game is dealt.
start_chosen() {
    local n
    n=$(count "Game \[$1\] dealt")
    then_line "Screens off" vclick $MAIN_NEW
    wait_for "Game \[$1\] dealt" $((n + 1))
}

# decline_tutorial <game> <deal points>: a first game of a game with a tutorial offers it in a message over the
# table; its Cancel button answers it (and the table takes keys and clicks again).
TUTORIAL_CANCEL="385 274"
decline_tutorial() {
    local offer="Tutorial message shown: \[This is your first game of $1\." i
    # The offer comes at the tick after the dealt cards have landed (the deal's own undo point);
    # a game without a tutorial offers nothing.
    wait_for "Undo point 0 of" "$2" || return 1
    for i in $(seq 30); do
        [ "$(count "$offer")" -gt 0 ] && break
        sleep 0.1
    done
    [ "$(count "$offer")" -gt 0 ] || return 0
    shot "$1-tutorial-offer"
    then_line "Tutorial button 1 pressed" vclick $TUTORIAL_CANCEL
}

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

for game in Klondike FreeCell Spider; do
    step "$game"
    choose_game "$game" || continue
    points=$(count "Undo point 0 of")
    start_chosen "$game"
    decline_tutorial "$game" $((points + 1))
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
    then_line "Game \[$game\] resumed: ${saved:-?}" vclick $MAIN_CONTINUE
    settled_table "$game-continued"
    same_shots "$game-moved" "$game-continued" 560x400+0+60 15 ||
        fail "$game: the continued table is not the one left"
    # Ended from the menu: no saved game is left to continue.
    then_screen 1 then_line "Game \[$game\] saved" keys Escape
    if [ "$(either "Popup shown" "$(shown 1)" vclick $MAIN_END)" = a ]; then
        keys Return
    fi
    sleep 0.5
    for _ in $(seq 30); do
        [ -z "$(find "$prefs" -name "${player}_*.cvd")" ] && break
        sleep 0.1
    done
    [ -z "$(find "$prefs" -name "${player}_*.cvd")" ] || fail "$game: ending the game left its saved game"
done

# The game panel's deal entry: a typed number is dealt.
step deal number
choose_game Klondike
deal_number Klondike 4242
settled_table deal-4242
table_colour deal-4242

# The same table on two more boards (Ctrl+2 and Ctrl+3 choose boards 1 and 2).
step boards
for n in 1 2; do
    then_line "Board $n chosen" keys ctrl+$((n + 1))
    settled_table "table-board-$n"
    table_colour "table-board-$n"
done
differ "$(mean deal-4242 "$(region 80x30+240+440)")" "$(mean table-board-1 "$(region 80x30+240+440)")" 8 ||
    fail "board 1 has the cloth of the board before"
differ "$(mean table-board-1 "$(region 80x30+240+440)")" "$(mean table-board-2 "$(region 80x30+240+440)")" 8 ||
    fail "board 2 has the cloth of board 1"
close_game

# The log stays free of the repeated complaints once seen: a flag asked for before a country was
# chosen, and a card space loaded over its old picture at each deal.
[ "$(count "Invalid cnum")" -eq 0 ] || fail "a flag was drawn for no country ($(count "Invalid cnum") lines)"
[ "$(count "Texture already exists")" -eq 0 ] || fail "a texture was loaded over a loaded one ($(count "Texture already exists") lines)"

finish "menu test"
