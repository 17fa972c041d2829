#!/usr/bin/env bash
# whole_program.sh [<build folder>]: the whole program measured as a player starts it, beside the
# two solitaire programs a Linux player would pick instead (Debian's aisleriot, /usr/games/sol,
# and kpat, both playing Klondike), under a virtual X server with software OpenGL. It builds the
# game in the folder (default build-bench, configured as a Release build without sanitizers when
# it is new) and installs the two peers from Debian when they are missing. Then, run by run, the
# three take turns, each pinned to the same cores (BENCH_CORES, default 0-2) on a fresh home:
#   ours: a first start (a new player made; no service address, so no answer from the network;
#         its peak memory read before it is closed), then a returning player's start straight on
#         to the main menu, 20 s of the main menu at rest, New, Ctrl+N, 20 s of the dealt table
#         with nothing happening, and a card dragged in circles for 5 s;
#   a peer: its start with a dealt Klondike table, Ctrl+N, 20 s of the table with nothing
#         happening, and a card dragged in circles for 5 s.
# Repaints are seen the same way for the three: through the X server's DAMAGE extension
# (bench/x_probe.c). It prints the median of each figure over the runs (BENCH_RUNS, default 3),
# each program's beside the others', with ours over the cheaper peer's. It asserts nothing.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$build"
fi
"$root/tools/setup" >/dev/null || exit 1
peers_missing=()
[ -x /usr/games/sol ] || peers_missing+=(aisleriot)
[ -x /usr/games/kpat ] || peers_missing+=(kpat)
if [ ${#peers_missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "installing ${peers_missing[*]} from Debian" >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${peers_missing[@]}" >/dev/null ||
        exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
fi
cmake --build "$build" --target Corvella_DX9 e2e_write_settings e2e_close_window -j"${BENCH_JOBS:-2}" >/dev/null || exit 1
probe=$build/x_probe
cc -O2 -o "$probe" "$root/bench/x_probe.c" -lX11 -lXdamage -lXtst -lm || exit 1
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# Ours runs as a player runs it: without the frame-times file of the tests (CORVELLA_FRAME_TIMES),
# whose line written and flushed at each frame would count in its processor time.
unset CORVELLA_FRAME_TIMES
# A sanitizer build (as a test build folder) keeps to the tests' leak suppressions.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:intercept_tls_get_addr=0
program=$build/bin/Corvella_DX9
write_settings=$build/tests-bin/e2e_write_settings
close_window=$build/tests-bin/e2e_close_window
out=$build/bench-out
cores=${BENCH_CORES:-0-2}
runs=${BENCH_RUNS:-3}
cd "$build/bin" || exit 1
source "$root/tests/e2e/player_lib.sh"
wait_tries=600
window_size="1024 768"
# The peers talk to a session bus; one for the whole batch.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || exit 1
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
bus_pid=${bus##*$'\n'}
trap 'kill "$bus_pid" 2>/dev/null' EXIT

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
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu_percent() {
    local a b
    a=$(cpu_ticks)
    sleep "$1"
    b=$(cpu_ticks)
    percent "$a" "$b" "$1"
}
percent() { echo "$((($2 - $1) * 1000 / ($(getconf CLK_TCK) * $3)))" | sed 's/^\(.\)$/0\1/; s/\(.\)$/.\1/'; }
memory() { grep -E "^$1:" "/proc/$pid/status" | awk '{printf "%.1f", $2 / 1024}'; }
# launch: starts our program on the cores and sets t0.
launch() {
    run=$((run + 1))
    [ -f "$log" ] && mv "$log" "$out/run$((run - 1)).log"
    t0=$(now)
    taskset -c "$cores" "$program" >"$out/run$run.out" 2>&1 &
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
# drag <x> <y>: the card at that window point dragged in circles for 5 s; sets cpu_drag and rate.
drag() {
    local a b result
    a=$(cpu_ticks)
    result=$("$probe" drag "$wid" "$1" "$2" 60 5)
    b=$(cpu_ticks)
    cpu_drag=$(percent "$a" "$b" 5)
    rate=$(echo "$result" | awk '{print $3}')
    # A drag that moved nothing (the card not taken) says nothing of a drag's cost.
    [ "${rate%%.*}" -ge 1 ] 2>/dev/null || cpu_drag=-
}

declare -A R
# put <program> <figure> <value>: one run's value.
put() { R[$1,$2]="${R[$1,$2]:-} $3"; }

measure_ours() {
    fresh_home
    # First start: the start screen, a new player; the start screen's always-continue is ticked so
    # that the next start goes straight on.
    launch
    t_frame=$(seen "Game frame drawn")
    t_first=$(seen "$(shown uUSR)")
    put ours first_window "$(ms "$t0" "$t_frame")"
    put ours first_screen "$(ms "$t0" "$t_first")"
    xdotool windowfocus "$wid" 2>/dev/null
    then_screen uNEW click START_NEW
    new_player Bench N
    # The first start's peak, read before its program is closed, once the main menu is shown
    # (the player's graphics, its table picture and its decks are made on the way there).
    seen "Screen 1, game state 2" >/dev/null
    sleep 1
    put ours first_hwm "$(memory VmHWM)"
    close_game
    launch
    seen "$(shown uUSR)" >/dev/null
    xdotool windowfocus "$wid" 2>/dev/null
    click START_ALWAYS
    then_screen 1 click START_CONTINUE
    close_game

    # The returning player's start, straight on to the main menu (its first frame shown: the
    # frame's tick is followed by the next tick's "Screen 1, game state 2").
    launch
    t_frame=$(seen "Game frame drawn")
    t_menu=$(seen "Screen 1, game state 2")
    put ours start_window "$(ms "$t0" "$t_frame")"
    put ours start_menu "$(ms "$t0" "$t_menu")"
    xdotool windowfocus "$wid" 2>/dev/null
    vmove 300 470
    sleep 3
    put ours cpu_menu "$(cpu_percent 20)"
    n=$(count "Screen 0, game state 3")
    # The pointer rests on New; the button acts on its release, so the time runs from there to
    # the tick after the dealt table's first frame.
    vmove $(at MAIN_NEW)
    sleep 0.3
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
    t_click=$(now)
    t_dealt=$(seen "Screen 0, game state 3" $((n + 1)))
    put ours to_deal "$(ms "$t_click" "$t_dealt")"
    sleep 6
    vmove 300 470
    sleep 1
    shot dealt
    put ours ctrl_n "$("$probe" key "$wid" n)"
    sleep 6
    vmove 300 470
    sleep 2
    put ours cpu_table "$(cpu_percent 20)"
    put ours hwm "$(memory VmHWM)"
    put ours rss "$(memory VmRSS)"
    # The first column's card dragged in circles (and let go where it was).
    drag "$(px 164)" "$(py 128)"
    put ours cpu_drag "$cpu_drag"
    put ours drag_rate "$rate"
    close_game
}

# measure_peer <name> <program> <arguments>...: a peer on a fresh home: its start to its window
# mapped, Ctrl+N, the table at rest and the drag of its first column's card.
measure_peer() {
    local name=$1 t w x y
    shift
    local home=$out/peer-home
    rm -rf "$home"
    mkdir -p "$home"
    t0=$(now)
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        taskset -c "$cores" "$@" >"$out/$name.out" 2>&1 &
    pid=$!
    w=""
    for _ in $(seq 1500); do
        w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -1)
        [ -n "$w" ] && break
        sleep 0.01
    done
    t=$(now)
    [ -n "$w" ] || { echo "$name showed no window" >&2; kill "$pid"; wait "$pid"; return; }
    wid=$w
    put "$name" first_window "$(ms "$t0" "$t")"
    put "$name" start_window "$(ms "$t0" "$t")"
    sleep 4
    xdotool mousemove --window "$wid" 400 560
    sleep 1
    put "$name" ctrl_n "$("$probe" key "$wid" n)"
    sleep 3
    put "$name" cpu_table "$(cpu_percent 20)"
    put "$name" hwm "$(memory VmHWM)"
    # A peer's start is its dealt table: its first start's peak is the same figure.
    put "$name" first_hwm "$(memory VmHWM)"
    put "$name" rss "$(memory VmRSS)"
    case $name in
        aisleriot) x=58 y=310 ;;
        *) x=71 y=340 ;;
    esac
    drag "$x" "$y"
    put "$name" cpu_drag "$cpu_drag"
    put "$name" drag_rate "$rate"
    kill "$pid"
    wait "$pid" 2>/dev/null
}

for r in $(seq "$runs"); do
    echo "run $r of $runs" >&2
    measure_ours
    measure_peer aisleriot /usr/games/sol --variation=klondike
    measure_peer kpat /usr/games/kpat --gametype klondike
done

median() { tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# row <title> <figure> <unit> [lower is better: 1]
row() {
    local o a k cheaper ratio=""
    o=$(echo "${R[ours,$2]:-}" | median)
    a=$(echo "${R[aisleriot,$2]:-}" | median)
    k=$(echo "${R[kpat,$2]:-}" | median)
    cheaper=$(printf '%s\n%s\n' "$a" "$k" | grep -E '^[0-9.]+$' | sort -g | head -1)
    if [ -n "$cheaper" ] && [ "$o" != "-" ]; then
        ratio=$(awk -v o="$o" -v c="$cheaper" 'BEGIN { if (c > 0) printf "%.1f×", o / c; else if (o == 0) print "="; else print "∞" }')
    fi
    printf '%-52s | %12s | %12s | %12s | %s\n' "$1" "$o$3" "$a$3" "$k$3" "$ratio"
}
printf '%-52s | %12s | %12s | %12s | %s\n' "figure (median of $runs runs, cores $cores)" ours aisleriot kpat "ours / cheaper peer"
row "first start: start to the first window" first_window " ms"
row "first start: start to the start screen shown" first_screen " ms"
row "start to first window (ours: a returning player)" start_window " ms"
row "returning player: start to the main menu shown" start_menu " ms"
row "release of New to the dealt table shown" to_deal " ms"
row "Ctrl+N to the first repaint" ctrl_n " ms"
row "CPU, dealt table, nothing happening, 20 s" cpu_table " %"
row "CPU, main menu at rest, 20 s" cpu_menu " %"
row "CPU while dragging a card in circles, 5 s" cpu_drag " %"
row "repaints a second while dragging" drag_rate ""
row "VmHWM, dealt table" hwm " MiB"
row "VmHWM, first start (peers: their start)" first_hwm " MiB"
row "VmRSS, dealt table" rss " MiB"
