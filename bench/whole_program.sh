#!/usr/bin/env bash
# whole_program.sh [<build folder>]: the whole program measured as a player starts it, beside the
# two solitaire programs a Linux player would pick instead (Debian's aisleriot, /usr/games/sol,
# and kpat, both playing Klondike), under a virtual X server with software OpenGL. It builds the
# game in the folder (default build-bench, configured as a Release build without sanitizers when
# it is new) and installs the two peers from Debian when they are missing. Then, run by run, the
# three take turns, each pinned to the same cores (BENCH_CORES, default 0-2) on a fresh home:
#   ours: a first start on an empty home (the start-up settings window shown and answered with
#         Windowed and Play, a new player made; no service address, so no answer from the
#         network; its peak memory read at the main menu before it is closed), then a returning
#         player's start straight on to the main menu, 20 s of the main menu at rest, New, Ctrl+N,
#         20 s of the dealt table with nothing happening, and a card dragged in circles for 5 s;
#         then (unless BENCH_LONG=0) a long session: a returning player's start, a deck made in the
#         designer and a board in the editor, every options page opened, ten deals, the window
#         switched to full screen and back twice, and back at the main menu its memory beside the
#         same start's before the session;
#   a peer: its start with a dealt Klondike table, Ctrl+N, 20 s of the table with nothing
#         happening, and a card dragged in circles for 5 s.
# Repaints are seen the same way for the three: through the X server's DAMAGE extension
# (bench/x_probe.c); the window is given the input focus before a key is sent, and the new deal's
# repaint is looked for above the window's bottom bar (a status bar that repaints as Control goes
# down). Wakes are the main thread's voluntary context switches over the rest. It prints the
# median of each figure over the runs (BENCH_RUNS, default 3) with the spread of the runs
# (lowest-highest) beside it, each program's beside the others', with ours over the cheaper
# peer's. It asserts nothing. BENCH_PEERS=0 measures ours alone; BENCH_PROGRAM=<file> runs that
# build of ours instead (a copy kept in the folder's bin, to compare two builds in turns);
# BENCH_PERF=<file> keeps a perf profile of our drag in that file (the sampling adds a little to
# that run's figure).
# BENCH_ONLY picks one part:
#   rest:  ours alone for the rests (the starts, the main menu, the options screen and the dealt
#          table at rest, and their memory), without the new deal's repaint, the drag and the long
#          session;
#   drag:  the drag alone (ours after its first start, which makes the returning player's home,
#          and the peers');
#   long:  only the first start (which makes the returning player) and the long session, with its
#          VmHWM after each part of it;
#   start: only a returning player's start to the main menu (a first start made once);
#   ctrln: only Ctrl+N (ours, and aisleriot's unless BENCH_PEERS=0).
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
cmake --build "$build" --target Corvella_DX9 e2e_close_window -j"${BENCH_JOBS:-2}" >/dev/null || exit 1
probe=$build/x_probe
cc -O2 -o "$probe" "$root/bench/x_probe.c" -lX11 -lXdamage -lXtst -lm || exit 1
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
# Ours runs as a player runs it: without the frame-times file of the tests (CORVELLA_FRAME_TIMES),
# whose line written and flushed at each frame would count in its processor time.
unset CORVELLA_FRAME_TIMES
# A sanitizer build (as a test build folder) keeps to the tests' leak suppressions.
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:intercept_tls_get_addr=0
program=${BENCH_PROGRAM:-$build/bin/Corvella_DX9}
close_window=$build/tests-bin/e2e_close_window
out=$build/bench-out
cores=${BENCH_CORES:-0-2}
runs=${BENCH_RUNS:-3}
only=${BENCH_ONLY:-}
[ "$only" = rest ] && BENCH_PEERS=0 BENCH_LONG=0
cd "$build/bin" || exit 1
source "$root/tests/e2e/player_lib.sh"
source "$root/tests/e2e/options_lib.sh"
wait_tries=600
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
# rest_figures <seconds>: the processor time of all the program's threads over that time, in per
# cent of one core (rest_cpu), and how often its main thread woke a second (rest_wakes: its
# voluntary context switches, each the end of a wait; a preemption by a busy machine's other work
# is no wake of the program's). The time is the scheduler's count in
# nanoseconds of each live thread (the clock ticks of /proc/<pid>/stat, a hundredth of a second,
# are the whole of a quiet program's 20 s).
# A thread that ends between the two readings takes its time with it: the time counted is that of
# the threads found at both (cpu_ticks prints "<thread> <ns>" lines, percent joins them).
cpu_ticks() {
    local t
    for t in /proc/"$pid"/task/*; do
        read -r n _ <"$t/schedstat" 2>/dev/null && echo "${t##*/}:$n"
    done | tr '\n' ' '
}
# main_cpu_ms: the processor time of the program's main thread so far, in ms (a start's figure
# that waiting for the machine's other work does not lengthen).
main_cpu_ms() { awk '{ printf "%d", $1 / 1e6 }' "/proc/$pid/task/$pid/schedstat"; }
switches() { awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$pid/task/$pid/status"; }
rest_figures() {
    local a b sa sb
    a=$(cpu_ticks)
    sa=$(switches)
    sleep "$1"
    b=$(cpu_ticks)
    sb=$(switches)
    rest_cpu=$(percent "$a" "$b" "$1")
    rest_wakes=$(awk -v a="$sa" -v b="$sb" -v s="$1" 'BEGIN { printf "%.1f", (b - a) / s }')
}
# Two decimals: the rests' figures are hundredths of a per cent.
percent() {
    awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN {
        n = split(a, x, " "); for (i = 1; i <= n; i++) { split(x[i], p, ":"); was[p[1]] = p[2] }
        n = split(b, x, " "); for (i = 1; i <= n; i++) { split(x[i], p, ":"); if (p[1] in was) d += p[2] - was[p[1]] }
        printf "%.3f", d / (s * 1e7) }'
}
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
# drag <x> <y> [ours]: the card at that window point dragged in circles for 5 s; sets cpu_drag and
# rate.
drag() {
    local a b result
    a=$(cpu_ticks)
    # BENCH_PERF=<file>: a profile of the drag (ours only) kept in that file (BENCH_PERF_CALLS: how
    # perf follows the calls, default -g; --call-graph=dwarf sees through libraries without frames).
    local perf_pid=""
    if [ -n "${BENCH_PERF:-}" ] && [ "${3:-}" = ours ]; then
        perf record -q -F 2000 ${BENCH_PERF_CALLS:--g} -p "$pid" -o "$BENCH_PERF" -- sleep 5 >/dev/null 2>&1 &
        perf_pid=$!
    fi
    result=$("$probe" drag "$wid" "$1" "$2" 60 5)
    b=$(cpu_ticks)
    [ -n "$perf_pid" ] && wait "$perf_pid"
    cpu_drag=$(percent "$a" "$b" 5)
    rate=$(echo "$result" | awk '{print $3}')
    # A drag that moved nothing (the card not taken) says nothing of a drag's cost.
    [ "${rate%%.*}" -ge 1 ] 2>/dev/null || cpu_drag=-
}

declare -A R
# put <program> <figure> <value>: one run's value.
put() { R[$1,$2]="${R[$1,$2]:-} $3"; }

# empty_home: a home with nothing in it, not even the settings file: the first start shows the
# start-up settings window. Sets log and settings once the program has made its preference folder
# (find_log). Its cache folder is empty too, so the first start is cold: software OpenGL compiles
# every drawing program and keeps them in $XDG_CACHE_HOME/mesa_shader_cache. The returning
# player's starts that follow on the same home take them from there, as on a player's own home
# (about 0.4 s of processor time less; the compiler's code is paged in all the same).
empty_home() {
    rm -rf "$out"
    mkdir -p "$out/home" "$out/data" "$out/config" "$out/cache"
    out=$(cd "$out" && pwd)
    export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache
    export USER=tester LOGNAME=tester
    export CORVELLA_LAYOUT_DUMP=$out/layouts
    log=$out/no-log-yet
}
find_log() {
    local f
    for _ in $(seq 600); do
        f=$(find "$out/data" "$out/config" "$out/home" -name LogFile.txt 2>/dev/null | head -1)
        [ -n "$f" ] && break
        sleep 0.01
    done
    log=$f
    settings=$(dirname "$f")/Resolution.dat
}

# dialog_click <x> <y>: a click at a pixel of the start-up settings window.
dialog_click() {
    xdotool mousemove --window "$dlg" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# measure_first: the first start on an empty home, as a new player sees it: the start-up settings
# window (answered with Windowed and Play), the start screen, a new player made, the main menu.
measure_first() {
    local t_dialog t_play t_first
    empty_home
    run=$((run + 1))
    t0=$(now)
    taskset -c "$cores" "$program" >"$out/run$run.out" 2>&1 &
    pid=$!
    find_log
    dlg=$(dialog_window)
    t_dialog=$(now)
    [ -n "$dlg" ] || { echo "the first start showed no settings window" >&2; kill "$pid"; wait "$pid"; return 1; }
    put ours first_dialog "$(ms "$t0" "$t_dialog")"
    wait_for "Start-up settings dialog shown" >/dev/null
    then_line "Start-up settings dialog: windowed chosen" dialog_click 330 229 >/dev/null
    dialog_click 289 510
    t_play=$(now)
    seen "Game frame drawn" >/dev/null
    for _ in $(seq 600); do
        wid=$(game_window)
        [ -n "$wid" ] && [ "$wid" != "$dlg" ] && break
        sleep 0.05
    done
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
    t_first=$(seen "$(shown uUSR)")
    put ours first_screen "$(ms "$t_play" "$t_first")"
    xdotool windowfocus "$wid" 2>/dev/null
    then_screen uNEW click START_NEW
    new_player Bench N
    # The first start's peak, read before its program is closed, once the main menu is shown
    # (the player's graphics, its table picture and its decks are made on the way there).
    seen "Screen 1, game state 2" >/dev/null
    sleep 1
    put ours first_hwm "$(memory VmHWM)"
    put ours first_rss "$(memory VmRSS)"
    # The start-up settings window turned off on the options' start-up page, as a returning
    # player who has chosen their settings has it.
    then_screen 6 click MAIN_OPTIONS
    then_line "Options page \[Startup\] shown" vclick $(segment_of Options Type 5 10)
    then_line "Popup shown: \[The startup window will no longer be shown" vclick $(segment_of Options ShowResWin 0 2)
    then_line "Popup answered: 1" keys Return
    close_game
    # The start screen's always-continue is ticked so that the next start goes straight on.
    launch
    seen "$(shown uUSR)" >/dev/null
    xdotool windowfocus "$wid" 2>/dev/null
    click START_ALWAYS
    then_screen 1 click START_CONTINUE
    close_game
}

measure_ours() {
    measure_first || return
    if [ "${BENCH_ONLY:-}" = long ]; then
        measure_long
        return
    fi
    # The returning player's start, straight on to the main menu (its first frame shown: the
    # frame's tick is followed by the next tick's "Screen 1, game state 2").
    launch
    t_frame=$(seen "Game frame drawn")
    t_menu=$(seen "Screen 1, game state 2")
    put ours start_main_cpu "$(main_cpu_ms)"
    put ours start_window "$(ms "$t0" "$t_frame")"
    put ours start_menu "$(ms "$t0" "$t_menu")"
    xdotool windowfocus "$wid" 2>/dev/null
    vmove 300 470
    sleep 3
    [ "${BENCH_ONLY:-}" = drag ] && { measure_drag_only; return; }
    rest_figures 20
    put ours cpu_menu "$rest_cpu"
    put ours wakes_menu "$rest_wakes"
    put ours menu_hwm "$(memory VmHWM)"
    if [ "$only" = rest ]; then
        # A screen of the toolkit with nothing of its own to look at: the options' first page.
        then_screen 6 click MAIN_OPTIONS
        vmove 300 470
        sleep 3
        rest_figures 20
        put ours cpu_options "$rest_cpu"
        put ours wakes_options "$rest_wakes"
        then_screen 1 click_on Options STD_HIDE
        vmove 300 470
        sleep 2
    fi
    n=$(count "Screen 0, game state 3")
    # The pointer rests on New; the button acts on its release, so the time runs from there to
    # the tick after the dealt table's first frame.
    press_new
    t_click=$(now)
    t_dealt=$(seen "Screen 0, game state 3" $((n + 1)))
    put ours to_deal "$(ms "$t_click" "$t_dealt")"
    sleep 6
    vmove 300 470
    sleep 1
    shot dealt
    # The bottom bar (its last 20 of 480 virtual rows) repaints as Control goes down.
    [ "$only" = rest ] || put ours ctrl_n "$("$probe" key "$wid" n $(((20 * win_h + 479) / 480)))"
    sleep 6
    vmove 300 470
    sleep 2
    rest_figures 20
    put ours cpu_table "$rest_cpu"
    put ours wakes_table "$rest_wakes"
    put ours hwm "$(memory VmHWM)"
    put ours rss "$(memory VmRSS)"
    if [ "$only" = rest ]; then
        close_game
        return
    fi
    drag_first_card
    close_game
    [ "${BENCH_LONG:-1}" = 0 ] || measure_long
}

# press_new: the main menu's New pressed and let go.
press_new() {
    vmove $(at MAIN_NEW)
    sleep 0.3
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
}

# drag_first_card: the dealt table's first column's card dragged in circles (and let go where it
# was).
drag_first_card() {
    drag "$(px 164)" "$(py 128)" ours
    put ours cpu_drag "$cpu_drag"
    put ours drag_rate "$rate"
}

# measure_drag_only: from the main menu, New and the drag of the dealt table's first column's card.
measure_drag_only() {
    n=$(count "Screen 0, game state 3")
    press_new
    seen "Screen 0, game state 3" $((n + 1)) >/dev/null
    sleep 6
    vmove 300 470
    sleep 2
    drag_first_card
    close_game
}

# alt_enter: the window switched between full screen and a window; waits for its first frame and
# finds the window again.
alt_enter() {
    local created
    created=$(count "Game frame drawn")
    xdotool key alt+Return
    wait_for "Game frame drawn" $((created + 1))
    sleep 1
    wid=$(game_window)
    xdotool windowfocus "$wid" 2>/dev/null
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
}

# measure_long: a returning player's session with much in it, its memory at the main menu after
# it beside the same start's before it: a deck made in the designer, a board made in the editor,
# every options page opened, ten deals (New, then Ctrl+N), full screen and back twice.
measure_long() {
    local i dealt
    launch
    seen "Screen 1, game state 2" >/dev/null
    xdotool windowfocus "$wid" 2>/dev/null
    vmove 300 470
    sleep 3
    put ours plain_rss "$(memory VmRSS)"
    put ours plain_hwm "$(memory VmHWM)"
    wait_tries=600
    open_options
    visit_all long
    put ours hwm_pages "$(memory VmHWM)"
    visit 3 long
    then_line "Popup shown: \[Enter a name for the new deck" click DECK_NEW
    sleep 0.3
    xdotool type --delay 60 "Long"
    then_screen cDGN keys Return
    sleep 1
    then_line "Deck chooser: deck" click_on DeckGen STD_HIDE
    put ours hwm_deck "$(memory VmHWM)"
    visit 4 long
    then_line "Popup shown: " click_on Options Create
    sleep 0.3
    xdotool type --delay 60 "Long"
    then_line "Popup answered: 1" keys Return
    wait_for "Board editor shown: \[Long\], its table"
    sleep 1
    then_line "Options page \[Boards\] shown" click_on Options Close
    then_screen 1 click_on Options STD_HIDE
    put ours hwm_board "$(memory VmHWM)"
    dealt=$(count "Game \[.*\] dealt")
    then_line "Game \[.*\] dealt" click MAIN_NEW
    sleep 3
    for i in 2 3 4 5 6 7 8 9 10; do
        vmove 300 470
        chord ctrl n "Game \[.*\] dealt"
        sleep 2
    done
    put ours long_deals $(($(count "Game \[.*\] dealt") - dealt))
    put ours hwm_deals "$(memory VmHWM)"
    alt_enter
    alt_enter
    alt_enter
    alt_enter
    shot long-table
    then_screen 17 vclick $COLUMN_CORNER
    then_screen 1 click COLUMN_MAIN
    vmove 300 470
    sleep 3
    shot long-menu
    put ours long_rss "$(memory VmRSS)"
    put ours long_hwm "$(memory VmHWM)"
    wait_tries=600
    close_game
}

# measure_peer <name> <program> <arguments>...: a peer on a fresh home: its start to its window
# mapped, Ctrl+N, the table at rest and the drag of its first column's card.
measure_peer() {
    local name=$1 t w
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
    if [ "${BENCH_ONLY:-}" = drag ]; then
        sleep 3
        measure_peer_drag "$name"
        return
    fi
    # Their status bars, under the table, are about 30 pixels high.
    put "$name" ctrl_n "$("$probe" key "$wid" n 30)"
    sleep 3
    rest_figures 20
    put "$name" cpu_table "$rest_cpu"
    put "$name" wakes_table "$rest_wakes"
    put "$name" hwm "$(memory VmHWM)"
    # A peer's start is its dealt table: its first start's peak is the same figure.
    put "$name" first_hwm "$(memory VmHWM)"
    put "$name" rss "$(memory VmRSS)"
    measure_peer_drag "$name"
}

# measure_peer_drag <name>: the peer's first column's card dragged in circles; the peer is closed.
measure_peer_drag() {
    local x y
    case $1 in
        aisleriot) x=58 y=310 ;;
        *) x=71 y=340 ;;
    esac
    drag "$x" "$y"
    put "$1" cpu_drag "$cpu_drag"
    put "$1" drag_rate "$rate"
    kill "$pid"
    wait "$pid" 2>/dev/null
}

