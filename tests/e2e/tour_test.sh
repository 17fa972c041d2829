#!/usr/bin/env bash
# tour_test.sh <game program> <settings writer> <close helper> <output folder> <width> <height>
#              <layout checker> <allowed layers file>
# Every screen a player reaches, in one start of the program in a window of the given size: the
# player screens, each tab of the main menu and its popups, the extras, every options page with
# the screens they open (boards, board editor, log viewer, the deck chooser, the deck designer and
# each of its element pages, the print and publish screens), a game with its tutorial offer,
# help, pause, the Escape question and the in-game column, and a won game with its celebration
# and game-over screen. One screenshot of each is kept in tour/ and all of them on one contact
# sheet (contact-sheet.png) with the screen's name under each picture, for a person to look over.
# The toolkit writes each layout it draws into layouts/ and the layout checker goes over them:
# controls that overlap, texts too wide or too high for their boxes, controls off the screen.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
source "$(dirname "$0")/options_lib.sh"
window_size="$5 $6"
checker=$7
allowed=$8
wait_tries=300
fresh_home
export CORVELLA_LAYOUT_DUMP=$out/layouts
mkdir -p "$out/tour"

# snap <name>: a screenshot of what is shown now (once something is drawn: a screen that has
# just started may still be black), kept for the contact sheet under that name.
snaps=()
snap() {
    local file
    file=$(printf '%02d-%s' "${#snaps[@]}" "${1// /-}")
    drawn_shot "tour/$file" 600x440+20+20 "$1" 12 10
    snaps+=("$1|$out/tour/$file.png")
}

# Virtual points of the screens toured.
MAIN_TIPS="214 460"; MAIN_OTHER="310 460"; MAIN_ABOUT="552 460"; MAIN_VIDEOS="110 460"
ABOUT_WHATS_NEW="170 457"
PANEL_GAME="266 80"; PANEL_RULES="368 80"; PANEL_STATS="471 80"; PANEL_SCORES="574 80"
DESIGNER_PAGE_Y=92
LOAD_BACK="580 447"
DESIGNER_PAGES=(Pips Shape Base Suits Ranks Aces Kings Queens Jacks)



