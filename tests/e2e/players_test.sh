#!/usr/bin/env bash
# players_test.sh <game program> <settings writer> <close helper> <output folder>
# The player screens driven as a player would, in three runs of the game on a fresh home:
#  1. the start screen of a fresh home; a new player with a typed name and a country chosen from
#     the flags; the main menu;
#  2. the start screen offers to continue that player; with always-load ticked it goes on;
#  3. the game goes straight on to the main menu; the player is changed, a second player is made,
#     the load screen deletes one of the two after its question, and a player whose file is
#     damaged is reset from the load screen's popup and played on.
# Checks: the log's screen, popup and player lines, the player files, screenshots.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
users=$prefs/Users

# Virtual points of the load screen and the main menu (the other screens' are in player_lib.sh).
CONTROL[LOAD_ROW0]="UserLoad Panel 120 16" # the first row of the players' list
CONTROL[LOAD_LOAD]="UserLoad Load"
CONTROL[LOAD_DELETE]="UserLoad Delete"
# The delete question's Yes and the damaged player's Reset.
CONTROL[DELETE_YES]="MWIN_POPUP OK"
CONTROL[RESET_RESET]="MWIN_POPUP OK"

# --- Run 1: a fresh home ---
step run 1
start_game "$(shown uUSR)"
# The start screen fades in: screenshots until the title picture shows.
drawn_shot start-fresh 300x90+170+10 "the title picture" 12 20 0.5
[ "$(count "$(shown 1)")" -eq 0 ] || fail "a fresh home went past the start screen"
then_screen uNEW click START_NEW
new_player Alice N
created=$(last_line "Player \[Alice\] created")
[[ "$created" =~ country\ \[N ]] || fail "the country chosen by its letter is not the player's: $created"
country=$(sed -E 's/.*country \[([^]]*)\].*/\1/' <<<"$created")
shot main-menu
drawn_region main-menu 190x325+10+100 "the games list"
[ -s "$users/Alice.usr" ] || fail "no player file Alice.usr"
close_game

# --- Run 2: the start screen continues the player; always-load is ticked ---
step run 2
start_game "$(shown uUSR)"
sleep 0.5
[ "$(count "$(shown 1)")" -eq 0 ] || fail "without always-load the game went past the start screen"
shot start-continue
click START_ALWAYS
then_screen 1 click START_CONTINUE
expect "Player \[Alice\] loaded, country \[$country\]" "the continued player has the chosen country"
close_game

# --- Run 3: straight on; a second player; delete and reset from the load screen ---
step run 3
start_game "$(shown 1)"
expect "Player \[Alice\] loaded" "always-load continued the player"
# Each screen of the way starts as often as it must: the start screen as the screens start and
# after the device's reset, the main menu as the player goes on to it and as the player's end
# state (the menu, as it was left) is shown again; the player's graphics restart neither.
wait_for "Screen 1, game state 2"
[ "$(count "$(shown uUSR)")" -eq 2 ] || fail "the start screen started $(count "$(shown uUSR)") times"
[ "$(count "$(shown 1)")" -eq 2 ] || fail "the main menu started $(count "$(shown 1)") times"
drawn_shot main-menu-returning 190x325+10+100 "the games list"
then_screen uUSR click MAIN_PLAYER
then_screen uNEW click START_NEW
new_player Bruno B
[ -s "$users/Bruno.usr" ] || fail "no player file Bruno.usr"
then_screen uUSR click MAIN_PLAYER
then_screen uLOD click START_LOAD
shot load-two
click LOAD_ROW0
then_line "Popup shown: \[Are you sure you want to delete" click LOAD_DELETE
shot load-delete-popup
then_line "Popup answered: 1" click DELETE_YES
left=$(cd "$users" && ls -1 ./*.usr 2>/dev/null | sed 's|^\./||; s|\.usr$||')
[ "$(wc -w <<<"$left")" -eq 1 ] || fail "deleting one of two players left: [$left]"
# The remaining player's file is damaged; loading it offers to reset it.
printf 'not a player file' >"$users/$left.usr"
click LOAD_ROW0
then_line "Popup shown: \[It is possible that this player file" click LOAD_LOAD
shot load-reset-popup
# The reset makes the player again and leaves the new-player screen with its name; Continue goes
# on to the main menu.
then_screen uNEW then_line "Player \[$left\] created" click RESET_RESET
then_screen 1 click NEW_CONTINUE
[ "$(stat -c %s "$users/$left.usr")" -gt 17 ] || fail "the reset player has no new record"
close_game
# The reset player is continued by the next start.
step run 4
start_game "$(shown uUSR)"
sleep 0.5
then_screen 1 click START_CONTINUE
expect "Player \[$left\] loaded" "the reset player is continued"
close_game

finish "players test"
