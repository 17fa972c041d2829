#!/usr/bin/env bash
# desktop_test.sh <game program> <settings writer> <close helper> <output folder> <sleep signal>
# What the player's session shares with the desktop, in two runs of the game on a fresh home:
#  1. with a private system bus (a dbus-daemon of the test's own, named by DBUS_SYSTEM_BUS_ADDRESS):
#     a new player named "Björn Øyvind Müller", typed: every letter is taken and drawn on the
#     new-player screen, and the player file is made under that name; Cursor Speed set to "Faster"
#     on the General page, which changes the X server's pointer acceleration only once a game is
#     played (by 14/10, the threshold kept); the login manager's sleep announcement (sent by the
#     helper under its bus name) stops the frame (the game's clock on the table stands), its wake
#     announcement starts it again, and the same signal sent by anybody else changes nothing; the
#     window closed: the acceleration is the desktop's again;
#  2. without the bus (nothing is watched, the desktop module is not loaded): the player continued
#     (the name read back whole from its file) and a game started: the acceleration is the
#     program's again; SIGTERM ends the program with code 0 and the desktop's acceleration back.
# Checks: `xset q`'s acceleration and threshold before, during and after each run, the log's lines,
# the layout the toolkit draws, the player file, screenshots.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
sleep_signal=$5
source "$(dirname "$0")/options_lib.sh"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home
users=$prefs/Users
name="Björn Øyvind Müller"
name_latin1=$(printf '%s' "$name" | iconv -f UTF-8 -t ISO-8859-1)

CONTROL[CURSOR_FASTER]="Options CursorSpeed 2/6"
# The game's clock drawn on the table, its seconds going on (virtual units), and the table.
CLOCK=60x20+0+460
TABLE=560x380+0+80

# pointer: the X server's pointer acceleration and threshold, as `xset q` shows them ("2/1 4").
pointer() { xset q | awk '/acceleration:/ { print $2, $4; exit }'; }
# scaled <acceleration> <tenths>: the acceleration times tenths / 10 as the smallest fraction.
scaled() {
    python3 -c 'import sys
from fractions import Fraction
n, d = sys.argv[1].split("/")
f = Fraction(int(n), int(d)) * int(sys.argv[2]) / 10
print(f"{f.numerator}/{f.denominator}")' "$1" "$2"
}

# type_letters <text>: the text typed into the window. xdotool types a letter that no key of the
# keyboard map gives on a spare key of its own bound to that letter alone, which X reads as the
# small letter without Shift: a capital letter of that kind (Ø) is typed with Shift held.
type_letters() {
    local text=$1 i c
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if [[ "$c" == [ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ] ]]; then
            xdotool keydown Shift_L
            xdotool type --delay 60 "$c"
            xdotool keyup Shift_L
        else
            xdotool type --delay 60 "$c"
        fi
    done
}

# --- The private system bus ---
bus_config=$out/system-bus.conf
cat >"$bus_config" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$bus_config" --nofork --print-address=1 >"$out/system-bus.address" 2>"$out/system-bus.err" &
bus_pid=$!
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill "$bus_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
    [ -s "$out/system-bus.address" ] && break
    sleep 0.1
