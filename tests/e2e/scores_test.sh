#!/usr/bin/env bash
# scores_test.sh <game program> <settings writer> <close helper> <output folder> <score stub>
# A won game's score and statistics as a player sees them. Poker Square is won by every deal once
# its twenty-five squares are filled, so the test fills them by dragging the stock's card onto each
# square in turn. The next day (the program's calendar is set for both runs) the main menu's
# scores panel shows the local table with the score, the score is submitted to the loopback
# stand-in of the high-score service, the world list is read from the stand-in, and the
# statistics panel shows its pie and graph.
# The program runs in a folder of its own that links the binaries folder's files and holds a
# Security.ini naming the stand-in's address. Checks: the log, the files written, the requests
# the stand-in answered, screenshots with pixel checks of the table, the pie and the graph.
# Every screenshot waits for the log line of the state it shows (the scores table logs which list
# it shows and how many rows) and then for a frame presented after that line.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
score_stub=$5
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home
# The program appends a line for each frame it presents to this file.
export CORVELLA_FRAME_TIMES=$out/frames.txt

# (The world list is a new player's choice on the scores panel.)
# The popup saying the score was submitted (it closes itself after three seconds).
SUBMITTED_POPUP=320x60+160+195
# Poker Square's table: the stock and the squares' centres (columns and rows).
POKER_STOCK="172 40"; POKER_X="246 293 340 388 435"; POKER_Y="44 112 180 248 316"

# The stand-in service: its address is its first line; it ends when its input closes.
start_stub "$score_stub" "score stub"

