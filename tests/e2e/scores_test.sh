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
set -uo pipefail
program=$1
write_settings=$2
close_window=$3
out=$4
score_stub=$5
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
source "$(dirname "$0")/player_lib.sh"
fresh_home

# The main menu's panel choice: game, help, statistics, scores.
PANEL_GAME="266 80"; PANEL_STATS="471 80"; PANEL_SCORES="574 80"
# The scores panel: the local/world choice, submit.
SCORES_WORLD="310 127"; SCORES_SUBMIT="247 402"; SCORES_UPDATE="312 402"
# The popup saying the score was submitted (it closes itself after three seconds).
SUBMITTED_POPUP=320x60+160+195
# Poker Square's table: the stock and the squares' centres (columns and rows).
POKER_STOCK="172 40"; POKER_X="246 293 340 388 435"; POKER_Y="44 112 180 248 316"

# The stand-in service: its address is its first line; it ends when its input closes.
stub_in=$out/stub.in
mkfifo "$stub_in"
"$score_stub" <"$stub_in" >"$out/stub.out" 2>&1 &
stub_pid=$!
exec 7>"$stub_in"
for _ in $(seq 50); do
    [ -s "$out/stub.out" ] && break
    sleep 0.1
done
address=$(head -1 "$out/stub.out")
[[ "$address" == http://127.0.0.1:* ]] || { echo "FAIL: the score stub did not start ($address)"; exit 1; }
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; exec 7>&-; wait $stub_pid 2>/dev/null' EXIT

# The program's own folder: the binaries folder's files and the service address.
bin=$out/bin
mkdir -p "$bin"
for f in "$PWD"/*; do
    [ "$(basename "$f")" = Security.ini ] || ln -s "$f" "$bin/"
done
printf 'ScoresAddress=%s\nScoresKey=score-key!\n' "$address" >"$bin/Security.ini"
cd "$bin" || exit 1

# asked <method> <seconds>: waits until the stand-in has answered a request of that method.
asked() {
    for _ in $(seq $(($2 * 10))); do
        grep -q "^request $1 /cgi-bin/common/scores/Scores.fcgi" "$out/stub.out" && return 0
        sleep 0.1
    done
    return 1
}

# win_poker_square <shot>: a new deal, its twenty-five squares filled from the stock; waits until
# the statistics file holds one more game.
win_poker_square() {
    local sta_before x y
    sta_before=$(stat -c %s "$prefs/Users/Scorer.sta" 2>/dev/null || echo 0)
    then_line "Game \[Poker Square\] dealt" vclick $MAIN_NEW
    wait_for "Screen 0, game state 3" "$(count "Screen 0, game state 3")"
    sleep 1
    for y in $POKER_Y; do
        for x in $POKER_X; do
            vdrag $POKER_STOCK "$x" "$y"
            sleep 0.4
        done
    done
    for _ in $(seq 100); do
        [ "$(stat -c %s "$prefs/Users/Scorer.sta" 2>/dev/null || echo 0)" -gt "$sta_before" ] && break
        sleep 0.1
    done
    [ "$(stat -c %s "$prefs/Users/Scorer.sta" 2>/dev/null || echo 0)" -gt "$sta_before" ] ||
        fail "$1: the game was not recorded in the statistics"
    grep -q "AddGameScore: AS_" "$log" && fail "$1: the score was refused: $(last_line "AddGameScore: AS_")"
    shot "$1"
}

# returning_player: a start of the program that continues the player to the main menu.
returning_player() {
    start_game "$(shown uUSR)"
    then_screen 1 vclick $START_CONTINUE
}

# a_day_back: the program is started with its calendar a day back (libfaketime; the program's
# timers are not moved). On the first of January the day before is last year, whose scores the
# table of this year does not show: the game is then played today and the graph is not checked.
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
export ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0
exec "$real_program" "\$@"
EOF
    chmod +x "$program"
}

step "a game won"
a_day_back
first_player Scorer
pick_game "Poker Square"
then_line "Main menu panel 3 shown" vclick $PANEL_SCORES
shot scores-empty
then_line "Main menu panel 0 shown" vclick $PANEL_GAME
win_poker_square won
ls "$prefs"/Scores/PokerSquare.sco >/dev/null 2>&1 || fail "no local scores file was written"
close_game

# Today: the statistics have a day before today, so their graph is drawn.
program=$real_program
returning_player
pick_game "Poker Square"

step "local table"
then_line "Main menu panel 3 shown" vclick $PANEL_SCORES
# A loaded machine may take a while for the frame: screenshots until the table shows.
for i in $(seq 20); do
    shot scores-local
    same_shots scores-empty scores-local 390x60+225+145 5 || break
done
drawn_region scores-local 390x240+225+145 "the local scores table" 4
same_shots scores-empty scores-local 390x60+225+145 5 && fail "the local table shows no score"

step "submit"
then_line "Popup shown: \[Your score was submitted" vclick $SCORES_SUBMIT
asked POST 10 || fail "the score was not sent to the service"
shot submitted
for i in $(seq 20); do
    shot submitted-closed
    same_shots submitted submitted-closed $SUBMITTED_POPUP 50 || break
done
same_shots submitted submitted-closed $SUBMITTED_POPUP 50 && fail "the submitted popup did not close by itself"

step "world list"
# The player's option to update the lists is off: the list is read when Update is pressed.
vclick $SCORES_WORLD
asked GET 3 || { vclick $SCORES_UPDATE; asked GET 20; } || fail "the world list was not asked of the service"
# The table shows the list once it has been read: screenshots until it differs from the local one.
for i in $(seq 20); do
    shot scores-world
    same_shots scores-local scores-world 390x240+225+145 5 || break
done
drawn_region scores-world 390x240+225+145 "the world list"
same_shots scores-local scores-world 390x240+225+145 5 && fail "the world list looks as the local table"

step statistics
then_line "Main menu panel 2 shown" vclick $PANEL_STATS
shot statistics
drawn_region statistics 410x320+215+105 "the statistics panel"
# The pie of a won game is all green; the graph of two days is drawn.
pie=$(mean statistics "$(region 40x40+298+158)")
read -r r g b <<<"$pie"
[ "$g" -gt $((r + 40)) ] || fail "statistics: the pie is not green for won games ($pie)"
[ "$history" -eq 1 ] && drawn_region statistics 282x63+289+300 "the history graph"
close_game

finish "scores test"