# measure_start: BENCH_ONLY=start: a first start once (the returning player made), then a
# returning player's start to the main menu shown, once a run.
measure_start() {
    [ -n "${start_home_made:-}" ] || { measure_first || return; start_home_made=1; }
    launch
    t_frame=$(seen "Game frame drawn")
    t_menu=$(seen "Screen 1, game state 2")
    put ours start_main_cpu "$(main_cpu_ms)"
    put ours start_window "$(ms "$t0" "$t_frame")"
    put ours start_menu "$(ms "$t0" "$t_menu")"
    sleep 1
    close_game
}

# measure_ctrln: BENCH_ONLY=ctrln: a returning player's start, New, then Ctrl+N to the first
# repaint above the bottom bar, once a run.
measure_ctrln() {
    [ -n "${start_home_made:-}" ] || { measure_first || return; start_home_made=1; }
    launch
    seen "Screen 1, game state 2" >/dev/null
    xdotool windowfocus "$wid" 2>/dev/null
    vmove 300 470
    sleep 1
    then_line "Game \[.*\] dealt" click MAIN_NEW
    sleep 4
    vmove 300 470
    sleep 1
    put ours ctrl_n "$("$probe" key "$wid" n $(((20 * win_h + 479) / 480)))"
    sleep 2
    close_game
}

