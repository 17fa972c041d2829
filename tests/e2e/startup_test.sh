#!/usr/bin/env bash
# startup_test.sh <game program> <settings writer> <close helper> <output folder> <launcher>
# The first start of a fresh home as a player makes it, through the launcher (started from
# another folder, as the README's run command does) in an X server that offers three display
# modes:
#  1. the start-up settings dialog appears (shown by a process of its own that ends with it: the
#     game never holds the desktop toolkit); a display mode (800 x 600) is chosen in its list and
#     then Windowed, with the pointer and the keys; Play; without service addresses no internet
#     test and no new-version check run and no message box shows; the game starts in a window of the stored size, Resolution.dat holds the
#     choices, and Alt+Enter shows the chosen mode; a player is made and the start-up window is
#     turned off on the options' start-up page; the window's close button ends the game;
#  2. the next start goes straight to the game without the dialog;
#  3. the command line "CONFIGURATION" brings the dialog back; its close box ends the program with
#     exit code 0 and leaves the settings as they were.
# Checks: the log, Resolution.dat, the launcher's exit code, the started program's file and folder,
# the window sizes; screenshots stay in the output folder.
set -uo pipefail
program=$1
close_window=$3
out=$4
launcher=$5
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
source "$(dirname "$0")/player_lib.sh"
bin=$(cd "$(dirname "$program")" && pwd)
program=$bin/$(basename "$program")
launcher=$(cd "$(dirname "$launcher")" && pwd)/$(basename "$launcher")

rm -rf "$out"
mkdir -p "$out/home" "$out/data" "$out/config" "$out/cache" "$out/elsewhere"
out=$(cd "$out" && pwd)
export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CONFIG_HOME=$out/config XDG_CACHE_HOME=$out/cache
export USER=tester LOGNAME=tester
# The layouts drawn, where the points clicked are read from.
export CORVELLA_LAYOUT_DUMP=$out/layouts
log=
settings=

# Two more display modes beside the X server's own 1280 x 1024.
xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync &&
    xrandr --addmode screen 1024x768 &&
    xrandr --newmode 800x600 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync &&
    xrandr --addmode screen 800x600 || fail "could not add display modes to the X server"

# The game is not this script's child (the launcher starts it); its pid comes from its window.
game=
trap '[ -n "$game" ] && kill "$game" 2>/dev/null' EXIT

# find_log: waits for the program's log in the fresh home's preference folder; sets log, settings.
find_log() {
    local f
    for _ in $(seq 300); do
        f=$(find "$out/data" "$out/config" "$out/home" -name LogFile.txt 2>/dev/null | head -1)
        [ -n "$f" ] && break
        sleep 0.1
    done
    [ -n "$f" ] || { fail "no log file appeared"; exit 1; }
    log=$f
    settings=$(dirname "$f")/Resolution.dat
}

# byte <offset> / int16 <offset>: a field of Resolution.dat.
byte() { od -An -tu1 -j"$1" -N1 "$settings" | tr -d ' '; }
int16() { od -An -td2 -j"$1" -N2 "$settings" | tr -d ' '; }

# run_launcher: the launcher started from another folder; its exit code goes to launcher_code.
run_launcher() {
    run=$((run + 1))
    [ -n "$log" ] && [ -f "$log" ] && mv "$log" "$out/run$((run - 1)).log"
    [ -d "$CORVELLA_LAYOUT_DUMP" ] && mv "$CORVELLA_LAYOUT_DUMP" "$out/layouts.run$((run - 1))"
    (cd "$out/elsewhere" && exec "$launcher") >"$out/run$run.out" 2>&1
    launcher_code=$?
    [ "$launcher_code" -eq 1 ] || fail "run $run: the launcher ended with $launcher_code, not 1 (game started)"
}

# started_beside_launcher <pid>: the process runs the game program of the launcher's folder, in
# that folder.
started_beside_launcher() {
    [ "$(readlink "/proc/$1/exe")" = "$program" ] || fail "the launcher started $(readlink "/proc/$1/exe")"
    [ "$(readlink "/proc/$1/cwd")" = "$bin" ] || fail "the game runs in $(readlink "/proc/$1/cwd"), not $bin"
}