done
DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$out/system-bus.address")
[ -n "$DBUS_SYSTEM_BUS_ADDRESS" ] || { echo "FAIL: the private system bus did not start: $(cat "$out/system-bus.err")"; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS
step "system bus at $DBUS_SYSTEM_BUS_ADDRESS"

desktop=$(pointer)
read -r desktop_acceleration desktop_threshold <<<"$desktop"
faster="$(scaled "$desktop_acceleration" 14) $desktop_threshold"
step "pointer before: $desktop; with Faster: $faster"

# --- Run 1: the name, the cursor speed, sleep and wake ---
step run 1
start_game "$(shown uUSR)"
wait_for "The system's sleep and wake are (not )?watched" ||
    fail "the program did not start watching the system bus"
expect "The system's sleep and wake are watched on the system bus" "the private system bus is watched"
then_screen uNEW click START_NEW
n=$(count "Popup shown: \[Enter name")
sleep 0.5
[ "$(count "Popup shown: \[Enter name")" -gt "$n" ] || click NEW_NAME
wait_for "Popup shown: \[Enter name"
sleep 0.3
type_letters "$name"
then_line "Popup answered: 1" keys Return
# The name button shows the whole name, drawn.
for _ in $(seq 50); do
    grep -aqF "$(printf 'text\tUserNew\t')" "$(shown_layout)" 2>/dev/null &&
        grep -aF "$(printf '\tName\t')" "$(shown_layout)" | grep -aqF "$name_latin1" && break
    sleep 0.1
done
grep -a "^text	UserNew	.*	Name	" "$(shown_layout)" | grep -aqF "$name_latin1" ||
    fail "the new player's screen does not show the whole name: $(grep -a "^text	UserNew	.*	Name	" "$(shown_layout)" | iconv -f ISO-8859-1 -t UTF-8 | cut -f12)"
drawn_shot new-player-name 220x35+210+200 "the typed name" 12 20 0.3
then_screen mCTY click NEW_COUNTRY
click COUNTRY_ROW
keys N
then_screen uNEW click COUNTRY_CONTINUE
then_screen 1 click NEW_CONTINUE
wait_for "Player \[$name_latin1\] created" || fail "no player named [$name] was created"
[ -s "$users/$name.usr" ] || fail "no player file \"$name.usr\" (the folder holds: $(ls "$users"))"
[ "$(pointer)" = "$desktop" ] || fail "the pointer changed before any choice: $(pointer)"

step options: cursor speed
open_options
visit 0 menu
click CURSOR_FASTER
sleep 1
# Outside a game the choice is kept, not applied.
[ "$(pointer)" = "$desktop" ] || fail "Cursor Speed changed the pointer outside a game: $(pointer)"
then_screen 1 click OPTIONS_BACK

step game
new_from_menu Klondike || finish "desktop test"
wait_for "Set cursor speed to 14" || fail "starting the game did not set the cursor speed"
during=$(pointer)
[ "$during" = "$faster" ] || fail "during the game the pointer is $during, not $faster"
settled_table playing

step sleep and wake
# The same announcement from anybody but the login manager changes nothing.
gdbus emit --system --object-path /org/freedesktop/login1 \
    --signal org.freedesktop.login1.Manager.PrepareForSleep true >/dev/null || fail "gdbus emit failed"
sleep 1.5
[ "$(count "Suspending: ")" -eq 0 ] || fail "a sleep announced by a stranger suspended the program"
# The login manager's own: the frame stops (the clock on the table stands), then goes on.
"$sleep_signal" true || fail "the sleep announcement was not sent"
wait_for "Suspending: the graphics objects are released and the frame stops" ||
    fail "the sleep announcement did not suspend the program"
# The suspension itself waits 3 s before the frame is held.
sleep 3.5
shot asleep-1
sleep 2.5
shot asleep-2
same_shots asleep-1 asleep-2 "$CLOCK" 0 || fail "the clock on the table moved on while the program was suspended"
"$sleep_signal" false || fail "the wake announcement was not sent"
wait_for "Resumed: the graphics objects are made again and the frame goes on" ||
    fail "the wake announcement did not resume the program"
changed_shot asleep-2 awake "$CLOCK" 1 || fail "the clock on the table did not move on after the wake"
drawn_region awake "$TABLE" "the table after the wake"
settled_table awake-table
[ "$(bright awake-table "$TABLE")" -ge 20 ] || fail "no cards on the table after the wake"
[ "$(pointer)" = "$faster" ] || fail "after the wake the pointer is $(pointer), not $faster"
close_game
after=$(pointer)
[ "$after" = "$desktop" ] || fail "after the close the pointer is $after, not the desktop's $desktop"

# --- Run 2: the player and its game continued; SIGTERM ---
step run 2
# Without a system bus nothing is watched: the desktop module is not even loaded.
unset DBUS_SYSTEM_BUS_ADDRESS
restart
if [ ! -e /run/dbus/system_bus_socket ] && [ ! -e /var/run/dbus/system_bus_socket ]; then
    [ "$(count "sleep and wake")" -eq 0 ] || fail "without a system bus the program still looked for one: $(last_line "sleep and wake")"
    grep -q Corvella_NativeUI "/proc/$pid/maps" && fail "without a system bus the desktop module was loaded"
fi
expect "Player \[$name_latin1\] loaded" "the player is loaded back from its file under the whole name"
new_from_menu Klondike || finish "desktop test"
wait_for "Set cursor speed to 14" || fail "starting a game did not set the cursor speed"
[ "$(pointer)" = "$faster" ] || fail "during the second game the pointer is $(pointer), not $faster"
settled_table second-game
kill -TERM "$pid"
program_ended "$pid" 300
pid=
expect "Signal 15: closing down" "the program closes down on SIGTERM"
grep -Ei "runtime error|AddressSanitizer" "$out/run$run.out" && fail "sanitizer report in run $run"
cp "$log" "$out/run$run.log"
after=$(pointer)
[ "$after" = "$desktop" ] || fail "after SIGTERM the pointer is $after, not the desktop's $desktop"

finish "desktop test"