for r in $(seq "$runs"); do
    echo "run $r of $runs" >&2
    case ${BENCH_ONLY:-} in
        start) measure_start; continue ;;
        ctrln)
            measure_ctrln
            [ "${BENCH_PEERS:-1}" = 0 ] && continue
            measure_peer aisleriot /usr/games/sol --variation=klondike
            continue
            ;;
    esac
    measure_ours
    [ "${BENCH_PEERS:-1}" = 0 ] && continue
    measure_peer aisleriot /usr/games/sol --variation=klondike
    measure_peer kpat /usr/games/kpat --gametype klondike
done

median() { tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# spread: the lowest and the highest of the runs, "lo-hi" (nothing for fewer than two runs).
spread_of() { tr ' ' '\n' | grep -E '^[0-9.]+$' | sort -g | awk '{ v[NR] = $1 } END { if (NR > 1) printf "%s-%s", v[1], v[NR] }'; }
# cell <program> <figure> <unit>: the median with its spread.
cell() {
    local m sp
    m=$(echo "${R[$1,$2]:-}" | median)
    sp=$(echo "${R[$1,$2]:-}" | spread_of)
    if [ "$m" = "-" ]; then echo "-"; elif [ -n "$sp" ]; then echo "$m$3 ($sp)"; else echo "$m$3"; fi
}
# row <title> <figure> <unit>
row() {
    local o a k cheaper ratio=""
    o=$(echo "${R[ours,$2]:-}" | median)
    a=$(echo "${R[aisleriot,$2]:-}" | median)
    k=$(echo "${R[kpat,$2]:-}" | median)
    cheaper=$(printf '%s\n%s\n' "$a" "$k" | grep -E '^[0-9.]+$' | sort -g | head -1)
    if [ -n "$cheaper" ] && [ "$o" != "-" ]; then
        ratio=$(awk -v o="$o" -v c="$cheaper" 'BEGIN { if (c > 0) printf "%.1f×", o / c; else if (o == 0) print "="; else print "∞" }')
    fi
    printf '%-54s | %-24s | %-24s | %-24s | %s\n' "$1" "$(cell ours "$2" "$3")" "$(cell aisleriot "$2" "$3")" \
        "$(cell kpat "$2" "$3")" "$ratio"
}
printf '%-54s | %-24s | %-24s | %-24s | %s\n' "figure: median (lowest-highest) of $runs runs, cores $cores" ours aisleriot kpat "ours / cheaper peer"
row "first start: start to the settings window shown" first_dialog " ms"
row "first start: Play to the start screen shown" first_screen " ms"
row "start to first window (ours: a returning player)" start_window " ms"
row "returning player: start to the main menu shown" start_menu " ms"
row "returning player: main thread's processor time to the menu" start_main_cpu " ms"
row "release of New to the dealt table shown" to_deal " ms"
row "Ctrl+N to the first repaint above the bottom bar" ctrl_n " ms"
row "CPU, dealt table, nothing happening, 20 s" cpu_table " %"
row "wakes a second, dealt table (main thread)" wakes_table ""
row "CPU, main menu at rest, 20 s" cpu_menu " %"
row "wakes a second, main menu (main thread)" wakes_menu ""
row "CPU, options screen at rest, 20 s (BENCH_ONLY=rest)" cpu_options " %"
row "wakes a second, options screen (main thread)" wakes_options ""
row "CPU while dragging a card in circles, 5 s" cpu_drag " %"
row "repaints a second while dragging" drag_rate ""
row "VmHWM, dealt table" hwm " MiB"
row "VmRSS, dealt table" rss " MiB"
row "VmHWM, first start at the main menu (peers: start)" first_hwm " MiB"
row "VmRSS, first start at the main menu" first_rss " MiB"
row "VmHWM, returning player at the main menu" menu_hwm " MiB"
if [ "${BENCH_LONG:-1}" != 0 ]; then
    row "long session: deals played" long_deals ""
    row "long session: VmRSS at its start's main menu" plain_rss " MiB"
    row "long session: VmRSS back at the main menu" long_rss " MiB"
    row "long session: VmHWM at its start's main menu" plain_hwm " MiB"
    row "long session: VmHWM back at the main menu" long_hwm " MiB"
    # Where the session's peak was reached: its VmHWM after each part of it.
    row "long session: VmHWM after every options page" hwm_pages " MiB"
    row "long session: VmHWM after the deck's making" hwm_deck " MiB"
    row "long session: VmHWM after the board's making" hwm_board " MiB"
    row "long session: VmHWM after the ten deals" hwm_deals " MiB"
fi