# dclick <x> <y>: a click at a pixel of the dialog.
dclick() {
    xdotool mousemove --window "$dlg" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# shown_windows: "<id> <w>x<h>" of every top-level window of the program's name that the X
# server shows (the game's window names itself in UTF-8, which xdotool's search does not read).
shown_windows() {
    local id size
    xwininfo -root -children 2>/dev/null | awk '/^ *0x[0-9a-f]+ "Free Corvella/ {print $1, $(NF-1)}' |
        while read -r id size; do
            xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id ${size%%+*}"
        done
}

# game_window: waits for the game's window (shown, of the program's name, not the dialog).
game_window() {
    local w
    for _ in $(seq 300); do
        w=$(shown_windows | awk '$2 != "584x546" {print $1; exit}')
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.1
    done
}

# size_of <window>: "WxH".
size_of() {
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ {print $2}'
}

# game_ended: waits up to 15 s for the game process to end.
game_ended() {
    for _ in $(seq 150); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game" 2>/dev/null; then
        fail "the game did not end"
        kill "$game"
    fi
    game=
}

# answer_boxes: answers the desktop message boxes of the internet test with Escape (OK for a
# message, No for the question whether to try again) until the game's first frame is drawn; each
# box is kept as a screenshot. Prints how many were answered.
answer_boxes() {
    local n=0 id
    for _ in $(seq 600); do
        grep -q "Game frame drawn" "$log" && break
        id=$(xwininfo -root -children 2>/dev/null | awk '/"Internet Test/ {print $1; exit}')
        if [ -z "$id" ]; then
            sleep 0.1
            continue
        fi
        n=$((n + 1))
        sleep 0.3
        import -window "$id" "$out/box-$n.png" 2>/dev/null
        xdotool windowfocus --sync "$id" 2>/dev/null
        xdotool key Escape
        for _ in $(seq 50); do
            xwininfo -id "$id" >/dev/null 2>&1 || break
            sleep 0.1
        done
    done
    echo "$n"
}

# --- Run 1: a fresh home ---
step run 1
run=0
run_launcher
find_log
dlg=$(dialog_window)
[ -n "$dlg" ] || { fail "the start-up dialog did not appear"; cat "$log"; exit 1; }
game=$(xdotool getwindowpid "$dlg")
started_beside_launcher "$game"
wait_for "Start-up settings dialog shown \(3 fullscreen modes\)"
[ "$(count "Game frame drawn")" -eq 0 ] || fail "the game drew before the dialog was answered"
shot_dialog() { sleep 0.4; import -window "$dlg" "$out/$1.png" 2>/dev/null || fail "no screenshot $1"; }
shot_dialog dialog-first
# shot_drawn <name>: the game window's screenshot once the start's fade from black shows a picture
# (its pixels spread), failing when it never does.
shot_drawn() {
    local sd
    for _ in $(seq 20); do
        shot "$1"
        sd=$(convert "$out/$1.png" -format "%[fx:int(1000*standard_deviation)]" info: 2>/dev/null)
        [ "${sd:-0}" -ge 20 ] && return 0
        sleep 0.25
    done
    fail "$1: the game window shows nothing (pixel spread ${sd:-none}/1000)"
}

# label_clear <shot> <label y> <list x> <list y> <list w> <what>: in the dialog's picture (places in
# dialog units, as the dialog lays them out), the label's letters end at least two rows of pixels
# above the top edge of the list under it: the first row, going down from the label, that is
# mostly darker than the dialog's ground is the list's edge, and the last row above it holding a
# dark pixel is the bottom of the label's letters.
label_clear() {
    local x=$(($3 * 23 / 10 + 6)) w=$(($5 * 23 / 10 - 12)) y=$(($2 * 2)) h=$((($4 - $2) * 2 + 12)) gap
    gap=$(convert "$out/$1.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -depth 8 txt:- |
        awk -F'[,: ()]+' 'NR > 1 { w[$2]++; if ($4 < 115) dark[$2] = 1; if ($4 < 217) mid[$2]++ }
            END { b = -1; for (y = 0; y in w; y++) if (mid[y] >= 0.6 * w[y]) { b = y; break }
                  t = -1; for (y = 0; y < b; y++) if (dark[y]) t = y
                  print (b < 0 || t < 0) ? "none" : b - t - 1 }')
    [ "$gap" != none ] && [ "$gap" -ge 2 ] || fail "$1: the $6 label touches its list (rows between: $gap)"
}
label_clear dialog-first 123 40 134 78 "Resolution"
label_clear dialog-first 123 132 134 62 "Anti-Aliasing"
label_clear dialog-first 168 88 178 58 "Card Textures"

# The resolution list: opened by a click, an entry taken with the keys, until 800 x 600 is the
# chosen mode (the list's order is the modes' own, so the walk goes down and, at the end, up).
mode_line="mode [0-9]+ x [0-9]+ x [0-9]+ chosen"
last_mode() { grep -oE "$mode_line" "$log" | tail -1; }
key=Down
for _ in $(seq 6); do
    [[ "$(last_mode)" == "mode 800 x 600 "* ]] && break
    before=$(count "$mode_line")
    last=$(last_mode)
    dclick 180 272
    sleep 0.5
    [ -f "$out/dialog-list.png" ] || import -window root "$out/dialog-list.png" 2>/dev/null
    xdotool key "$key" Return
    # No new line: the entry did not change (the end of the list): the walk turns.
    for _ in $(seq 30); do
        [ "$(count "$mode_line")" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$(last_mode)" = "$last" ] && key=Up
done
chosen=$(last_mode)
[[ "$chosen" =~ ^mode\ 800\ x\ 600\ x\ ([0-9]+)\ chosen$ ]] || fail "800 x 600 could not be chosen ($chosen)"
bits=${BASH_REMATCH[1]:-0}
# Windowed: the list is disabled; the chosen fullscreen mode stays in the settings.
then_line "Start-up settings dialog: windowed chosen" dclick 330 229
shot_dialog dialog-chosen
then_line "Start-up settings dialog: Play \[Windowed: 1  Fullscreen: 800 x 600 x $bits\]" dclick 289 510
boxes=$(answer_boxes)
# No service address is set (the shipped default): the internet test and the weekly new-version
# check do not run, each says so once in the log, and no box holds up the start.
[ "$boxes" -eq 0 ] || fail "without service addresses the first start showed $boxes message boxes"
wait_for "Game frame drawn" || { cat "$log"; exit 1; }
expect "Internet test: not run, online services are not set up" "the log says why the internet test did not run"
expect "New-version check: not run, online services are not set up" "the log says why the version check did not run"
grep -Eq "Internet test (passed|failed)|Checking for updates|Check Failed" "$log" &&
    fail "the start tried to go online without a service address"
wid=$(game_window)
[ -n "$wid" ] || { fail "the game window did not appear"; exit 1; }
# The dialog was shown by a copy of the game that ended with it: the game itself never loads the
# desktop toolkit's module.
dialog_pid=$game
game=$(xdotool getwindowpid "$wid")
started_beside_launcher "$game"
[ "$game" != "$dialog_pid" ] || fail "the start-up dialog was shown by the game's own process"
kill -0 "$dialog_pid" 2>/dev/null && [ "$(readlink "/proc/$dialog_pid/exe")" = "$program" ] &&
    fail "the start-up dialog's process outlived the dialog"
grep -q "Corvella_NativeUI" "/proc/$game/maps" && fail "the game holds the native window module after the dialog"
[ "$(shown_windows | awk '$2 == "584x546"' | wc -l)" -eq 0 ] || fail "the dialog is still shown beside the game"
xdotool windowfocus "$wid" 2>/dev/null
wait_for "Resolution: \[Windowed: 1  W:[0-9]+  H:[0-9]+"
line=$(grep -oE "Resolution: \[Windowed: 1  W:[0-9]+  H:[0-9]+" "$log" | head -1)
ww=$(sed -E 's/.*W:([0-9]+).*/\1/' <<<"$line")
wh=$(sed -E 's/.*H:([0-9]+).*/\1/' <<<"$line")
[ "$(size_of "$wid")" = "${ww}x${wh}" ] || fail "the game window is $(size_of "$wid"), the settings say ${ww}x${wh}"
[ "$(byte 17)" = 1 ] || fail "Resolution.dat does not hold the windowed choice ($(byte 17))"
[ "$(int16 28)x$(int16 30)x$(int16 32)" = "800x600x$bits" ] ||
    fail "Resolution.dat holds the fullscreen mode $(int16 28)x$(int16 30)x$(int16 32), not 800x600x$bits"
[ "$(int16 18)x$(int16 20)" = "${ww}x${wh}" ] || fail "Resolution.dat's window size $(int16 18)x$(int16 20) is not the window's"
# The test waits, untried, for a copy with its services set up.
[ "$(byte 284)" = 255 ] || fail "Resolution.dat's internet-test state is $(byte 284), not 255 (not yet tested)"
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
win_w=$WIDTH
win_h=$HEIGHT
shot_drawn game-windowed
# Alt+Enter: full screen in the mode chosen in the dialog, and back.
drawn=$(count "Game frame drawn")
xdotool key alt+Return
wait_for "Game frame drawn" $((drawn + 1))
sleep 0.5
wid=$(game_window)
[ "$(size_of "$wid")" = 800x600 ] || fail "full screen is $(size_of "$wid"), not the chosen 800x600"
shot game-fullscreen
xdotool key alt+Return
wait_for "Game frame drawn" $((drawn + 2))
sleep 0.5
wid=$(game_window)
xdotool windowfocus "$wid" 2>/dev/null
[ "$(size_of "$wid")" = "${ww}x${wh}" ] || fail "back in a window of $(size_of "$wid"), not ${ww}x${wh}"

# A player, then the options' start-up page: the start-up window turned off.
wait_for "$(shown uUSR)"
then_screen uNEW click START_NEW
new_player Ann N
then_screen 6 click MAIN_OPTIONS
shot options
# The page list below the window's title bar: the start-up page is the sixth of ten; its
# "Startup Window" choice is Off, then On.
vclick $(segment_of Options Type 5 10)
shot options-startup
then_line "Popup shown: \[The startup window will no longer be shown" vclick $(segment_of Options ShowResWin 0 2)
then_line "Popup answered: 1" keys Return
"$close_window" "$wid" || fail "could not ask the window to close"
game_ended
expect_closed
[ "$(byte 16)" = 0 ] || fail "after the start-up window was turned off, Resolution.dat asks for it ($(byte 16))"

# --- Run 2: straight into the game ---
step run 2
run_launcher
find_log
wid=$(game_window)
[ -n "$wid" ] || { fail "the second start showed no game window"; cat "$log"; exit 1; }
game=$(xdotool getwindowpid "$wid")
started_beside_launcher "$game"
wait_for "Game frame drawn"
[ "$(count "Start-up settings dialog shown")" -eq 0 ] || fail "the second start showed the dialog"
[ "$(size_of "$wid")" = "${ww}x${wh}" ] || fail "the second start's window is $(size_of "$wid"), not ${ww}x${wh}"
shot_drawn game-second
"$close_window" "$wid" || fail "could not ask the window to close"
game_ended

# --- Run 3: "CONFIGURATION" brings the dialog back; its close box ends the program ---
step run 3
mv "$log" "$out/run2.log"
cp "$settings" "$out/settings-before.dat"
(cd "$bin" && exec "$program" CONFIGURATION) >"$out/run3.out" 2>&1 &
game=$!
find_log
dlg=$(dialog_window)
[ -n "$dlg" ] || { fail "CONFIGURATION did not bring the dialog back"; cat "$log"; exit 1; }
wait_for "Start-up settings dialog shown"
shot_dialog dialog-configuration
"$close_window" "$dlg" || fail "could not close the dialog"
wait "$game"
code=$?
game=
[ "$code" -eq 0 ] || fail "closing the dialog ended the program with $code, not 0"
expect "Start-up settings dialog closed without Play" "the dialog was closed"
[ "$(count "Game frame drawn")" -eq 0 ] || fail "the game started after the dialog was closed"
cmp -s "$settings" "$out/settings-before.dat" || fail "closing the dialog changed Resolution.dat"
cp "$log" "$out/run3.log"
grep -Ei "runtime error|AddressSanitizer" "$out"/run*.out && fail "sanitizer report"

finish "start-up test"