step start
start_game "$(shown uUSR)"
sleep 1
snap "Start"
then_screen uNEW vclick $START_NEW
sleep 0.5
[ "$(count "Popup shown: \[Enter name")" -eq 0 ] && vclick $NEW_NAME
wait_for "Popup shown: \[Enter name"
snap "New player: name"
xdotool type --delay 40 Tourist
then_line "Popup answered: 1" keys Return
then_screen mCTY vclick $NEW_COUNTRY
snap "Country"
vclick $COUNTRY_ROW
keys n
then_screen uNEW vclick $COUNTRY_CONTINUE
snap "New player"
then_screen 1 vclick $NEW_CONTINUE
wait_for "Player \[Tourist\] created"
menu_settled
snap "Main menu: Game"

step main menu
then_line "Main menu panel 1 shown" vclick $PANEL_RULES
snap "Main menu: Rules"
then_line "Popup shown" vclick 250 402
snap "Glossary entry"
then_line "Popup answered" keys Return
then_line "Main menu panel 2 shown" vclick $PANEL_STATS
snap "Main menu: Statistics"
then_line "Main menu panel 3 shown" vclick $PANEL_SCORES
snap "Main menu: Scores"
then_line "Main menu panel 0 shown" vclick $PANEL_GAME
then_line "Popup shown" vclick $MAIN_TIPS
snap "Tips"
then_line "Popup answered" keys Escape
press_until_shown 30 $MAIN_OTHER
wait_for "Advert [0-9]+ shown"
sleep 1
snap "Other Games"
then_screen 1 keys Escape
press_until_shown 2 $MAIN_ABOUT
sleep 0.5
snap "About"
then_line "What's New shown" vclick $ABOUT_WHATS_NEW
snap "What's New"
then_line "Popup answered: 1" keys Return
then_screen mLOG vclick 470 457
snap "Log viewer"
then_screen 2 vclick $OPTIONS_BACK
then_screen 1 keys Escape
then_screen 19 vclick $MAIN_VIDEOS
sleep 0.5
snap "Videos"
then_screen 1 vclick 33 18
then_screen uUSR vclick $MAIN_PLAYER
snap "Start (returning player)"
then_screen uLOD vclick $START_LOAD
snap "Load player"
then_screen uUSR vclick $LOAD_BACK
then_screen 1 vclick $START_CONTINUE

step options
open_options
# page_snap <index>: the options page chosen and kept for the sheet.
page_snap() {
    visit "$1" menu "tour/options-$1"
    snaps+=("Options: ${PAGES[$1]}|$out/tour/options-$1.png")
}
for i in 0 1 2 3 4 5 6 7 8 9; do
    page_snap $i
done

step boards
# A new board: its name asked, the board editor, the file chooser of its table picture.
visit 4 menu
then_line "Popup shown: " vclick 100 350
snap "Boards: new board's name"
xdotool type --delay 40 "Tour"
then_line "Popup answered: 1" keys Return
wait_for "Board editor shown: \[Tour\]"
sleep 0.5
snap "Board editor"
then_line "Board editor: \[BoardType\] set to 2" vclick 267 150
then_line "File chooser shown: " vclick 272 190
snap "File chooser"
then_line "File chooser answered" keys Escape
then_line "Options page \[Boards\] shown" vclick 297 88

step decks
visit 3 menu
dy=73
then_line "Popup shown: \[Enter a name for the new deck" vclick 351 $((66 + dy))
snap "Decks: new deck's name"
xdotool type --delay 40 "Tour Deck"
then_screen cDGN keys Return
sleep 1
snap "Deck designer: ${DESIGNER_PAGES[0]}"
for i in 1 2 3 4 5 6 7 8; do
    vclick $((132 + (501 * (2 * i + 1)) / 18)) $DESIGNER_PAGE_Y
    sleep 0.8
    snap "Deck designer: ${DESIGNER_PAGES[$i]}"
done
then_line "Deck chooser: deck " vclick 30 15
then_screen cPRT vclick 324 $((171 + dy))
snap "Print"
then_line "Deck chooser: deck " vclick 30 15
then_screen cPUB vclick 324 $((196 + dy))
snap "Publish"
then_line "Deck chooser: deck " vclick 30 15
snap "Decks: the new deck"
then_screen 1 vclick $OPTIONS_BACK

step a game
choose_game Klondike || finish "tour"
then_line "Game \[Klondike\] dealt" vclick $MAIN_NEW
wait_for "Tutorial message shown: "
sleep 1
snap "Tutorial offer"
then_line "Tutorial button 1 pressed" vclick 385 274
settled_table table
snaps+=("Klondike|$out/table.png")
then_screen 8 keys F1
sleep 0.5
snap "Rules (F1)"
then_line "Screens off" keys F1
then_screen 7 keys p
snap "Pause"
then_line "Screens off" keys p
then_screen 17 vclick 590 10
vmove 607 100
sleep 0.5
snap "In-game column"
then_screen 1 vclick 607 244
then_line "Popup shown" keys Escape
snap "Exit question"
then_line "Popup answered" keys Escape

step a won game
choose_game "Poker Square" || finish "tour"
then_line "Game \[Poker Square\] dealt" vclick $MAIN_NEW
sleep 2
for y in 44 112 183 256 335; do
    for x in 246 293 341 389 437; do
        vdrag 172 38 $x $y
    done
done
wait_for "Celebration showing"
sleep 1
snap "Celebration"
wait_for "$(shown 16)"
vmove 320 300
sleep 1
snap "Game over"
close_game

# The contact sheet: every screenshot under its screen's name.
args=()
for s in "${snaps[@]}"; do
    args+=(-label "${s%%|*}" "${s#*|}")
done
montage -font DejaVu-Sans -pointsize 13 -background '#202020' -fill white -tile 6x \
    -geometry 320x240+6+6 "${args[@]}" "$out/contact-sheet.png" || fail "no contact sheet"
[ -f "$out/contact-sheet.png" ] && echo "contact sheet: $out/contact-sheet.png"

step layout check
"$checker" "$out/layouts" "$allowed" >"$out/layout-check.txt"
code=$?
cat "$out/layout-check.txt"
[ $code -eq 0 ] || fail "the layout check found faults (layout-check.txt)"
finish "tour at $5 x $6"
