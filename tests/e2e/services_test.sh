#!/usr/bin/env bash
# services_test.sh <game program> <settings writer> <close helper> <output folder> <score stub>
#                  <deck stub> <online stub>
# The online services as a player meets them, with and without their addresses.
#  1. A copy without any service address (the shipped default), the main road of a session: a
#     new player; the start makes no new-version check; another card back and a new deck are
#     chosen on the options' decks page, where publishing tells the player in a popup that online
#     services are not set up; a Klondike deal is played with a drag, a quick move, a click that
#     finds no place (its penalty of two points is in the score) and a drag the rules refuse; the
#     world list's Update shows the same popup; the deal is continued and the window's close
#     button ends the program with it on the table. The log of the whole session holds no error
#     line.
#  2. The start-up settings dialog ("CONFIGURATION"): its new-version check says, in a desktop
#     message box of the desktop's own toolkit, that online services are not set up.
#  3. With the loopback stand-ins of the score and deck services: the internet test not yet
#     passed, the world list's Update shows the settings' internet-access popup; its Ignore,
#     confirmed, lets the list be read, and the service's message shows on the scores screen's
#     info line.
#  4. With the new-version service as well: the start-up dialog comes back (the internet-access
#     popup asked for it), and after Play the first-run internet test reaches all three
#     stand-ins and passes, its notes shown in desktop message boxes; the program, closed on the
#     player screen, logs no error line.
# Checks: the log, the requests the stand-ins answered, Resolution.dat, screenshots.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
score_stub=$5
deck_stub=$6
online_stub=$7
fresh_home
wait_tries=300

# The scores screen's info line.
SCORES_INFO=390x16+225+370
# The Klondike deal of the play test: after the deal the columns' top cards are 9H 4H 10S 8H 3D JC
# 2C; column c holding n cards has its top card at x 177 + 48 c, y 122 + 5 n.
DEAL=122
column_top() { echo "$((177 + 48 * $1)) $((122 + 5 * $2))"; }
NOT_SET_UP="Popup shown: \[Online services are not set up"

