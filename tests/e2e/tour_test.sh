#!/usr/bin/env bash
# tour_test.sh <game program> <settings writer> <close helper> <output folder> <width> <height>
#              <layout checker> <allowed layers file>
# Every screen a player reaches, in one start of the program in a window of the given size: the
# player screens, each tab of the main menu and its popups, the extras, every options page with
# the screens they open (boards, board editor, log viewer, the deck chooser with its card backs,
# the deck designer and each of its element pages, the print and publish screens), the info
# popup of a "?" button on each screen that has them, a game with its tutorial offer, the stock's
# counter on the hedgehog back (enlarged), help, pause, the Escape question, the in-game column
# and the scores it opens, and a won game with its celebration and game-over screen. One screenshot of each is kept in tour/ and all of them on one contact
# sheet (contact-sheet.png) with the screen's name under each picture, for a person to look over.
# The toolkit writes each layout it draws into layouts/ and the layout checker goes over them:
# controls that overlap a text or cross the frame of their panel, texts too wide or too high for
# their boxes, controls off the screen or their window. On the screenshots: the main menu's
# tabs show only baize between the right-hand panel and the line under it, and the game and
# deck previews still show beside a popup over them.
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

# last_shot: the screenshot the last snap kept (its name under the output folder, as shot names it).
last_shot() {
    local f=${snaps[-1]#*|}
    f=${f#"$out/"}
    echo "${f%.png}"
}

# info_snap <collection> <control> <name> [<preview frame>]: the info popup of a "?" button shown,
# kept for the sheet (with the preview of that frame control checked beside it), and closed (with
# the popups that follow it: the autoplay info tells one per setting).
info_snap() {
    local n _
    then_line "Popup shown: " click_on "$1" "$2"
    sleep 0.3
    snap "$3"
    [ -n "${4:-}" ] && preview_under_popup "$(last_shot)" "$1" "$4"
    for _ in $(seq 8); do
        n=$(count "Popup shown: ")
        then_line "Popup answered" keys Return
        sleep 0.3
        [ "$(count "Popup shown: ")" -gt "$n" ] || break
    done
    popup_gone
}

# zoom_snap <shot> <region> <name>: a part of a screenshot (virtual units) enlarged for the sheet,
# where a small drawing (the stock's counter) can be read.
zoom_snap() {
    local file
    file=$(printf '%02d-%s' "${#snaps[@]}" "${3// /-}")
    convert "$out/$1.png" -crop "$(region "$2")" +repage -resize 320x240 "$out/tour/$file.png" ||
        fail "$3: no enlarged picture"
    snaps+=("$3|$out/tour/$file.png")
}

# below_panel_clear <shot>: on the main menu, the strip of table between the right-hand panel
# and the line under it shows nothing of the menu's backdrop picture but its dark baize (a card
# of the picture reaching out below the panel would show as a white sliver there).
below_panel_clear() {
    local px py pw ph lx ly lw lh top bottom brightest
    read -r px py pw ph <<<"$(control_area Main TypeBg)" || return 1
    read -r lx ly lw lh <<<"$(control_area Main BottomDiv)" || return 1
    top=$(awk -v y="$py" -v h="$ph" 'BEGIN { printf "%d", y + h + 1 }')
    bottom=$(awk -v y="$ly" 'BEGIN { printf "%d", y }')
    brightest=$(convert "$out/$1.png" -crop "$(region "$(awk -v x="$px" -v w="$pw" -v t="$top" -v b="$bottom" \
        'BEGIN { printf "%dx%d+%d+%d", w, b - t, x, t }')")" +repage -colorspace gray -format "%[fx:int(255*maxima)]" info:)
    [ "${brightest:-255}" -lt 128 ] || fail "$1: something bright (${brightest:-none}) shows between the panel and the line under it"
}

# preview_under_popup <shot> <collection> <frame>: the preview drawn into the frame control still
# shows beside the popup over it (dimmed with the screen), in the widest strip of the frame that
# the popup's window leaves free, four units clear of it.
preview_under_popup() {
    local frame popup strip
    frame=$(control_area "$2" "$3") || return 1
    popup=$(awk -F'\t' '$1 == "window" && $2 == "MWIN_POPUP" { print $5; exit }' "$(shown_layout)")
    [ -n "$popup" ] || { fail "$1: no popup over the $3 preview"; return 1; }
    strip=$(awk -v f="$frame" -v p="$popup" 'BEGIN {
        split(f, a, " "); split(p, b, " ")
        fx = a[1]; fy = a[2]; fr = a[1] + a[3]; fb = a[2] + a[4]
        px = b[1] - 4; py = b[2] - 30; pr = b[1] + b[3] + 4; pb = b[2] + b[4] + 4
        best = 0
        # left, right, above and below the popup, within the frame (above: the title bar too)
        w = px - fx; if (w * (fb - fy) > best) { best = w * (fb - fy); s = sprintf("%dx%d+%d+%d", w, fb - fy, fx, fy) }
        w = fr - pr; if (w * (fb - fy) > best) { best = w * (fb - fy); s = sprintf("%dx%d+%d+%d", w, fb - fy, pr, fy) }
        h = py - fy; if (h * (fr - fx) > best) { best = h * (fr - fx); s = sprintf("%dx%d+%d+%d", fr - fx, h, fx, fy) }
        h = fb - pb; if (h * (fr - fx) > best) { best = h * (fr - fx); s = sprintf("%dx%d+%d+%d", fr - fx, h, fx, pb) }
        print (best > 0 ? s : "") }')
    [ -n "$strip" ] || { fail "$1: the popup covers the whole $3 preview"; return 1; }
    # The preview is dimmed with the screen under the popup: a little spread shows it drawn, a
    # frame left blank has none.
    drawn_region "$1" "$strip" "the $3 preview beside the popup" 3
}

DESIGNER_PAGES=(Pips Shape Base Suits Ranks Aces Kings Queens Jacks)

step start
start_game "$(shown uUSR)"
sleep 1
snap "Start"
then_screen uNEW click START_NEW
sleep 0.5
[ "$(count "Popup shown: \[Enter name")" -eq 0 ] && click NEW_NAME
wait_for "Popup shown: \[Enter name"
snap "New player: name"
xdotool type --delay 40 Tourist
then_line "Popup answered: 1" keys Return
then_screen mCTY click NEW_COUNTRY
snap "Country"
click COUNTRY_ROW
keys n
then_screen uNEW click COUNTRY_CONTINUE
snap "New player"
then_screen 1 click NEW_CONTINUE
wait_for "Player \[Tourist\] created"
menu_settled
snap "Main menu: Game"
below_panel_clear "$(last_shot)"
info_snap Main AutoplayInfo "Main menu: Game, autoplay info" RenderBg

step main menu
then_line "Main menu panel 1 shown" click PANEL_RULES
snap "Main menu: Rules"
below_panel_clear "$(last_shot)"
then_line "Popup shown" click_on Main Glos1
snap "Glossary entry"
then_line "Popup answered" keys Return
then_line "Main menu panel 2 shown" click PANEL_STATS
snap "Main menu: Statistics"
below_panel_clear "$(last_shot)"
then_line "Main menu panel 3 shown" click PANEL_SCORES
snap "Main menu: Scores"
below_panel_clear "$(last_shot)"
then_line "Main menu panel 0 shown" click PANEL_GAME
then_line "Popup shown" click MAIN_TIPS
snap "Tips"
then_line "Popup answered" keys Escape
press_until_shown 30 $(at MAIN_OTHER_GAMES)
wait_for "Advert [0-9]+ shown"
sleep 1
snap "Other Games"
then_screen 1 keys Escape
press_until_shown 2 $(at MAIN_ABOUT)
sleep 0.5
snap "About"
then_line "What's New shown" click ABOUT_WHATS_NEW
snap "What's New"
then_line "Popup answered: 1" keys Return
then_screen mLOG click ABOUT_LOGS
snap "Log viewer"
info_snap Log Help "Log viewer: help"
then_screen 2 click_on Log STD_HIDE
then_screen 1 keys Escape
then_screen 19 click MAIN_VIDEOS
sleep 0.5
snap "Videos"
then_screen 1 click_on Videos STD_HIDE
then_screen uUSR click MAIN_PLAYER
snap "Start (returning player)"
then_screen uLOD click START_LOAD
snap "Load player"
then_screen uUSR click_on UserLoad Back
then_screen 1 click START_CONTINUE

step options
open_options
# page_snap <index>: the options page chosen and kept for the sheet, with the info popup of its
# first "?" button where it has one.
INFO_OF_PAGE=([0]=GameSpeedInfo [3]=TexQualInfo [4]=TexQualInfo [5]=AlwaysStartInfo [8]=AaInfo)
page_snap() {
    visit "$1" menu "tour/options-$1"
    snaps+=("Options: ${PAGES[$1]}|$out/tour/options-$1.png")
    [ -n "${INFO_OF_PAGE[$1]:-}" ] && info_snap Options "${INFO_OF_PAGE[$1]}" "Options: ${PAGES[$1]}, info"
}
for i in 0 1 2 3 4 5 6 7 8 9; do
    page_snap $i
done

step boards
# A new board: its name asked, the board editor, the file chooser of its table picture.
visit 4 menu
then_line "Popup shown: " click_on Options Create
snap "Boards: new board's name"
xdotool type --delay 40 "Tour"
then_line "Popup answered: 1" keys Return
wait_for "Board editor shown: \[Tour\]"
sleep 0.5
snap "Board editor"
info_snap Options ExtraWidthInfo "Board editor: info"
then_line "Board editor: \[BoardType\] set to 2" vclick $(segment_of Options BoardType 2 3)
then_line "File chooser shown: " click_on Options Browse
snap "File chooser"
then_line "File chooser answered" keys Escape
then_line "Options page \[Boards\] shown" click_on Options Close

step decks
visit 3 menu
then_line "Popup shown: \[Enter a name for the new deck" click_on Options New
snap "Decks: new deck's name"
preview_under_popup "$(last_shot)" Options CardsBg
xdotool type --delay 40 "Tour Deck"
then_screen cDGN keys Return
sleep 1
snap "Deck designer: ${DESIGNER_PAGES[0]}"
for i in 1 2 3 4 5 6 7 8; do
    vclick $(segment_of DeckGen EditSet $i ${#DESIGNER_PAGES[@]})
    sleep 0.8
    snap "Deck designer: ${DESIGNER_PAGES[$i]}"
done
then_line "Deck chooser: deck " click_on DeckGen STD_HIDE
then_screen cPRT click_on Options Print
snap "Print"
info_snap Print CardShapeInfo "Print: info"
then_line "Deck chooser: deck " click_on Print STD_HIDE
then_screen cPUB click_on Options Upload
snap "Publish"
then_line "Deck chooser: deck " click_on Publish STD_HIDE
snap "Decks: the new deck"
# The hedgehog back, which the table's stock then shows with its counter.
click SET_BACKS
then_line "Deck chooser: deck [0-9]+, back 8" click BACK_NINE
snap "Decks: the card backs"
click SET_DECKS
then_screen 1 click OPTIONS_BACK

step a game
choose_game Klondike || finish "tour"
# The rules of a game with a tutorial: its Tutorial button in the panel beside the glossary.
then_line "Main menu panel 1 shown" click PANEL_RULES
snap "Main menu: Rules with a tutorial"
then_line "Main menu panel 0 shown" click PANEL_GAME
menu_settled
then_line "Game \[Klondike\] dealt" click MAIN_NEW
wait_for "Tutorial message shown: "
sleep 1
snap "Tutorial offer"
then_line "Tutorial button 1 pressed" tutorial_click 1
settled_table table
snaps+=("Klondike|$out/table.png")
zoom_snap table 80x60+45+20 "Klondike: the stock's counter"
then_screen 8 keys F1
sleep 0.5
snap "Rules (F1)"
then_line "Screens off" keys F1
then_screen 7 keys p
snap "Pause"
then_line "Screens off" keys p
then_screen 17 vclick $COLUMN_CORNER
vmove $(point_of InGame Autoplay)
sleep 0.5
snap "In-game column"
then_screen 4 click COLUMN_SCORES
sleep 0.5
snap "In-game scores"
then_line "Screens off" click_on Scores Done
then_screen 17 vclick $COLUMN_CORNER
then_screen 1 click COLUMN_MAIN
then_line "Popup shown" keys Escape
snap "Exit question"
then_line "Popup answered" keys Escape

step a won game
choose_game "Poker Square" || finish "tour"
then_line "Game \[Poker Square\] dealt" click MAIN_NEW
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
