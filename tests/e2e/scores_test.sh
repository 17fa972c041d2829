#!/usr/bin/env bash
# scores_test.sh <game program> <settings writer> <close helper> <output folder> <score stub>
# The main menu's statistics and scores panels opened as a player would, and the scores panel's
# world list read from the loopback stand-in of the high-score service. The program runs in a
# folder of its own that links the binaries folder's files and holds a Security.ini naming the
# stand-in's address. Checks: the log's panel lines, the requests the stand-in answered,
# screenshots of both panels with pixel checks of their tables.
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
PANEL_STATS="471 80"; PANEL_SCORES="574 80"
# The scores panel: the local/world choice and the update button.
SCORES_WORLD="310 127"; SCORES_UPDATE="312 402"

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
printf 'ScoresAddress=%s\n' "$address" >"$bin/Security.ini"
cd "$bin" || exit 1

step start
first_player Scorer
shot main-menu

step statistics
then_line "Main menu panel 2 shown" vclick $PANEL_STATS
shot statistics
drawn_region statistics 410x320+215+105 "the statistics panel"

step scores
then_line "Main menu panel 3 shown" vclick $PANEL_SCORES
shot scores-local
drawn_region scores-local 390x240+225+145 "the local scores table" 4

step world list
# asked <seconds>: waits until the stand-in has answered a list request.
asked() {
    for _ in $(seq $(($1 * 10))); do
        grep -q "^request GET /cgi-bin/common/scores/Scores.fcgi" "$out/stub.out" && return 0
        sleep 0.1
    done
    return 1
}
vclick $SCORES_WORLD
asked 10 || { vclick $SCORES_UPDATE; asked 10; } || fail "the world list was not asked of the service"
# The table shows the list once it has been read: screenshots until it differs from the local one.
for i in $(seq 20); do
    shot scores-world
    same_shots scores-local scores-world 390x240+225+145 5 || break
done
drawn_region scores-world 390x240+225+145 "the world list"
same_shots scores-local scores-world 390x240+225+145 5 && fail "the world list looks as the local table"
close_game

finish "scores test"