# The program's own folder: the binaries folder's files and, later, the service addresses.
bin=$out/bin
mkdir -p "$bin"
for f in "$PWD"/*; do
    [ "$(basename "$f")" = Security.ini ] || ln -s "$f" "$bin/"
done
cd "$bin" || exit 1

# byte <offset>: a byte of Resolution.dat; set_byte <offset> <value> writes one.
byte() { od -An -tu1 -j"$1" -N1 "$settings" | tr -d ' '; }
set_byte() { printf "$(printf '\\%03o' "$2")" | dd of="$settings" bs=1 seek="$1" conv=notrunc 2>/dev/null; }

# not_set_up_popup <what> <shot> <action...>: the action shows the "not set up" popup, which is
# drawn and closed by Return; the log names the action that was not tried.
not_set_up_popup() {
    local what=$1 name=$2
    shift 2
    then_line "$NOT_SET_UP" "$@" || { fail "$what: no popup saying online services are not set up"; return; }
    expect "$what: online services are not set up" "$what: the log does not say what was not tried"
    sleep 0.5
    drawn_shot "$name" 300x80+170+190 "the popup of $what"
    then_line "Popup answered: 1" keys Return
}

# box_window <title pattern>: waits for a desktop message box of the program with that title.
box_window() {
    local id
    for _ in $(seq 300); do
        id=$(xwininfo -root -children 2>/dev/null | awk -v t="$1" 'index($0, "\"" t "\"") {print $1; exit}')
        [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# gtk_box <window>: the box is a GTK dialog (its window class) with a button row and an icon: its
# picture holds more than two colours and its size is a dialog's.
gtk_box() {
    xprop -id "$1" WM_CLASS 2>/dev/null | grep -q '"Corvella_DX9"\|"corvella_dx9"' || {
        fail "the box $1 is not the program's own GTK window ($(xprop -id "$1" WM_CLASS 2>/dev/null))"
        return 1
    }
    xprop -id "$1" _GTK_THEME_VARIANT _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_DIALOG" ||
        fail "the box $1 is not a dialog window"
}

# A player's desktop names its region: the new player's country is looked up from it.
export LANG=en_GB.UTF-8

step "1: no service address: a new player"
first_player Roadie
expect "New-version check: not run, online services are not set up" "the start does not say why no version check ran"
grep -q "Checking for updates" "$log" && fail "the start checked for a new version without its address"
shot main-menu
# The window shows the program's own icon (64 x 64, written with the data).
icon=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | head -c 200)
[[ "$icon" == *"Icon (64 x 64)"* || "$icon" == *"_NET_WM_ICON(CARDINAL) = 64, 64,"* ]] || fail "the window has no icon of its own (${icon:0:60})"

step "1: another card back, a new deck, publishing"
then_screen 6 click MAIN_OPTIONS
then_line "Deck chooser: deck 1, back 0" click OPTIONS_DECKS
click SET_BACKS
then_line "Deck chooser: deck 1, back 5" click BACK_SIX
click SET_DECKS
then_line "Popup shown: \[Enter a name for the new deck" click DECK_NEW
sleep 0.3
xdotool type --delay 60 "Road Deck"
then_screen cDGN keys Return
then_line "Deck chooser: deck [0-9]" click_on DeckGen STD_HIDE
then_screen cPUB click DECK_UPLOAD
click PUB_COPY_YES
click PUB_ALLOW_YES
not_set_up_popup "Publish" publish-not-set-up click PUB_SEND
then_line "Deck chooser: deck [0-9]" click_on Publish STD_HIDE
then_screen 1 click_on Options STD_HIDE

# deal_122: the play test's Klondike deal, dealt from the game panel, its cards landed.
deal_122() {
    click PANEL_GAME
    sleep 1
    choose_game Klondike
    deal_number Klondike $DEAL
    for _ in $(seq 600); do
        awk "/dealt: deal $DEAL\./ {n = 0} /Undo point 0 of 1 taken/ {n++} END {exit !n}" "$log" && break
        sleep 0.1
    done
    sleep 1
}
# drag_two_of_clubs: the two of clubs dragged onto the three of diamonds.
drag_two_of_clubs() { then_line "Undo point [0-9]+ of [0-9]+ taken" vdrag $(column_top 6 7) $(column_top 4 5); }

step "1: a Klondike deal with moves"
deal_122
# The first Klondike game offers the tutorial: Cancel.
n=$(count "Tutorial button 1 pressed")
for _ in $(seq 10); do
    tutorial_click 1
    sleep 1
    [ "$(count "Tutorial button 1 pressed")" -gt "$n" ] && break
done
sleep 1
drag_two_of_clubs
sleep 1
# The eight of spades turned up quick-moves onto the nine of hearts.
vmove $(column_top 6 6)
then_line "Undo point [0-9]+ of [0-9]+ taken" xdotool click 1
sleep 1
# The four of hearts has no place to go: the quick move moves nothing and costs two points.
vmove $(column_top 1 2)
then_line "Quick move: no place for the cards \(1 this deal\)" xdotool click 1 ||
    fail "a click that found no place was not counted"
line=$(last_line "Quick move: no place for the cards")
if [[ "$line" =~ score\ ([0-9]+)\ -\>\ ([0-9]+)$ ]]; then
    drop=$((BASH_REMATCH[1] - BASH_REMATCH[2]))
    # Two points, and one more when a second of play has passed since the score was last made.
    [ "$drop" -eq 2 ] || [ "$drop" -eq 3 ] || fail "the score fell by $drop at a no-move, not by 2 ($line)"
else
    fail "the no-move's score is not in the log ($line)"
fi
shot no-move
# The four of hearts dragged onto the ten of spades: the rules refuse, the card goes back.
undo_points=$(count "Undo point [0-9]+ of [0-9]+ taken")
vdrag $(column_top 1 2) $(column_top 2 3)
sleep 2
[ "$(count "Undo point [0-9]+ of [0-9]+ taken")" -eq "$undo_points" ] || fail "a refused drag took an undo point"
# Back to the menu: the game is saved and waits to be continued.
then_screen 17 vclick $COLUMN_CORNER
then_screen 1 then_line "Game \[Klondike\] saved" click COLUMN_MAIN

step "1: the world list"
then_line "Main menu panel 3 shown" click PANEL_SCORES
click SCORES_WORLD
sleep 1
not_set_up_popup "World scores update" update-not-set-up click SCORES_UPDATE

step "1: the deal continued and left on the table at the close"
then_line "Game \[Klondike\] resumed" click MAIN_CONTINUE
sleep 2
close_game
expect "Game \[Klondike\] saved: " "closing saved the game"
errors=$(grep -c "<ERROR>" "$out/run$run.log")
[ "$errors" -eq 0 ] && ! grep -q "Unexpected group" "$out/run$run.log" ||
    fail "the session's log has $errors error lines: $(grep -E "<ERROR>|Unexpected group" "$out/run$run.log" | head -8)"

step "2: the start-up dialog's new-version check"
run=$((run + 1))
mv "$log" "$out/run$((run - 1)).log"
"$program" CONFIGURATION >"$out/run$run.out" 2>&1 &
pid=$!
wait_for "Start-up settings dialog shown" || { cat "$out/run$run.out"; exit 1; }
dlg=
for _ in $(seq 100); do
    dlg=$(xdotool search --onlyvisible --name "^Free Corvella$" 2>/dev/null | tail -1)
    [ -n "$dlg" ] && break
    sleep 0.1
done
[ -n "$dlg" ] || fail "no start-up dialog"
sleep 0.5
# "Check New Version" beside the version line.
xdotool mousemove --window "$dlg" 288 150 click 1
box=$(box_window "Online Services") || fail "the new-version check showed no box"
if [ -n "$box" ]; then
    gtk_box "$box"
    sleep 0.5
    import -window root "$out/gtk-box.png" 2>/dev/null
    import -window "$box" "$out/gtk-box-alone.png" 2>/dev/null
    # Text, an icon and a button: far more than a flat box.
    colours=$(convert "$out/gtk-box-alone.png" -format "%k" info: 2>/dev/null)
    [ "${colours:-0}" -ge 16 ] || fail "the GTK box shows only ${colours:-0} colours"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
fi
expect "New-version check: online services are not set up" "the dialog's check does not say why it did not run"
grep -q "Checking for updates" "$log" && fail "the dialog checked for a new version without its address"
xdotool windowfocus --sync "$dlg" 2>/dev/null
xdotool key Escape
program_ended "$pid" 150 || fail "the dialog did not end the program"
pid=

step "3: the stand-ins: the internet-access popup and its Ignore"
# Each stand-in in its own output, its address in <name>_address; the script's exit ends them.
start_named_stub() {
    local name=$1 fd a=
    shift
    mkfifo "$out/$name.in"
    "$@" <"$out/$name.in" >"$out/$name.out" 2>&1 &
    exec {fd}>"$out/$name.in"
    for _ in $(seq 150); do
        a=$(head -1 "$out/$name.out" 2>/dev/null)
        [[ "$a" =~ ^http://127\.0\.0\.1:[0-9]+$ ]] && break
        sleep 0.1
    done
    [[ "$a" =~ ^http:// ]] || { fail "the $name stand-in did not start ($a)"; finish "services test"; }
    printf -v "${name}_address" '%s' "$a"
}
start_named_stub scores "$score_stub" message "Welcome to the world lists - a message of the service"
start_named_stub decks "$deck_stub"
start_named_stub online "$online_stub"
printf 'ScoresAddress=%s\nScoresKey=score-key!\nDeckServiceAddress=%s\n' "$scores_address" "$decks_address" >Security.ini
# The internet test has not passed yet.
set_byte 284 255
start_game "$(shown uUSR)"
then_screen 1 click START_CONTINUE
# The menu comes back on the scores panel the player left it on.
click PANEL_SCORES
sleep 1
click SCORES_WORLD
then_line "Popup shown: \[Before you can access the internet" click SCORES_UPDATE ||
    fail "Update showed no internet-access popup"
sleep 0.5
drawn_shot internet-access 300x120+170+170 "the internet-access popup"
grep -q "^request GET /cgi-bin/common/scores" "$out/scores.out" && fail "the list was read before the gate opened"
# Its second button, Ignore (the cancel slot), then Yes to the confirmation.
then_line "Popup shown: \[Are you sure you wish to ignore this warning" click POPUP_CANCEL ||
    fail "Ignore asked for no confirmation"
expect "Popup answered: 0" "Ignore did not answer the popup with its second button"
sleep 0.5
drawn_shot confirm-ignore 300x100+170+180 "the confirmation popup"
then_line "Popup answered: 1" click POPUP_OK || fail "Yes did not answer the confirmation"
sleep 1
then_line "Scores: Welcome to the world lists" click SCORES_UPDATE ||
    fail "the service's message did not reach the scores screen"
grep -q "^request GET /cgi-bin/common/scores/Scores.fcgi" "$out/scores.out" || fail "the world list was not asked of the service"
sleep 1
drawn_shot info-line $SCORES_INFO "the service's message on the info line"
close_game
[ "$(byte 284)" = 255 ] || fail "the internet-test state is $(byte 284) after the gate, not 255"

step "4: the first-run internet test against the stand-ins"
printf 'UpdaterAddress=%s\n' "$online_address" >>Security.ini
run=$((run + 1))
mv "$log" "$out/run$((run - 1)).log"
"$program" >"$out/run$run.out" 2>&1 &
pid=$!
# The weekly new-version check runs first: the stand-in offers a newer version; Close.
wait_for "New-version check: the answer is shown" || fail "the weekly check did not run with its address"
answer=
for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
        [ "$WIDTH" -ge 600 ] && [ "$WIDTH" -lt 700 ] && answer=$w
    done
    [ -n "$answer" ] && break
    sleep 0.1
done
if [ -n "$answer" ]; then
    eval "$(xdotool getwindowgeometry --shell "$answer" | grep -E '^(WIDTH|HEIGHT)=')"
    xdotool mousemove --window "$answer" $((WIDTH * 550 / 640)) $((HEIGHT * 370 / 420)) click 1
fi
wait_for "Start-up settings dialog shown" || { cat "$out/run$run.out"; exit 1; }
dlg=$(xdotool search --onlyvisible --name "^Free Corvella$" 2>/dev/null | tail -1)
sleep 0.5
xdotool mousemove --window "$dlg" 289 510 click 1
boxes=0
for _ in $(seq 3); do
    box=$(box_window "Internet Test") || break
    boxes=$((boxes + 1))
    sleep 0.5
    import -window "$box" "$out/internet-test-$boxes.png" 2>/dev/null
    [ "$boxes" -eq 1 ] && gtk_box "$box"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    for _ in $(seq 50); do
        xwininfo -id "$box" >/dev/null 2>&1 || break
        sleep 0.1
    done
done
[ "$boxes" -eq 3 ] || fail "the internet test showed $boxes boxes, not its two notes and its result"
expect "Internet test passed" "the internet test did not pass against the stand-ins"
grep -q "^request GET /cgi-bin/common/updater/CheckVersionV2.cgi" "$out/online.out" || fail "the test did not reach the new-version service"
grep -q "^request GET /cgi-bin/common/scores/Scores.fcgi" "$out/scores.out" || fail "the test did not read a list"
grep -q "^request POST /cgi-bin/common/decks/" "$out/decks.out" || fail "the test sent nothing to the deck service"
wait_for "Game frame drawn" || { cat "$out/run$run.out"; exit 1; }
wid=$(game_window)
close_game
[ "$(byte 284)" = 1 ] || fail "the internet-test state is $(byte 284) after the test passed, not 1"
# Closed from the player screen while its splash picture shows: the close releases every
# graphics object, and the session logs no error line.
errors=$(grep -c "<ERROR>" "$out/run$run.log")
[ "$errors" -eq 0 ] || fail "the internet test's session logged $errors error lines: $(grep "<ERROR>" "$out/run$run.log" | head -4)"

finish "services test"
