#!/usr/bin/env bash
# options_test.sh <game program> <settings writer> <close helper> <output folder>
# The options menu driven as a player would, from the main menu and from a game: every page is
# visited and screenshotted each way; the card sounds are switched off, a display option on, the
# game speed changed during a counted game (its confirmation ends the game), the display taken
# fullscreen and back to a window through the System page. Each change is seen taking effect and
# is still set after a restart (the page looks the same, the window comes back as it was left).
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
player=Options

MAIN_OPTIONS="37 460"
PAGES=(Main Display Sounds Decks Boards Startup Cameras Lights System Keys)
in_game=0

# page_point <index>: the Type choice's segment of a page (from the main menu: 620 wide from x 10;
# from a game: 520 wide from x 60, in the title row).
page_point() {
    if [ "$in_game" = 1 ]; then
        echo "$((60 + 52 * $1 + 26)) 48"
    else
        echo "$((10 + 62 * $1 + 31)) 53"
    fi
}

# visit <index> <shot prefix>: that page chosen in the Type choice (unless it is shown) and
# screenshotted.
visit() {
    local name=${PAGES[$1]}
    if [[ "$(last_line "Options page \[")" != *"[$name]"* ]]; then
        then_line "Options page \[$name\] shown" vclick $(page_point "$1")
    fi
    shot "$2-$1-$name"
}

# window_size: the window's size as "<w>x<h>", looked up again (a display change makes a new one).
window_size() {
    wid=$(xdotool search --name "^Free Corvella" 2>/dev/null | tail -1)
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
    echo "${WIDTH}x${HEIGHT}"
}

# --- Run 1: every page from the main menu; sounds off, the clock on ---
step start
first_player "$player"
then_screen 6 vclick $MAIN_OPTIONS
wait_for "Options page \[Main\] shown"
for i in 0 1 2 3 4 5 6 7 8 9; do
    visit $i menu
done
drawn_region menu-8-System 350x220+145+80 "the System page"

step sound off
visit 2 menu
vclick 316 103
shot sounds-off
same_shots menu-2-Sounds sounds-off 400x160+120+75 5 && fail "switching the card sounds off changed nothing on the page"
step clock on
visit 1 menu
vclick 450 250
shot display-clock
same_shots menu-1-Display display-clock 480x300+80+75 3 && fail "the clock choice did not change"
# Back writes the settings and leaves for the main menu.
then_screen 1 vclick 30 15
expect "Options page \[Display\] shown" "the display page was shown"

# --- A game: the options from the game, the game speed during a counted game ---
step game
then_line "Game \[[A-Za-z ]+\] dealt" vclick $MAIN_NEW
sleep 3
# Moves make the game one that counts: the stock dealt by its key, then cards sent to the
# foundations by key from under the pointer.
moves() { count "Undo point [0-9]+ of"; }
start_moves=$(moves)
vmove 300 300
for i in 1 2 3 4 5; do
    keys Tab
    sleep 0.6
done
for y in 420 380 340 300 260 220 180 140; do
    for x in 60 130 200 270 340 410 480 550; do
        [ $(($(moves) - start_moves)) -ge 9 ] && break 2
        vmove $x $y
        keys f
        sleep 0.3
    done
done
step "moves: $(($(moves) - start_moves))"
shot game-played
in_game=1
then_screen 6 keys o
wait_for "Options page \[Display\] shown" 2
for i in 0 1 2 3 4 5 6 7 8 9; do
    visit $i game
done
drawn_region game-0-Main 540x300+50+40 "the Main page over the game"
visit 0 game
n=$(count "Popup shown: ")
vclick 346 93
wait_for "Popup shown: " $((n + 1))
shot speed-confirm
if [[ "$(last_line "Popup shown: ")" == *"will be ended"* ]]; then
    # Yes ends the game in progress and goes to the main menu.
    then_screen 1 keys Return
else
    # A game that does not count yet takes the new speed at once, with a note.
    step "the game does not count yet: the speed changed at once"
    then_line "Popup answered" keys Return
    then_line "game state 3" vclick 30 15
    sleep 1
    then_screen 1 keys Escape
fi
then_screen 6 vclick $MAIN_OPTIONS
in_game=0
visit 0 menu
shot speed-normal
same_shots menu-0-Main speed-normal 540x40+50+88 3 && fail "the game speed did not change"

# --- The System page: fullscreen ---
step fullscreen
visit 8 menu
before=$(window_size)
vclick 338 105
vclick 320 267
wait_for "Display change asked for: fullscreen"
sleep 3
wait_for "Game frame drawn" 2
full=$(window_size)
[ "$full" = "1280x1024" ] || fail "fullscreen: the window is $full (was $before)"
shot fullscreen
close_game

# --- Run 2: everything still set; back to a window ---
step restart
start_game "$(shown 1)"
[ "$(window_size)" = "1280x1024" ] || fail "the restart did not come back fullscreen ($(window_size))"
then_screen 6 vclick $MAIN_OPTIONS
visit 2 menu
shot sounds-restart
same_shots sounds-off sounds-restart 400x160+120+75 5 || fail "the card sounds are not off after the restart"
visit 1 menu
shot display-restart
same_shots display-clock display-restart 480x300+80+75 5 || fail "the clock choice is not kept after the restart"
visit 0 menu
shot speed-restart
same_shots speed-normal speed-restart 540x40+50+88 5 || fail "the game speed is not kept after the restart"
step windowed
visit 8 menu
shot system-fullscreen
vclick 440 105
vclick 320 267
wait_for "Display change asked for: windowed"
sleep 3
back=$(window_size)
[ "$back" != "1280x1024" ] || fail "windowed: the window still covers the screen"
shot windowed
close_game

step restart windowed
start_game "$(shown 1)"
[ "$(window_size)" != "1280x1024" ] || fail "the restart did not come back in a window"
close_game
finish "options test"