# The program's own folder: the binaries folder's files and the service address.
bin=$out/bin
mkdir -p "$bin"
for f in "$PWD"/*; do
    [ "$(basename "$f")" = Security.ini ] || ln -s "$f" "$bin/"
done
printf 'ScoresAddress=%s\nScoresKey=score-key!\n' "$address" >"$bin/Security.ini"
cd "$bin" || exit 1

# requests <method>: the number of requests of that method the stand-in has answered.
requests() {
    local n
    n=$(grep -c "^request $1 /cgi-bin/common/scores/Scores.fcgi" "$out/stub.out" 2>/dev/null)
    echo "${n:-0}"
}
# asked <method> <more than> <seconds>: waits until the stand-in has answered more requests of
# that method than given.
asked() {
    for _ in $(seq $(($3 * 10))); do
        [ "$(requests "$1")" -gt "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# frames: the number of frames the program has presented so far.
frames() {
    local n
    n=$(wc -l <"$CORVELLA_FRAME_TIMES" 2>/dev/null)
    echo "${n:-0}"
}
# presented_shot <shot>: called once the log shows the state to shoot; waits (up to 20 s) for a
# frame presented after that, which shows the state, then takes the screenshot. (A frame with the
# state presented before this is called shows it as well: a program that presents no new frame
# while its picture stays the same is then shot as it is.)
presented_shot() {
    local n _
    n=$(frames)
    for _ in $(seq 200); do
        [ "$(frames)" -gt "$n" ] && break
        sleep 0.1
    done
    shot "$1"
}

# table_shows <list> <rows> <action...>: runs the action and waits for the scores table's next log
# line about that list (local or world); fails unless it has that many rows ("" for any).
TABLE="Scores table shows the "
table_shows() {
    local list=$1 rows=$2 n
    shift 2
    n=$(count "${TABLE}$list list: ")
    "$@"
    wait_for "${TABLE}$list list: " $((n + 1)) || return 1
    [[ "$(last_line "${TABLE}$list list: ")" == *"$list list: $rows"* ]] && return 0
    fail "the scores table shows $(last_line "${TABLE}$list list: " | sed 's/.*shows the //'), not $rows"
    return 1
}

# win_poker_square <shot>: a new deal, its twenty-five squares filled from the stock; waits until
# the statistics file holds one more game.
win_poker_square() {
    local sta_before x y
    sta_before=$(stat -c %s "$prefs/Users/Scorer.sta" 2>/dev/null || echo 0)
    then_line "Game \[Poker Square\] dealt" click MAIN_NEW
    wait_for "Screen 0, game state 3" "$(count "Screen 0, game state 3")"
    sleep 1
    for y in $POKER_Y; do
        for x in $POKER_X; do
            vdrag $POKER_STOCK "$x" "$y"
            sleep 0.4
        done
    done
    for _ in $(seq 600); do
        [ "$(stat -c %s "$prefs/Users/Scorer.sta" 2>/dev/null || echo 0)" -gt "$sta_before" ] && break
        sleep 0.1
    done
    [ "$(stat -c %s "$prefs/Users/Scorer.sta" 2>/dev/null || echo 0)" -gt "$sta_before" ] ||
        fail "$1: the game was not recorded in the statistics"
    grep -q "AddGameScore: AS_" "$log" && fail "$1: the score was refused: $(last_line "AddGameScore: AS_")"
    wait_for "Celebration [0-7] started" && presented_shot "$1"
}

# pick_poker_square: the main menu's games list with Poker Square chosen. Each game chosen on the
# way prepares its layout, which takes long on a loaded machine: the list's thumb is dragged to its
# middle, where the game shows in the rows, and the rows are clicked from there; the search of
# the list by clicks is the fallback.
pick_poker_square() {
    local row
    vdrag $(list_thumb 27) $(list_thumb 190)
    sleep 0.5
    for row in 13 12 14 11 15; do
        then_line "Main menu game: " vclick $(row_point "$row" 95) || break
        [[ "$(last_line "Main menu game: ")" == *"[Poker Square]"* ]] && return 0
    done
    pick_game "Poker Square"
}

# returning_player: a start of the program that continues the player to the main menu.
returning_player() {
    start_game "$(shown uUSR)"
    then_screen 1 click START_CONTINUE
}

# a_day_back: the program is started with its calendar a day back (libfaketime; the program's
# timers are not moved). On the first of January the day before is last year, whose scores the
# table of this year does not show: the game is then played today and the graph is not checked.
# The leak check at the program's end names the frames of a stack by their libraries alone
# (symbolize=0): naming their functions reads the libraries' files through libfaketime's wrappers,
# which by then have ended, and a program that loaded a library late (the music's, after a win)
# aborts there.
faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)
[ -n "$faketime_lib" ] || { echo "FAIL: libfaketime is missing (tools/setup installs faketime)"; exit 1; }
real_program=$program
history=1
[ "$(date +%m%d)" = 0101 ] && history=0
a_day_back() {
    program=$out/clock.sh
    cat >"$program" <<EOF
#!/bin/sh
export LD_PRELOAD=$faketime_lib FAKETIME="-$history"d FAKETIME_DONT_FAKE_MONOTONIC=1
export ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0:symbolize=0
exec "$real_program" "\$@"
EOF
    chmod +x "$program"
}

step "a game won"
a_day_back
first_player Scorer
pick_poker_square
then_line "Main menu panel 3 shown" click PANEL_SCORES
# The local table, empty before the first game (the choice is kept in the player's options).
table_shows local "0 rows" click SCORES_LOCAL
presented_shot scores-empty
then_line "Main menu panel 0 shown" click PANEL_GAME
win_poker_square won
ls "$prefs"/Scores/PokerSquare.sco >/dev/null 2>&1 || fail "no local scores file was written"
close_game

# Today: the statistics have a day before today, so their graph is drawn.
program=$real_program
returning_player
# The player comes back to the game last played: the local table below is Poker Square's.

step "local table"
# The panel opens on the local table, which holds the game won.
table_shows local "1 rows" click PANEL_SCORES
wait_for "Main menu panel 3 shown"
presented_shot scores-local
drawn_region scores-local 390x240+225+145 "the local scores table" 4
same_shots scores-empty scores-local 390x60+225+145 5 && fail "the local table shows no score"

step "the local table's dates in both formats"
# The General page's Date Format choice orders the day and the month of the lists' dates. Each
# of its two entries is clicked by its text, and the local table then shows the won game's date
# (yesterday, when the calendar allowed) so.
source "$(dirname "$0")/options_lib.sh"
# (The layout files mask digits, so the date is read from the table's log line.)
# text_point <collection> <control> <text>: the centre of a text drawn for the control in the
# layout on the screen (a choice's entry), waited for as control_area waits.
text_point() {
    local p _
    for _ in $(seq "${wait_tries:-150}"); do
        p=$(awk -F'\t' -v c="$1" -v id="$2" -v t="$3" '$1 == "text" && $2 == c && $4 == id && $12 == t {
                split($6, a, " "); printf "%d %d\n", a[1] + a[3] / 2, a[2] + a[4] / 2; exit }' "$(shown_layout)" 2>/dev/null)
        [ -n "$p" ] && { echo "$p"; return 0; }
        sleep 0.1
    done
    return 1
}
# shown_date: the date of the table's first row as the table last said it shows it.
shown_date() { last_line "Scores table's first row is dated " | sed -E 's/.* dated (.*)\.$/\1/'; }
won_day=$(date -d "-$history day" +%d) won_month=$(date -d "-$history day" +%m) won_year=$(date -d "-$history day" +%y)
for format in Month/Day/Year Day/Month/Year; do
    then_line "Main menu panel 0 shown" click PANEL_GAME
    open_options
    visit 0 date-format
    p=$(text_point Options DateFormat "$format") || { fail "the Date Format choice shows no entry $format"; continue; }
    # shellcheck disable=SC2086
    vclick $p
    sleep 0.5
    shot "date-format-${format//\//-}"
    then_screen 1 click OPTIONS_BACK
    table_shows local "1 rows" click PANEL_SCORES
    if [ "$format" = Month/Day/Year ]; then want=$won_month/$won_day/$won_year; else want=$won_day/$won_month/$won_year; fi
    seen=$(shown_date)
    presented_shot "scores-local-${format//\//-}"
    step "$format: the local table shows $seen"
    [ "$seen" = "$want" ] || fail "with $format chosen the local table shows the date ${seen:-none}, not $want"
done

step "submit"
posts=$(requests POST)
closed=$(count "Popup closed by itself")
then_line "Popup shown: \[Your score was submitted" click SCORES_SUBMIT
asked POST "$posts" 10 || fail "the score was not sent to the service"
presented_shot submitted
# The popup closes itself after three seconds. On a loaded machine the first screenshot can come
# after that: then it shows the closed popup already and there is nothing to compare.
if [ "$(count "Popup closed by itself")" -gt "$closed" ]; then
    step "the popup closed before its screenshot"
else
    wait_for "Popup closed by itself" && presented_shot submitted-closed
    same_shots submitted submitted-closed $SUBMITTED_POPUP 50 && fail "the submitted popup did not close"
fi

step "world list"
# The world list is read from the service once it is chosen (the submission emptied its cache):
# first the empty list, then the list read.
gets=$(requests GET)
read_lists=$(count "${TABLE}world list: [1-9]")
table_shows world "" click SCORES_WORLD
# (The player's option to update the lists reads it at once; without it, Update reads it.)
asked GET "$gets" 10 || { click SCORES_UPDATE; asked GET "$gets" 20; } || fail "the world list was not asked of the service"
wait_for "${TABLE}world list: [1-9]" $((read_lists + 1))
[[ "$(last_line "$TABLE")" == *"world list: 3 rows."* ]] ||
    fail "the table does not show the stand-in's three entries ($(last_line "$TABLE"))"
presented_shot scores-world
drawn_region scores-world 390x240+225+145 "the world list"
same_shots scores-local scores-world 390x240+225+145 5 && fail "the world list looks as the local table"

step statistics
then_line "Main menu panel 2 shown" click PANEL_STATS
presented_shot statistics
drawn_region statistics 410x320+215+105 "the statistics panel"
# The pie of a won game is all green; the graph of two days is drawn.
pie=$(mean statistics "$(region 40x40+298+158)")
read -r r g b <<<"$pie"
[ "$g" -gt $((r + 40)) ] || fail "statistics: the pie is not green for won games ($pie)"
[ "$history" -eq 1 ] && drawn_region statistics 282x63+289+300 "the history graph"
close_game

finish "scores test"
