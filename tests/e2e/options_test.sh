#!/usr/bin/env bash
# options_test.sh <game program> <settings writer> <close helper> <output folder>
# The options menu driven as a player would, from the main menu and from a game: every page is
# visited and screenshotted each way; the card sounds are switched off and the clock on (the
# clock then shows on the table), and the game speed is changed during a game that counts (more
# than seven moves: clicks on a card that has nowhere to go), whose confirmation ends the game
# and goes to the main menu. The settings file is written when the options close,
# and each change is still set after a restart. The first run's sound goes through SDL's disk
# driver into a file: the volume's test sound is heard there. The System page (display modes) and
# the log viewer have a test of their own (options_system_test.sh).
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
source "$(dirname "$0")/options_lib.sh"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home
player=Options

# The pages' controls: the card sounds' choice and two points of their volume slider, the clock's
# choice, the game speed's choice.
CONTROL[SOUNDS_CARD_OFF]="Options CardSounds 0/2"
CONTROL[SOUNDS_VOLUME_LOW]="Options CardSoundsVol 20 10"
CONTROL[SOUNDS_VOLUME_HIGH]="Options CardSoundsVol 250 10"
CONTROL[DISPLAY_CLOCK_YES]="Options ShowClock 1/2"
CONTROL[GAME_SPEED_NORMAL]="Options GameSpeed 0/2"
# Klondike's deal 1: the seven of hearts at the foot of the first column has nowhere to go, so a
# quick move asked for it counts as a move each time (the point of that card on the table).
KLONDIKE_STUCK_CARD="178 140"

# silent: the first run's sound output so far holds only silence.
audio=$out/run1-sound.raw
silent() { [ "$(tr -d '\000' <"$audio" | head -c 1 | wc -c)" -eq 0 ]; }

# --- Run 1: every page from the main menu; sounds off, the clock on ---
step start
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio
first_player "$player"
open_options
visit_all menu
drawn_region menu-8-System 350x220+145+80 "the System page"
drawn_region menu-0-Main 540x300+50+80 "the Main page"

step sound off
visit 2 menu
# The volume's first change arms the test sound, a later one plays a deal sound.
click SOUNDS_VOLUME_LOW
sleep 0.3
click SOUNDS_VOLUME_HIGH
click SOUNDS_CARD_OFF
changed_shot menu-2-Sounds sounds-off 270x20+248+93 20 || fail "switching the card sounds off changed nothing on the page"
step clock on
visit 1 menu
click DISPLAY_CLOCK_YES
changed_shot menu-1-Display display-clock 480x300+80+75 3 || fail "the clock choice did not change"
# A page change writes the display settings file, and so does Back, which leaves for the main menu.
rm -f "$settings"
visit 2 menu sounds-again
[ -f "$settings" ] || fail "the page change did not write $(basename "$settings")"
rm -f "$settings"
then_screen 1 click OPTIONS_BACK
[ -f "$settings" ] || fail "Back did not write $(basename "$settings")"

# --- A game that counts: the options from the game, the game speed changed ---
step game
silent && fail "the volume's test sound was not heard"
choose_game Klondike || finish "options test"
deal_number Klondike 1
settled_table offer
drawn_region offer 60x18+0+0 "the clock on the table"
# The first game of Klondike offers its tutorial: Cancel, then the table is seen without it.
tutorial_click 1
for _ in $(seq 60); do
    shot dealt
    same_shots offer dealt 280x110+180+185 50 || break
    sleep 1
done
same_shots offer dealt 280x110+180+185 50 && fail "the tutorial offer did not close"
# More than seven moves make the game one that counts: each secondary click on the card asks for
# a quick move, which finds no place.
vmove $KLONDIKE_STUCK_CARD
for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool click 3
    sleep 0.5
done
shot game-played
then_screen 6 keys o
visit_all game
drawn_region game-0-Main 540x300+50+40 "the Main page over the game"
visit 0 game
then_line "Popup shown: " click GAME_SPEED_NORMAL
shot speed-confirm
[[ "$(last_line "Popup shown: ")" == *"[The game in progress will be ended. Continue?]"* ]] ||
    fail "the game speed did not ask before ending the game ($(last_line "Popup shown: "))"
# OK ends the game in progress and goes to the main menu; the note on the new speed follows.
then_screen 1 keys Return
# The note on the new speed (shown once a run) is closed.
wait_for "Popup shown: \[The new game speed sets how fast the cards move"
then_line "Popup answered" keys Return
open_options
visit 0 menu speed-normal
same_shots menu-0-Main speed-normal 240x24+285+88 20 && fail "the game speed did not change"
close_game
rm -f "$audio"
export SDL_AUDIODRIVER=dummy

# --- Run 2: everything still set ---
step restart
restart
open_options
visit 2 menu sounds-restart
same_shots sounds-off sounds-restart 270x20+248+93 5 || fail "the card sounds are not off after the restart"
visit 1 menu display-restart
same_shots display-clock display-restart 480x300+80+75 5 || fail "the clock choice is not kept after the restart"
visit 0 menu speed-restart
same_shots speed-normal speed-restart 240x24+285+88 5 || fail "the game speed is not kept after the restart"
close_game
finish "options test"
