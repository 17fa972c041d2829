#!/usr/bin/env bash
# online_test.sh <game program> <settings writer> <close helper> <output folder> <online stub>
# The information and online extras as a player meets them, against the loopback stand-ins of
# the maker's services. First start: the weekly new-version check finds a newer version, the
# player chooses Download in its answer window, the installer lands on the desktop of the
# temporary home (never run) and the program ends quietly. Second start: the About screen
# (through the main menu) with its version line and credits, the What's New popup, and the
# adverts screen moved through with the arrow keys.
# Screenshots of each are kept.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
online_stub=$5
fresh_home
mkdir -p "$HOME/Desktop"

# The stand-in services: the address is their first line; they end when their input closes.
start_stub "$online_stub" "service stub"

# The program's own folder: the binaries folder's files and the service addresses.
bin=$out/bin
mkdir -p "$bin"
for f in "$PWD"/*; do
    [ "$(basename "$f")" = Security.ini ] || ln -s "$f" "$bin/"
done
printf 'UpdaterAddress=%s\nMakerAddress=%s\n' "$address" "$address" >"$bin/Security.ini"
cd "$bin" || exit 1

# native_window <title pattern>: the id of the smallest visible window of the program's native
# windows with that title (GTK puts a few helper windows of its own beside each).
native_window() {
    local w best= area best_area=
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=')"
            area=$((WIDTH * HEIGHT))
            [ "$WIDTH" -ge 200 ] && [ "$WIDTH" -lt 1280 ] || continue
            if [ -z "$best_area" ] || [ "$area" -lt "$best_area" ]; then best=$w; best_area=$area; fi
        done
        [ -n "$best" ] && { echo "$best"; return 0; }
        sleep 0.1
    done
    return 1
}

step version check and download
run=1
"$program" >"$out/run1.out" 2>&1 &
pid=$!
wait_for "New-version check: the answer is shown" || { cat "$out/run1.out"; exit 1; }
stub_saw "^request GET /cgi-bin/common/updater/CheckVersionV2\.cgi\?platform=PC&program=.*&program_type=full&version=6\.720" ||
    fail "the version check did not ask the service"
answer=$(native_window "") || fail "no answer window"
eval "$(xdotool getwindowgeometry --shell "$answer" | grep -E '^(WIDTH|HEIGHT)=')"
import -window "$answer" "$out/version-answer.png" 2>/dev/null || fail "no screenshot of the answer"
# Download sits at 20, 360 (140 x 20) of the 640 x 420 window.
xdotool mousemove --window "$answer" $((WIDTH * 90 / 640)) $((HEIGHT * 370 / 420)) click 1
wait_for "Download complete" || cat "$out/run1.out"
# The completion box (a desktop message box of its own): its OK button, the default one, by
# Return.
box=
for _ in $(seq 100); do
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"Download Complete"/ {print $1; exit}')
    [ -n "$box" ] && break
    sleep 0.1
done
if [ -n "$box" ]; then
    sleep 0.5
    import -window root "$out/download-complete.png" 2>/dev/null
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
else
    fail "no completion box"
fi
program_ended "$pid" 300
pid=
cp "$log" "$out/run1.log"
installer=$HOME/Desktop/CorvellaSetup680.exe
[ -f "$installer" ] || fail "the installer is not on the desktop"
grep -q "CORVELLA-INSTALLER-STUB" "$installer" 2>/dev/null || fail "the installer's bytes differ"
[ -x "$installer" ] && fail "the installer was made executable"
ls "$prefs"/Download.part 2>/dev/null && fail "the part file was left behind"
grep -q "Game frame drawn" "$log" && fail "the game window opened after the download"

step adverts
start_game "$(shown uUSR)"
then_screen uNEW click START_NEW
new_player Reader N
shot main-menu
press_until_shown 30 $(at MAIN_OTHER_GAMES)
wait_for "Advert [0-9]+ shown"
first_ad=$(last_line "Advert [0-9]+ shown" | grep -Eo "Advert [0-9]+")
# The screen fades in: screenshots until it no longer looks as the main menu.
for _ in $(seq 20); do
    shot advert-first
    same_shots main-menu advert-first 590x60+25+70 5 || break
done
same_shots main-menu advert-first 590x60+25+70 5 && fail "the adverts screen did not show"
drawn_region advert-first 257x262+52+155 "the advert's first picture"
then_line "Advert [0-9]+ shown" keys Right
second_ad=$(last_line "Advert [0-9]+ shown" | grep -Eo "Advert [0-9]+")
[ "$first_ad" != "$second_ad" ] || fail "the Right key did not move to the next advert ($first_ad)"
shot advert-second
same_shots advert-first advert-second 590x60+25+70 3 && fail "the next advert looks as the first"
then_line "Advert [0-9]+ shown" keys Left
[ "$(last_line "Advert [0-9]+ shown" | grep -Eo "Advert [0-9]+")" = "$first_ad" ] || fail "the Left key did not go back"
then_screen 1 keys Escape

step about screen
# The About screen passes through the main menu once.
n_main=$(count "$(shown 1)")
press_until_shown 2 $(at MAIN_ABOUT)
wait_for "$(shown 2)"
[ "$(count "$(shown 1)")" -eq $((n_main + 1)) ] || fail "About did not pass through the main menu once"
shot about
drawn_region about 280x280+180+105 "the credits box"

step whats new
then_line "What's New shown" click ABOUT_WHATS_NEW
shot whats-new
drawn_region whats-new 500x300+70+90 "the version history"
then_line "Popup answered: 1" keys Return
# The version check ran this week: it does not run again.
[ "$(grep -c "CheckVersionV2" "$out/stub.out")" -eq 1 ] || fail "the version check ran again within the week"
close_game

finish "online test"
