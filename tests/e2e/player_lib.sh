# player_lib.sh: helpers of the whole-program tests that drive the game as a player would. Sourced
# by a driver after it sets program, write_settings, close_window and out. It gives a fresh home
# with a returning player's settings file, starts and ends the program, and moves, clicks, drags
# and types at points of the 640 x 480 virtual screen, turned into pixels of the window.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

step() { echo "$(date +%T) $*"; }

# fresh_home: empty home and XDG folders under $out and the settings file written into the
# preference folder; sets settings, prefs (the preference folder) and log (its LogFile.txt).
fresh_home() {
    rm -rf "$out"
    mkdir -p "$out/home" "$out/data" "$out/config" "$out/cache"
    out=$(cd "$out" && pwd)
    export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache
    export USER=tester LOGNAME=tester
    settings=$("$write_settings" ${window_size:-640 480} | tail -1) || { echo "FAIL: could not write the settings file"; exit 1; }
    settings=${settings//\\//}
    [ -f "$settings" ] || { echo "FAIL: no settings file at $settings"; exit 1; }
    prefs=$(dirname "$settings")
    log=$prefs/LogFile.txt
    # The toolkit writes each layout it draws there; the points clicked are read from them.
    export CORVELLA_LAYOUT_DUMP=$out/layouts
}

pid=
wid=
win_w=640
win_h=480
run=0
# A program still running when the script ends (a failed wait, a time-out) is ended with it.
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT

# game_window: the id of the game's shown window, found by its title: xdotool's search first, then
# the screen's windows (xdotool's search by name misses a title stored as UTF-8 text only).
game_window() {
    local id
    id=$(xdotool search --onlyvisible --name "^Free Corvella" 2>/dev/null | tail -1)
    [ -n "$id" ] && { echo "$id"; return; }
    id=$(xwininfo -root -children 2>/dev/null | awk '/^ +0x[0-9a-f]+ "Free Corvella/ {print $1}' | tail -1)
    [ -n "$id" ] && printf '%d\n' "$id"
}

# start_game <first screen pattern>: starts the program (its output in $out/run<N>.out), waits for
# its window and for the log line of the first screen shown, focuses the window and reads its size.
start_game() {
    run=$((run + 1))
    [ -f "$log" ] && mv "$log" "$out/run$((run - 1)).log"
    [ -d "${CORVELLA_LAYOUT_DUMP:-}" ] && mv "$CORVELLA_LAYOUT_DUMP" "$out/layouts.run$((run - 1))"
    "$program" >"$out/run$run.out" 2>&1 &
    pid=$!
    wait_for "Game frame drawn" || { cat "$out/run$run.out"; exit 1; }
    for _ in $(seq 100); do
        wid=$(game_window)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { fail "the window did not appear"; exit 1; }
    xdotool windowfocus "$wid" 2>/dev/null
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
    if [ -n "${1:-}" ]; then
        wait_for "$1" || { cat "$log"; exit 1; }
    fi
}

# px <vx> / py <vy>: the window pixel of a virtual coordinate.
px() { echo $(( ($1 * win_w + 320) / 640 )); }
py() { echo $(( ($1 * win_h + 240) / 480 )); }

# --- Points of the controls, read from the layouts the toolkit writes ---
# The program writes each layout it draws (its windows' and controls' areas in virtual units)
# into $CORVELLA_LAYOUT_DUMP and the number of the one on the screen into its file "current"; a
# control is named by its collection (its screen or popup: Main, Options, MWIN_POPUP, ...) and its
# id there. The buttons of a window's title row (STD_HIDE, the Back button) have no control line
# but the text drawn in them.

# shown_layout: the file of the layout on the screen now.
shown_layout() {
    printf '%s/layout-%04d.txt\n' "$CORVELLA_LAYOUT_DUMP" "$(cat "$CORVELLA_LAYOUT_DUMP/current" 2>/dev/null || echo 0)"
}

# control_area <collection> <control>: "x y w h" of the control in the layout on the screen now,
# waited for (wait_tries tenths of a second) until that layout shows it; false (and a note on the
# error output) when it never does.
control_area() {
    local file area _
    for _ in $(seq "${wait_tries:-150}"); do
        file=$(shown_layout)
        if [ -f "$file" ]; then
            area=$(awk -F'\t' -v c="$1" -v id="$2" '
                $1 == "control" && $2 == c && $4 == id { print $6; exit }
                $1 == "text" && $2 == c && $4 == id && t == "" { t = $6 }
                END { if (t != "") print t }' "$file" | head -1)
            [ -n "$area" ] && { echo "$area"; return 0; }
        fi
        sleep 0.1
    done
    echo "FAIL: no control $2 of $1 on the screen (the layout shown: ${file##*/})" >&2
    return 1
}

# point_of <collection> <control> [<dx> <dy>]: the virtual point at the control's centre, or that
# far from its top left corner.
point_of() {
    local area x y w h
    area=$(control_area "$1" "$2") || return 1
    read -r x y w h <<<"$area"
    if [ $# -ge 4 ]; then
        awk -v x="$x" -v y="$y" -v dx="$3" -v dy="$4" 'BEGIN { printf "%d %d\n", x + dx + 0.5, y + dy + 0.5 }'
    else
        awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN { printf "%d %d\n", x + w / 2, y + h / 2 }'
    fi
}

# segment_of <collection> <control> <index> <count>: the centre of a segment of a choice laid out
# in a row of so many equal segments (a panel or page choice).
segment_of() {
    local area x y w h
    area=$(control_area "$1" "$2") || return 1
    read -r x y w h <<<"$area"
    awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v i="$3" -v n="$4" \
        'BEGIN { printf "%d %d\n", x + w * (2 * i + 1) / (2 * n), y + h / 2 }'
}

# CONTROL[<name>]: the controls the scripts click, by the names they use: "<collection>
# <control>" for its centre, "<collection> <control> <dx> <dy>" for a point that far from its
# corner (a row of a list), "<collection> <control> <index>/<count>" for a segment of a choice.
declare -A CONTROL
# at <name>: the virtual point of a named control, read from the layout on the screen.
at() {
    local entry=${CONTROL[$1]:-} c id rest
    [ -n "$entry" ] || { echo "FAIL: no control is named $1" >&2; return 1; }
    read -r c id rest <<<"$entry"
    if [[ "$rest" == */* ]]; then
        segment_of "$c" "$id" "${rest%/*}" "${rest#*/}"
    else
        # shellcheck disable=SC2086
        point_of "$c" "$id" $rest
    fi
}

# popup_gone: waits (as wait_for waits) until the layout on the screen holds no popup: a popup
# answered fades out, and a click before it has gone is taken by it.
popup_gone() {
    local _
    for _ in $(seq "${wait_tries:-150}"); do
        head -1 "$(shown_layout)" 2>/dev/null | grep -q MWIN_POPUP || return 0
        sleep 0.1
    done
    fail "a popup stayed on the screen"
    return 1
}

# click_on <collection> <control> [<dx> <dy>]: a click at a control named by its ids, at its
# centre (or that far from its corner).
click_on() {
    local p
    p=$(point_of "$@") || { fail "could not click $2 of $1"; return 1; }
    # shellcheck disable=SC2086
    vclick $p
}

# tutorial_point <index>: the centre of a button of the tutorial message on the table, as the
# program logs it when it lays the message out (the message is drawn over the table, not by the
# toolkit).
tutorial_point() {
    last_line "Tutorial button $1 \[.*\] at [0-9]+,[0-9]+\." | sed -E 's/.* at ([0-9]+),([0-9]+)\.$/\1 \2/'
}

# tutorial_click <index>: a click on that button of the tutorial message, once the program has
# laid it out (waited for as wait_for waits).
tutorial_click() {
    local p
    wait_for "Tutorial button $1 \[.*\] at " || { fail "no tutorial message was laid out"; return 1; }
    p=$(tutorial_point "$1")
    # shellcheck disable=SC2086
    vclick $p
}

# click <name>: a click at a named control; a control never shown is a failure of the script.
click() {
    local p
    p=$(at "$1") || { fail "could not click $1 (${CONTROL[$1]:-})"; return 1; }
    # shellcheck disable=SC2086
    vclick $p
}

# vmove <vx> <vy>: the pointer to a virtual point.
vmove() {
    xdotool mousemove --window "$wid" "$(px "$1")" "$(py "$2")"
    sleep 0.15
}

# vclick <vx> <vy>: a left click at a virtual point (the pointer first rests on it, so the control
# under it is highlighted before the button goes down).
vclick() {
    vmove "$1" "$2"
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.15
}

# vdrag <vx1> <vy1> <vx2> <vy2>: presses at the first point and releases at the second, moving in
# steps as a hand does.
vdrag() {
    vmove "$1" "$2"
    xdotool mousedown 1
    sleep 0.15
    local i
    for i in 1 2 3 4 5 6; do
        xdotool mousemove --window "$wid" "$(px $(( $1 + ($3 - $1) * i / 6 )))" "$(py $(( $2 + ($4 - $2) * i / 6 )))"
        sleep 0.05
    done
    sleep 0.15
    xdotool mouseup 1
    sleep 0.2
}

# keys <key>...: key presses sent to the window, one at a time.
keys() {
    local k
    for k in "$@"; do
        xdotool key "$k"
        sleep 0.15
    done
}

# chord <modifier> <key> <pattern>: the key pressed while the modifier is held, as a hand does; the
# modifier is let go once the log has one more line matching (the game reads the keys once a
# frame, and on a loaded machine a frame can come after a quick chord has been let go).
chord() {
    local n ok
    n=$(count "$3")
    xdotool keydown "$1"
    sleep 0.1
    xdotool key "$2"
    wait_for "$3" $((n + 1))
    ok=$?
    xdotool keyup "$1"
    sleep 0.15
    return $ok
}

# shown <screen>: the pattern of the log line of a screen shown (a number or four letters).
shown() { echo "Screen \[$1\] shown"; }

# then_screen <screen> <action...>: runs the action and waits for the screen to be shown once more.
then_screen() {
    local screen=$1 n
    shift
    n=$(count "$(shown "$screen")")
    "$@"
    wait_for "$(shown "$screen")" $((n + 1))
}

# then_line <pattern> <action...>: runs the action and waits for one more log line matching.
then_line() {
    local pattern=$1 n
    shift
    n=$(count "$pattern")
    "$@"
    wait_for "$pattern" $((n + 1))
}

# last_line <pattern>: the last log line matching.
last_line() { grep -E -- "$1" "$log" | tail -1; }

# line_within <pattern> <count> <tenths>: the log has count lines matching within that time.
line_within() {
    local _
    for _ in $(seq "$3"); do
        [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# press_until <pattern> <action...>: the action (a press that picks a fixed entry, so a second one
# changes nothing) until one more log line matches, at most three times.
press_until() {
    local pattern=$1 n _
    shift
    n=$(count "$pattern")
    for _ in 1 2 3; do
        "$@"
        line_within "$pattern" $((n + 1)) 60 && return 0
    done
    fail "no line matching '$pattern' after three presses"
    return 1
}

# close_game: the window's close button; waits (as long as wait_for does, at least 15 s) for the
# program to end cleanly and saves the log.
close_game() {
    "$close_window" "$wid" || fail "could not ask the window to close"
    local tries=${wait_tries:-150}
    for _ in $(seq $((tries > 150 ? tries : 150))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "the program did not end"
        kill "$pid"
    fi
    wait "$pid"
    local code=$?
    pid=
    [ $code -eq 0 ] || fail "exit code $code"
    expect_closed
    grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
    cp "$log" "$out/run$run.log"
}

# drawn_region <shot> <w>x<h>+<x>+<y> <what>: the region (virtual units) of a screenshot is not a
# flat colour: its standard deviation shows something drawn there.
region() {
    local g=$1 w h x y
    IFS='x+' read -r w h x y <<<"$g"
    echo "$(px "$w")x$(py "$h")+$(px "$x")+$(py "$y")"
}
spread() {
    convert "$out/$1.png" -crop "$(region "$2")" +repage -colorspace gray -format "%[fx:int(255*standard_deviation)]" info: 2>/dev/null
}
drawn_region() {
    local s
    s=$(spread "$1" "$2")
    [ "${s:-0}" -ge "${4:-12}" ] || fail "$1: $3 not drawn (spread ${s:-none} in $2)"
}

# drawn_shot <shot> <region> <what> [<least spread> [<tries> [<pause>]]]: screenshots (at most 20
# unless given, <pause> seconds apart) until the region shows something drawn, with a spread of at
# least 12 unless given (a loaded machine draws a new screen a while after the log shows it); the
# last one is kept, and a region still flat fails as drawn_region does.
drawn_shot() {
    local least=${4:-12} s _
    for _ in $(seq "${5:-20}"); do
        shot "$1"
        s=$(spread "$1" "$2")
        [ "${s:-0}" -ge "$least" ] && return 0
        [ -n "${6:-}" ] && sleep "$6"
    done
    drawn_region "$1" "$2" "$3" "$least"
}

# press_until_shown <screen> <vx> <vy>: clicks the point until the screen shows (at most ten clicks,
# two seconds apart): the main menu may still be preparing its game preview, whose notice takes
# the clicks.
press_until_shown() {
    local _ i
    for _ in $(seq 10); do
        vclick "$2" "$3"
        for i in $(seq 20); do
            [ "$(count "$(shown "$1")")" -ge 1 ] && return 0
            sleep 0.1
        done
    done
}

# now_ms: the clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# startup_byte: the start-up-dialog byte of Resolution.dat (1 while a run is going on).
startup_byte() { od -An -tu1 -j16 -N1 "$settings" | tr -d ' '; }

# shown_box <title>: the id of a shown top-level window whose title begins so, waited for up to
# 30 s.
shown_box() {
    local id
    for _ in $(seq 300); do
        id=$(xwininfo -root -children 2>/dev/null | awk -v t="\"$1" 'index($0, t) {print $1; exit}')
        [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return; }
        sleep 0.1
    done
}

# start_dialog: the program started with the command line CONFIGURATION (the log of the run before
# kept), settings-before.dat a copy of the settings then; sets pid, and dlg to the start-up
# settings dialog's window (empty when it did not show).
start_dialog() {
    cp "$settings" "$out/settings-before.dat"
    [ -f "$log" ] && mv "$log" "$out/run$run.log"
    run=$((run + 1))
    (cd "$(dirname "$program")" && exec "$program" CONFIGURATION) >"$out/run$run.out" 2>&1 &
    pid=$!
    dlg=$(dialog_window)
    [ -n "$dlg" ] || fail "CONFIGURATION did not show the dialog"
}

# finish <name>: the verdict of the script.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "---- log of the last run:"
        cat "$log" 2>/dev/null | tail -80
        exit 1
    fi
    echo "$1 passed; screenshots in $out"
}

# The player screens' controls.
CONTROL[START_NEW]="Users New"
CONTROL[START_LOAD]="Users Manage"
CONTROL[START_CONTINUE]="Users Continue"
CONTROL[START_ALWAYS]="Users AlwaysLoad"
CONTROL[NEW_NAME]="UserNew Name"
CONTROL[NEW_COUNTRY]="UserNew Country"
CONTROL[NEW_CONTINUE]="UserNew Continue"
CONTROL[COUNTRY_ROW]="Country Country 150 60" # the list's fourth row
CONTROL[COUNTRY_CONTINUE]="Country Continue"

# type_name <name>: the name popup of the new-player screen answered with a typed name.
type_name() {
    wait_for "Popup shown: \[Enter name" || return
    sleep 0.3
    xdotool type --delay 60 "$1"
    then_line "Popup answered: 1" keys Return
}

# new_player <name> [<country letter>]: from the new-player screen, a player of that name (and a
# country whose name begins with the letter, chosen on the flags screen) made and on the main menu.
new_player() {
    local n
    n=$(count "Popup shown: \[Enter name")
    # A first visit may ask for the name at once; otherwise the name button asks.
    sleep 0.5
    if [ "$(count "Popup shown: \[Enter name")" -eq "$n" ]; then
        click NEW_NAME
    fi
    type_name "$1"
    if [ -n "${2:-}" ]; then
        then_screen mCTY click NEW_COUNTRY
        click COUNTRY_ROW
        keys "$2"
        then_screen uNEW click COUNTRY_CONTINUE
    fi
    then_screen 1 click NEW_CONTINUE
    wait_for "Player \[$1\] created"
}

# first_player <name>: a first run on a fresh home taken to the main menu with a new player (of
# a country beginning with N).
first_player() {
    start_game "$(shown uUSR)"
    then_screen uNEW click START_NEW
    new_player "$1" N
}

# The main menu's controls: the games list (a row in its lower half), the game's buttons, the
# bottom row's buttons, the four panels of the panel choice, the game panel's deal number.
CONTROL[MAIN_LIST]="Main Games 95 190"
CONTROL[MAIN_NEW]="Main NewGame"
CONTROL[MAIN_CONTINUE]="Main ContinueGame"
CONTROL[MAIN_END]="Main QuitGame"
CONTROL[MAIN_PLAYER]="Main PlayerChange"
CONTROL[MAIN_OPTIONS]="Main Options"
CONTROL[MAIN_VIDEOS]="Main Videos"
CONTROL[MAIN_TIPS]="Main Tips"
CONTROL[MAIN_OTHER_GAMES]="Main OtherGames"
CONTROL[MAIN_ABOUT]="Main About"
CONTROL[PANEL_GAME]="Main Type 0/4"
CONTROL[PANEL_RULES]="Main Type 1/4"
CONTROL[PANEL_STATS]="Main Type 2/4"
CONTROL[PANEL_SCORES]="Main Type 3/4"
CONTROL[GAME_DEAL_NUMBER]="Main GameNum"
# The scores panel: its local/world choice, its Submit and Update buttons.
CONTROL[SCORES_LOCAL]="Main Which 0/2"
CONTROL[SCORES_WORLD]="Main Which 1/2"
CONTROL[SCORES_SUBMIT]="Main Submit"
CONTROL[SCORES_UPDATE]="Main Update"
# A popup's buttons: the first (OK, Yes), the middle one of three, the last (Cancel, No).
CONTROL[POPUP_OK]="MWIN_POPUP OK"
CONTROL[POPUP_NO]="MWIN_POPUP NO"
CONTROL[POPUP_CANCEL]="MWIN_POPUP CANCEL"
# The options' "Decks" page: its decks/backs choice, the buttons under its list; the publishing
# screen's two choices and its Send button.
CONTROL[OPTIONS_DECKS]="Options Type 3/10"
CONTROL[SET_DECKS]="Options Set 0/2"
CONTROL[SET_BACKS]="Options Set 1/2"
CONTROL[BACK_SIX]="Options Card6"  # back 5, with the backs shown
CONTROL[BACK_NINE]="Options Card9" # back 8, the hedgehog
CONTROL[DECK_NEW]="Options New"
CONTROL[DECK_PRINT]="Options Print"
CONTROL[DECK_UPLOAD]="Options Upload"
CONTROL[PUB_COPY_YES]="Publish Copy 1/2"
CONTROL[PUB_ALLOW_YES]="Publish Allow 1/2"
CONTROL[PUB_SEND]="Publish Send"
# The in-game column's buttons. The column is opened by a click in the HUD's menu corner over the
# table (right of x 580, above y 20), which is the game's and no control of the toolkit.
COLUMN_CORNER="590 10"
CONTROL[COLUMN_UNDO]="InGame Undo"
CONTROL[COLUMN_REDO]="InGame Redo"
CONTROL[COLUMN_AUTOPLAY]="InGame Autoplay"
CONTROL[COLUMN_SCORES]="InGame Scores"
CONTROL[COLUMN_MAIN]="InGame Main"
# The about screen's buttons.
CONTROL[ABOUT_WHATS_NEW]="About WhatsNew"
CONTROL[ABOUT_LOGS]="About Log"

# menu_settled: waits until the main menu has taken every key and click sent so far: no new
# "Main menu game" line for a second (each choice logs it, then prepares the game's layout and
# shows its panel).
menu_settled() {
    local before now _
    before=$(count "Main menu game: ")
    for _ in $(seq 60); do
        sleep 1
        now=$(count "Main menu game: ")
        [ "$now" = "$before" ] && return 0
        before=$now
    done
}

# choose_game <name>: the main menu's game list jumps by the game's first letter until the menu
# shows that game. The list is clicked first (a click chooses the row under the pointer), and each
# key is sent only once the menu has taken the one before, so a slow menu is never overtaken.
choose_game() {
    local letter=${1:0:1} i n _
    n=$(count "Main menu game: ")
    click MAIN_LIST
    for _ in $(seq 100); do
        [ "$(count "Main menu game: ")" -gt "$n" ] && break
        sleep 0.1
    done
    for i in $(seq 40); do
        menu_settled
        [[ "$(last_line "Main menu game: ")" == *"[$1]"* ]] && return 0
        then_line "Main menu game: " keys "${letter,,}" || return 1
    done
    fail "the games list never showed $1"
    return 1
}

# either <pattern a> <pattern b> <action...>: runs the action and waits for one more line of
# either pattern; prints a or b (or none after 15 s).
either() {
    local a=$1 b=$2 na nb
    shift 2
    na=$(count "$a")
    nb=$(count "$b")
    "$@"
    for _ in $(seq 150); do
        [ "$(count "$a")" -gt "$na" ] && { echo a; return 0; }
        [ "$(count "$b")" -gt "$nb" ] && { echo b; return 0; }
        sleep 0.1
    done
    echo none
    return 1
}

# bright <shot> [<region>]: the share (per mille) of the window's (or the virtual region's) pixels
# that are near white, as card faces are.
bright() {
    local crop=()
    [ -n "${2:-}" ] && crop=(-crop "$(region "$2")" +repage)
    convert "$out/$1.png" "${crop[@]}" -colorspace gray -threshold 80% -format "%[fx:int(1000*mean)]" info: 2>/dev/null
}

# settled_table <shot>: screenshots until the table is still (two shots in a row with the same
# share of card faces) and cards show on it; the last one is kept as <shot>.
settled_table() {
    local before=-1 now i
    for i in $(seq 30); do
        shot "$1"
        now=$(bright "$1" 560x400+0+60)
        if [ "${now:-0}" -ge 20 ] && [ "$now" = "$before" ]; then
            return 0
        fi
        before=$now
    done
    fail "$1: the table did not settle with cards on it (card faces ${now:-none} per mille)"
    return 1
}

# table_colour <shot>: fails unless the table (a strip above the cards' rows) is a dark, coloured
# cloth with some texture.
table_colour() {
    local c s
    c=$(mean "$1" "$(region 80x30+240+440)")
    s=$(spread "$1" 80x30+240+440)
    differ "$c" "0 0 0" 15 || fail "$1: the table is black ($c)"
    [ "${s:-0}" -ge 1 ] || fail "$1: the table has no texture (spread ${s:-none})"
}

# same_shots <a> <b> <region> <at most>: the two screenshots differ in at most so many per mille of
# the region's pixels.
same_shots() {
    local d
    convert "$out/$1.png" -crop "$(region "$3")" +repage "$out/.a.png"
    convert "$out/$2.png" -crop "$(region "$3")" +repage "$out/.b.png"
    d=$(compare -metric AE -fuzz 8% "$out/.a.png" "$out/.b.png" null: 2>&1 | cut -d' ' -f1)
    local total
    total=$(convert "$out/.a.png" -format "%[fx:w*h]" info:)
    [ $((${d%.*} * 1000 / total)) -le "$4" ]
}


# deal_number <game> <number>: the game panel's deal entry given the number; waits for that deal.
deal_number() {
    then_line "Popup shown: " click GAME_DEAL_NUMBER
    sleep 0.3
    keys End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 60 "$2"
    # The number is taken, then a note about numbered deals is shown and closed.
    then_line "Popup shown: " keys Return
    then_line "Game \[$1\] dealt: deal $2\." keys Return
}

# --- The games list by the mouse (the scores and idle tests) ---
# pick_game <name>: the main menu's games list (sorted by name, 16 rows shown) searched by
# clicking rows: a row before the game sends the search down, one after it up; the wheel scrolls
# when the game lies beyond the rows shown.
LIST_ROW_STEP=206 # tenths of a virtual unit
# row_point <row> [<dx>]: the point of a row of the games list (88 units in unless given), its
# first row 10 units below the list's top.
row_point() { point_of Main Games "${2:-88}" $((10 + $1 * LIST_ROW_STEP / 10)); }
# list_thumb <dy>: the point of the list's scroll bar that far below the list's top.
list_thumb() { point_of Main Games 183 "$1"; }
row_game() {
    then_line "Main menu game: " vclick $(row_point "$1") || return 1
    last_line "Main menu game: " | sed 's/.*Main menu game: \[\(.*\)\].*/\1/'
}
before() { [[ "$1" < "$2" ]]; }
pick_game() {
    local target=$1 lo hi mid name i
    for i in $(seq 30); do
        name=$(row_game 0)
        [ "$name" = "$target" ] && return 0
        if before "$target" "$name"; then
            vmove $(row_point 8); for _ in 1 2 3 4; do xdotool click 4; sleep 0.05; done; sleep 0.3; continue
        fi
        name=$(row_game 15)
        [ "$name" = "$target" ] && return 0
        if before "$name" "$target"; then
            vmove $(row_point 8); for _ in 1 2 3 4; do xdotool click 5; sleep 0.05; done; sleep 0.3; continue
        fi
        lo=0 hi=15
        while [ $((hi - lo)) -gt 1 ]; do
            mid=$(((lo + hi) / 2))
            name=$(row_game $mid)
            [ "$name" = "$target" ] && return 0
            if before "$name" "$target"; then lo=$mid; else hi=$mid; fi
        done
        break
    done
    fail "the games list never showed $target"
    return 1
}

# --- A game started from the main menu, its first-game offers answered ---
# With offer_shots set, each offer answered is kept as a screenshot first (<game>-learn-prompt,
# <game>-tutorial-offer).
offer_shots=
LEARN_PROMPT="Popup shown: \[You have not played this game before\."
CONTROL[LEARN_NO]="MWIN_POPUP CANCEL"

# start_chosen <game>: the menu's New button; the menu goes and the game is dealt. A game never
# played that has a video but no tutorial first asks (a Yes/No popup) whether to watch the video;
# its No button starts the game.
start_chosen() {
    local dealt prompts off _
    dealt=$(count "Game \[$1\] dealt")
    prompts=$(count "$LEARN_PROMPT")
    off=$(count "Screens off")
    click MAIN_NEW
    for _ in $(seq "$wait_tries"); do
        [ "$(count "Screens off")" -gt "$off" ] && break
        if [ "$(count "$LEARN_PROMPT")" -gt "$prompts" ]; then
            [ -n "$offer_shots" ] && shot "$1-learn-prompt"
            then_line "Popup answered: 0" click LEARN_NO
            prompts=$(count "$LEARN_PROMPT")
        fi
        sleep 0.1
    done
    wait_for "Screens off" $((off + 1)) && wait_for "Game \[$1\] dealt" $((dealt + 1))
}

# decline_tutorial <game> <deal points>: a first game of a game with a tutorial offers it in a
# message over the table; its Cancel button answers it (and the table takes keys and clicks again).
decline_tutorial() {
    local offer="Tutorial message shown: \[This is your first game of $1\." _
    # The offer comes at the tick after the dealt cards have landed (the deal's own undo point);
    # a game without a tutorial offers nothing.
    wait_for "Undo point 0 of" "$2" || return 1
    for _ in $(seq 30); do
        [ "$(count "$offer")" -gt 0 ] && break
        sleep 0.1
    done
    [ "$(count "$offer")" -gt 0 ] || return 0
    [ -n "$offer_shots" ] && shot "$1-tutorial-offer"
    then_line "Tutorial button 1 pressed" tutorial_click 1
}

# new_from_menu <game>: the game chosen in the main menu's list, started, and its first-game offers
# answered. Fails only when the list never shows the game.
new_from_menu() {
    local points
    choose_game "$1" || return 1
    points=$(count "Undo point 0 of")
    start_chosen "$1"
    decline_tutorial "$1" $((points + 1))
    return 0
}

# dialog_window: waits for the start-up dialog's window (a desktop window of the program's name,
# 584 x 546) and prints its id.
dialog_window() {
    local w _
    for _ in $(seq 300); do
        w=$(xdotool search --onlyvisible --name "^Free Corvella$" 2>/dev/null | tail -1)
        if [ -n "$w" ] && xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: 584x546"; then
            echo "$w"
            return
        fi
        sleep 0.1
    done
}
