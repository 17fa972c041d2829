#!/usr/bin/env bash
# whole_program.sh [<build folder>]: the whole program measured as a player starts it, under a
# virtual X server with software OpenGL. It builds the game in the folder (default build-bench,
# configured as a Release build without sanitizers when it is new), then starts it on a fresh
# home twice: a first start (a new player made) and a returning player's start (the player
# continued straight on). It prints one table: start to the first frame shown, start to the main
# menu, the click on New to the dealt table, peak and settled memory (VmHWM, VmRSS), the processor
# time of all the program's threads over 10 s in the main menu and over 10 s with a dealt table
# shown and nothing happening, and the time of a frame while the 52 cards of a Klondike deal fly.
# It reports; it asserts nothing.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$build"
fi
"$root/tools/setup" >/dev/null || exit 1
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
fi
cmake --build "$build" --target Corvella_DX9 e2e_write_settings e2e_close_window -j"${BENCH_JOBS:-2}" >/dev/null || exit 1
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
export CORVELLA_FRAME_TIMES=$build/bench-out.frames
# A sanitizer build (as a test build folder) keeps to the tests' leak suppressions.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:intercept_tls_get_addr=0
program=$build/bin/Corvella_DX9
write_settings=$build/tests-bin/e2e_write_settings
close_window=$build/tests-bin/e2e_close_window
out=$build/bench-out
cd "$build/bin" || exit 1
source "$root/tests/e2e/player_lib.sh"
wait_tries=600

now() { date +%s%N; }
ms() { echo $((($2 - $1) / 1000000)); }
# seen <pattern> [count]: the time the log first had that many lines matching (polled every 10 ms).
seen() {
    local want=${2:-1}
    for _ in $(seq 6000); do
        [ "$(count "$1")" -ge "$want" ] && { now; return 0; }
        sleep 0.01
    done
    echo 0
    return 1
}
# cpu_percent <seconds>: the processor time of all the program's threads over that time, in per cent
# of one core.
cpu_percent() {
    local hz a b
    hz=$(getconf CLK_TCK)
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep "$1"
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    echo "$(((b - a) * 1000 / (hz * $1)))" | sed 's/\(.\)$/.\1/'
}
memory() { grep -E "^$1:" "/proc/$pid/status" | awk '{printf "%.1f", $2 / 1024}'; }
# launch: starts the program and sets t0.
launch() {
    run=$((run + 1))
    [ -f "$log" ] && mv "$log" "$out/run$((run - 1)).log"
    t0=$(now)
    "$program" >"$out/run$run.out" 2>&1 &
    pid=$!
    for _ in $(seq 600); do
        wid=$(game_window)
        [ -n "$wid" ] && break
        sleep 0.05
    done
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
}

# measure <column>: the two starts on a fresh home; the results go into the arrays under column.
declare -A R
measure() {
    local c=$1
    fresh_home
    rm -f "$CORVELLA_FRAME_TIMES"
    # First start: the start screen, a new player; the start screen's always-continue is ticked so
    # that the next start goes straight on.
    launch
    t_frame=$(seen "Game frame drawn")
    t_first=$(seen "$(shown uUSR)")
    first_frame_new=$(ms "$t0" "$t_frame")
    first_screen_new=$(ms "$t0" "$t_first")
    xdotool windowfocus "$wid" 2>/dev/null
    then_screen uNEW vclick $START_NEW
    new_player Bench N
    close_game
    launch
    seen "$(shown uUSR)" >/dev/null
    xdotool windowfocus "$wid" 2>/dev/null
    vclick $START_ALWAYS
    then_screen 1 vclick $START_CONTINUE
    close_game

    # The returning player's start, straight on to the main menu (its first frame shown: the
    # frame's tick is followed by the next tick's "Screen 1, game state 2").
    launch
    t_frame=$(seen "Game frame drawn")
    t_menu=$(seen "Screen 1, game state 2")
    first_frame=$(ms "$t0" "$t_frame")
    to_menu=$(ms "$t0" "$t_menu")
    xdotool windowfocus "$wid" 2>/dev/null
    sleep 3
    cpu_menu=$(cpu_percent 10)
    n=$(count "Screen 0, game state 3")
    # The pointer rests on New; the button acts on its release, so the time runs from there to
    # the tick after the dealt table's first frame.
    vmove $MAIN_NEW
    sleep 0.3
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    t_click=$(now)
    t_dealt=$(seen "Screen 0, game state 3" $((n + 1)))
    to_deal=$(ms "$t_click" "$t_dealt")
    # The frames presented from the release to the dealt table's first one, from the frame log.
    deal_frames=$(awk -v a=$((t_click / 1000000)) -v b=$((t_dealt / 1000000)) '$1 >= a && $1 <= b && $2 == 1 { n++ } END { print n + 0 }' \
        "$CORVELLA_FRAME_TIMES")
    # The deal's cards fly: the frames drawn while they do, from the log's frame counts.
    sleep 6
    vmove 300 470
    sleep 2
    cpu_table=$(cpu_percent 10)
    hwm=$(memory VmHWM)
    rss=$(memory VmRSS)
    # The frames drawn from the click until the deal's cards have landed (the dealt line and 3 s).
    frames=$(awk -v a=$((t_click / 1000000)) -v b=$((t_dealt / 1000000 + 3000)) \
        '$1 >= a && $1 <= b && $2 == 1 { if (n) { d = $1 - last; sum += d; if (d > max) max = d } last = $1; n++ }
         END { if (n > 1) printf "mean %.1f ms, longest %d ms (%d frames)", sum / (n - 1), max, n; else print "none" }' \
        "$CORVELLA_FRAME_TIMES")
    close_game


    R[$c,first_frame_new]=$first_frame_new R[$c,first_screen_new]=$first_screen_new
    R[$c,first_frame]=$first_frame R[$c,to_menu]=$to_menu R[$c,to_deal]="$to_deal ms, $deal_frames frames"
    R[$c,hwm]=$hwm R[$c,rss]=$rss R[$c,cpu_menu]=$cpu_menu R[$c,cpu_table]=$cpu_table R[$c,frames]=$frames
}

# Every frame drawn and presented (as before the frame skip; no frame then counts as unchanged,
# so the loop never rests), then the program as it ships: unchanged frames neither drawn nor
# presented, and the loop resting on the window's events while the picture stands still.
export CORVELLA_DRAW_EVERY_FRAME=1
measure every
unset CORVELLA_DRAW_EVERY_FRAME
measure skip

row() { printf '%-48s | %-34s | %s\n' "$1" "${R[every,$2]}$3" "${R[skip,$2]}$3"; }
printf '%-48s | %-34s | %s\n' "measure" "every frame drawn" "frame skip and rest (shipped)"
row "first start: start to first frame shown" first_frame_new " ms"
row "first start: start to the start screen" first_screen_new " ms"
row "returning player: start to first frame shown" first_frame " ms"
row "returning player: start to the main menu shown" to_menu " ms"
row "release of New to the dealt table shown" to_deal ""
row "VmHWM (peak), dealt table" hwm " MiB"
row "VmRSS (settled), dealt table" rss " MiB"
row "CPU over 10 s, main menu (% of one core)" cpu_menu " %"
row "CPU over 10 s, dealt table, idle (% of one core)" cpu_table " %"
row "frame time while the deal's cards fly" frames ""
