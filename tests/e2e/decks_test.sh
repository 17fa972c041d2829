#!/usr/bin/env bash
# decks_test.sh <game program> <settings writer> <close helper> <output folder> <deck stub>
# The deck screens as a player uses them: from the options menu's "Decks" page another deck and
# another card back are chosen (and a dealt table shows them), a new deck is made and its pips
# and ranks changed in the designer (its sample cards change), it is printed (seven JPEG sheets
# on the desktop that ImageMagick reads), given its own base picture and published to the
# loopback stand-in of the deck service. Screenshots of every step are kept.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
deck_stub=$5
fresh_home

# The stand-in service: its address is its first line; it ends when its input closes.
start_stub "$deck_stub" "deck stub"

bin=$out/bin
mkdir -p "$bin"
for f in "$PWD"/*; do
    [ "$(basename "$f")" = Security.ini ] || ln -s "$f" "$bin/"
done
printf 'DeckServiceAddress=%s\n' "$address" >"$bin/Security.ini"
cd "$bin" || exit 1

# The controls clicked besides player_lib's: the deck list's third row, the designer's page
# choice and the choices of two of its pages, the print screen's button.
CONTROL[DECK_THIRD]="Options Deck 90 67"
CONTROL[EDIT_SET_RANKS]="DeckGen EditSet 4/9"
CONTROL[MAIN_PIPS_OFF]="DeckGen MainPipsType 0/2"
CONTROL[RANKS_OFF]="DeckGen RanksOn 0/3"
CONTROL[PRINT_CREATE]="Print CreateFiles"
wait_tries=300

step start
first_player Decker
shot main-menu

step "the decks page of the options"
then_screen 6 click MAIN_OPTIONS
then_line "Deck chooser: deck 1, back 0" click OPTIONS_DECKS
shot decks-page

step "another deck"
then_line "Deck chooser: deck 2" click DECK_THIRD
shot decks-other-deck

step "another back"
click SET_BACKS
shot decks-backs
then_line "Deck chooser: deck 2, back 5" click BACK_SIX
shot decks-other-back
click SET_DECKS

step "the table shows the chosen deck and back"
then_screen 1 click_on Options STD_HIDE
then_line "Game \[.*\] dealt" click MAIN_NEW
# The table is drawn with the cards of the chosen deck and back once the deal has landed.
wait_for "Undo point 0 of 1 taken"
sleep 2
shot table-chosen-deck
drawn_region table-chosen-deck 420x220+130+90 "the dealt table" 2
expect "Deck chooser: deck 2, back 5" "the chooser's choice"
then_screen 17 vclick $COLUMN_CORNER
then_screen 1 click COLUMN_MAIN
then_screen 6 click MAIN_OPTIONS
wait_for "Deck chooser: deck 2, back 5" 2

step "a new deck"
then_line "Popup shown: \[Enter a name for the new deck" click DECK_NEW
sleep 0.3
xdotool type --delay 60 "My Deck"
then_screen cDGN keys Return
shot designer-pips
samples_pips="370x150+141+300"
then_line "Deck designer: samples of page 0 made" click MAIN_PIPS_OFF
shot designer-pips-changed
same_shots designer-pips designer-pips-changed "$samples_pips" 20 && fail "the pip samples did not change"

step "the ranks"
then_line "Deck designer: samples of page 4 made" click EDIT_SET_RANKS
shot designer-ranks
samples_ranks="370x180+141+295"
then_line "Deck designer: samples of page 4 made" click RANKS_OFF
shot designer-ranks-changed
same_shots designer-ranks designer-ranks-changed "$samples_ranks" 20 && fail "the rank samples did not change"
then_line "Deck chooser: deck 4" click_on DeckGen STD_HIDE
shot decks-new-deck

step print
then_screen cPRT click DECK_PRINT
shot print
wait_tries=4000
then_line "Print: 7 sheets written" click PRINT_CREATE
wait_tries=300
shot printed
sheets="$HOME/Desktop/Free Corvella Printing"
[ -d "$sheets" ] || sheets=$(find "$HOME" -type d -name "*Printing" | head -1)
n=0
for f in "Card Backs" "Card Fronts 1" "Card Fronts 2" "Card Fronts 3" "Card Fronts 4" "Card Fronts 5" "Card Fronts 6"; do
    info=$(identify -format "%m %w %h %x" "$sheets/$f.jpg" 2>/dev/null)
    case "$info" in
        "JPEG 2480 3508 300"*) n=$((n + 1)) ;;
        *) fail "sheet $f: '$info'" ;;
    esac
done
[ "$n" -eq 7 ] || fail "$n of 7 sheets readable"
[ -d "$XDG_DATA_HOME/Quillfen" ] && find "$XDG_DATA_HOME" -path "*PrintDeckGen/PrintDeck" | grep -q . && fail "the print scratch folder stayed"
keys Return
then_line "Deck chooser: deck 4" click_on Print STD_HIDE

step publish
then_screen cPUB click DECK_UPLOAD
click PUB_COPY_YES
click PUB_ALLOW_YES
shot publish
then_line "Publish: deck sent" click PUB_SEND
shot published
stub_saw "request GET /cgi-bin/common/decks/CheckOrSendEmail\.cgi\?game=FreeCorvella&v=430&p=W&un=.*&check=1" ||
    fail "no check request"
stub_saw "request POST /cgi-bin/common/decks/UploadDeck\.cgi [1-9]" || fail "no deck uploaded"
stub_saw "request GET /cgi-bin/common/decks/CheckOrSendEmail\.cgi" 2 || fail "no completion request"
[ "$(grep -c "request GET /cgi-bin/common/decks/CheckOrSendEmail.cgi" "$out/stub.out")" -eq 2 ] ||
    fail "more than one completion request"
then_line "Deck chooser: deck 4" keys Return

close_game
finish decks
