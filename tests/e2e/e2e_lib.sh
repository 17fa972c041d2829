# e2e_lib.sh: shell helpers of the whole-program tests, sourced by their driver scripts after they
# set log (the program's log), out (the output folder) and, for the screenshots, wid (the window).
# Every check that fails counts in failures.
failures=0

# --- Waiting without processes ---
# The drivers wait in steps of a tenth of a second many thousand times a run; a `sleep` process at
# each step, and a grep of the log at each step of a wait, cost more processor time than the
# program under test on a small machine. So `sleep` here waits for input on a pipe that nobody
# writes to (a shell builtin), and wait_for reads the log only when it has changed since the last
# look, and at least once a second.
e2e_nap_dir=$(mktemp -d)
mkfifo "$e2e_nap_dir/nap"
exec {e2e_nap_fd}<>"$e2e_nap_dir/nap"
rm -rf "$e2e_nap_dir"
sleep() {
    if [ $# -eq 1 ] && [[ $1 =~ ^[0-9]*\.?[0-9]+$ ]]; then
        local nothing
        read -r -t "$1" -u "$e2e_nap_fd" nothing
        return 0
    fi
    command sleep "$@"
}

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# game_driver <arguments of the driver>: the start every driver of the game program shares. Run by
# hand outside an X server, the driver runs itself again inside one; sets program, write_settings,
# close_window and out from its first four arguments (the driver reads any further ones itself).
game_driver() {
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
    fi
    program=$1
    write_settings=$2
    close_window=$3
    out=$4
}

# count <pattern>: the number of log lines matching the extended regular expression.
count() {
    local n
    n=$(grep -Ec -- "$1" "$log" 2>/dev/null)
    echo "${n:-0}"
}

# expect <pattern> <what>: the log has a line matching the extended regular expression.
expect() {
    grep -Eq -- "$1" "$log" || fail "$2 (no line matching '$1')"
}

# expect_closed: the log shows a whole close-down: the game, the player and the settings saved, and
# everything the game made on the device given back before the device went.
expect_closed() {
    expect "Game closing: the game, the player and the settings are saved" "closing saves"
    if grep -F "Graphics objects not released" "$log"; then fail "graphics left on the device at the close"; fi
}

# wait_for <pattern> [count]: waits up to wait_tries tenths of a second (15 s unless set) until the
# log has count lines matching. The log is read again once it is newer than the stamp written
# before the last read (a line written within the same clock tick as the stamp is seen at the
# next one-second look at the latest).
wait_for() {
    local want=${2:-1} tries=${wait_tries:-150} stamp=${out:-.}/.wait-stamp tries_done=0 quiet
    while :; do
        : 2>/dev/null >"$stamp"
        [ "$(count "$1")" -ge "$want" ] && return 0
        quiet=0
        while :; do
            if [ "$tries_done" -ge "$tries" ]; then
                fail "timed out waiting for '$1' (x$want)"
                return 1
            fi
            sleep 0.1
            tries_done=$((tries_done + 1))
            quiet=$((quiet + 1))
            [ "$quiet" -ge 10 ] && break
            [[ "$log" -nt "$stamp" ]] && break
        done
    done
}

# shot <name>: a screenshot of the window, kept in the output folder.
shot() {
    sleep 0.4
    # Quick compression: the tests take hundreds of screenshots.
    import -window "$wid" -quality 10 "$out/$1.png" 2>/dev/null || fail "no screenshot $1"
}

# mean <shot> <w>x<h>+<x>+<y>: the mean colour of a region as "r g b" (0..255).
mean() {
    convert "$out/$1.png" -crop "$2" +repage -resize 1x1\! -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info: 2>/dev/null
}

# differ <a> <b> <minimum>: the two colours differ by at least minimum in some channel.
differ() {
    local -a a=($1) b=($2)
    for i in 0 1 2; do
        local d=$((a[i] - b[i]))
        [ ${d#-} -ge "$3" ] && return 0
    done
    return 1
}

# start_program <program> <window title>: clears the log and the screenshots, starts the program
# with its log at $log and its output in <out>/program.out (pid), waits for its "ready" line,
# finds its window (wid) and gives it the focus, and counts failed start-up checks of its own.
# Ends the script when the program does not get ready or its window does not appear.
start_program() {
    rm -f "$log" "$out"/*.png
    CORVELLA_E2E_LOG=$log "$1" >"$out/program.out" 2>&1 &
    pid=$!
    wait_for "^ready$" || { kill $pid; cat "$out/program.out"; exit 1; }
    wid=$(xdotool search --name "^$2\$" 2>/dev/null | tail -1)
    if [ -z "$wid" ]; then
        fail "the window did not appear"
        kill $pid
        exit 1
    fi
    xdotool windowfocus "$wid"
    grep -q "^FAIL" "$log" && fail "the program's start-up checks failed"
}

# program_ended <pid> <tenths>: waits up to that many tenths of a second for the program to end
# (ends it when it does not) and checks its exit code.
program_ended() {
    local pid=$1
    for _ in $(seq "$2"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "the program did not end"
        kill "$pid"
    fi
    wait "$pid"
    local code=$?
    [ $code -eq 0 ] || fail "exit code $code"
}

# end_program <pid>: asks nothing; waits up to 10 s for the program to end, then checks its exit
# code, its own checks, its close-down and the sanitizers' output in <out>/program.out.
end_program() {
    program_ended "$1" 100
    grep "^FAIL" "$log" && fail "the program's own checks failed"
    grep -q "^cb ExitCB" "$log" || fail "the program did not close down"
    grep -Ei "runtime error|AddressSanitizer|LeakSanitizer" "$out/program.out" && fail "sanitizer report"
}

# stub_saw <pattern> [times]: waits up to 3 s until at least that many lines (one unless told) of
# the stand-in's output match the extended pattern. The stand-in reports what it answered every
# 0.2 s, so a request the program already has its answer to may not be in the output yet.
stub_saw() {
    local _ n
    for _ in $(seq 30); do
        n=$(grep -Ec "$1" "$out/stub.out" 2>/dev/null)
        [ "${n:-0}" -ge "${2:-1}" ] && return 0
        sleep 0.1
    done
    return 1
}

# start_stub <stand-in program> <what>: starts a loopback stand-in of a service with its output in
# <out>/stub.out and its standard input on a pipe the script holds open (descriptor 7): the
# stand-in ends when the script does. Waits up to 15 s for the base address it prints as its first
# line and sets address and stub_pid; the script's exit then ends the program (pid) and the
# stand-in. Ends the script when the stand-in gives no address.
start_stub() {
    local fifo=$out/stub.in _
    rm -f "$fifo"
    mkfifo "$fifo"
    "$1" <"$fifo" >"$out/stub.out" 2>&1 &
    stub_pid=$!
    exec 7>"$fifo"
    trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exec 7>&-; wait $stub_pid 2>/dev/null' EXIT
    address=
    for _ in $(seq 150); do
        address=$(head -1 "$out/stub.out" 2>/dev/null)
        [[ "$address" =~ ^http://127\.0\.0\.1:[0-9]+$ ]] && return 0
        kill -0 "$stub_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "FAIL: the $2 did not start (${address:-no address}): $(tail -3 "$out/stub.out" 2>/dev/null)"
    exit 1
}
