#!/usr/bin/env bash
# disk_test.sh <game program> <settings writer> <close helper> <output folder>
# The player's files on a small disk of their own (a tmpfs mounted under the output folder; the
# preference folder's sub-folders are moved onto it, the log and the settings file stay beside):
# - with 8 KiB left, saving the player (the main menu's Player button) fails: the popup says what
#   and why, and the player's record and options keep every byte;
# - with nothing left, leaving a game asks to try again or to leave without saving (both tried),
#   the player's save is told again, a new player is not created, and no file of the player
#   changes; with room again the player is continued as before;
# - a player named "Zoë-名前" as typed: the CJK letters are refused where they are typed, the file
#   name is valid UTF-8 ("Zoë-.usr") and the player loads again at the next start.
# Checks: the log's popup and player lines, every file's bytes before and after, screenshots.
set -uo pipefail
script=$(readlink -f "$0")
source "$(dirname "$script")/player_lib.sh"
game_driver "$@"

# Mounting a tmpfs needs root; a user namespace gives that to anyone where the system allows.
probe=$(mktemp -d)
if ! mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
    rmdir "$probe"
    if [ -z "${DISK_TEST_IN_NAMESPACE:-}" ] && unshare -rm true 2>/dev/null; then
        DISK_TEST_IN_NAMESPACE=1 exec unshare -rm bash "$script" "$@"
    fi
    echo "SKIP: no tmpfs can be mounted here"
    exit 77
fi
umount "$probe"
rmdir "$probe"

fresh_home
small=$out/small
mkdir -p "$small"
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; umount "$small" 2>/dev/null' EXIT
mount -t tmpfs -o size=1m tmpfs "$small" || { echo "FAIL: could not mount the small disk"; exit 1; }
users=$prefs/Users
wait_tries=600
# The log holds the program's 8-bit texts: it is searched byte by byte.
export LC_ALL=C

# name_popup: the new-player screen's name popup (a first visit may open it at once).
name_popup() {
    local n
    n=$(count "Popup shown: \[Enter name")
    sleep 0.5
    [ "$(count "Popup shown: \[Enter name")" -eq "$n" ] && click NEW_NAME
    wait_for "Popup shown: \[Enter name" $((n + 1))
    sleep 0.3
}

# free_kib: what the small disk has left.
free_kib() { df -k --output=avail "$small" | tail -1 | tr -d ' '; }
# leave_free <KiB>: a filler file takes all but that much of the small disk.
leave_free() {
    rm -f "$small/filler"
    local avail
    avail=$(free_kib)
    if [ "$1" -eq 0 ]; then
        dd if=/dev/zero of="$small/filler" bs=4k 2>/dev/null
    else
        dd if=/dev/zero of="$small/filler" bs=1k count=$((avail - $1)) 2>/dev/null
    fi
    sync
    echo "$(date +%T) the small disk has $(free_kib) KiB free"
}
# sums <file>: the checksum of every file of the player's folders (the filler left out).
sums() { (cd "$small" && find . -type f ! -name filler -print0 | sort -z | xargs -0 sha256sum) >"$out/$1"; }
# popup <text>: the pattern of a popup line whose message begins so.
popup() { echo "Popup shown: \[$1"; }

# --- Run 1, a roomy disk: a first player, its files moved onto the small disk ---
step run 1
first_player Alice
close_game
# The player's folders go onto the small disk (the generated card pictures, a cache the program
# makes again, stay).
mkdir -p "$prefs/SavedGames"
for d in "$prefs"/*/; do
    d=${d%/}
    [ "$(basename "$d")" = DeckGen ] && continue
    mv "$d" "$small/" && ln -s "$small/$(basename "$d")" "$d"
done
echo "$(date +%T) on the small disk: $(cd "$small" && echo *)"
[ -L "$users" ] && [ -s "$users/Alice.usr" ] || { fail "the player's files are not on the small disk"; finish "disk test"; }
usr_size=$(stat -c %s "$users/Alice.usr")
sums before.sums

# --- Run 2, 8 KiB free: saving the player fails and says why ---
step run 2
start_game "$(shown uUSR)"
then_screen 1 click START_CONTINUE
leave_free 8
n=$(count "$(popup "Could not save the player Alice\.")")
click MAIN_PLAYER
wait_for "$(popup "Could not save the player Alice\.")" $((n + 1)) || fail "8 KiB: no popup for the player's save"
expect "Could not save the player Alice\. .*Alice\.usr: No space left on device" "8 KiB: the popup names the file and the reason"
shot full-8k-player
drawn_region full-8k-player 300x120+170+160 "the popup"
sums after-8k.sums
cmp -s "$out/before.sums" "$out/after-8k.sums" || fail "8 KiB: a file of the player changed: $(diff "$out/before.sums" "$out/after-8k.sums" | head -4)"
[ "$(stat -c %s "$users/Alice.usr")" -eq "$usr_size" ] || fail "8 KiB: Alice.usr is $(stat -c %s "$users/Alice.usr") bytes, not $usr_size"
ls -a "$users" | grep -q "\.new-" && fail "8 KiB: a new file was left beside the old ones"
then_line "Popup answered" keys Return

# --- Still run 2, nothing free: a game left, a new player made, the player saved ---
leave_free 0
# The player's files stand as before the failed save: the start screen continues Alice.
then_screen 1 click START_CONTINUE || fail "0 KiB: Alice was not continued"
expect "Player \[Alice\] loaded" "0 KiB: Alice is continued"
choose_game Klondike
click MAIN_NEW
wait_for "Game \[Klondike\] dealt" || fail "0 KiB: Klondike was not dealt"
wait_for "Undo point 0 of"
# A first Klondike offers its tutorial: its Cancel button answers it.
for _ in $(seq 30); do
    [ "$(count "Tutorial message shown")" -gt 0 ] && break
    sleep 0.1
done
[ "$(count "Tutorial message shown")" -gt 0 ] && then_line "Tutorial button 1 pressed" tutorial_click 1
vmove 300 300
then_line "Undo point [0-9]+ of" keys Tab || fail "0 KiB: no move was made"
sleep 1
n=$(count "$(popup "Could not save the game in progress\.")")
keys Escape
wait_for "$(popup "Could not save the game in progress\.")" $((n + 1)) || fail "0 KiB: leaving the game asked nothing"
shot full-0k-leave
drawn_region full-0k-leave 300x120+170+160 "the popup"
menus=$(count "$(shown 1)")
sleep 1
[ "$(count "$(shown 1)")" -eq "$menus" ] || fail "0 KiB: the game was left although it could not be saved"
# Return tries again: the same question comes back.
keys Return
wait_for "$(popup "Could not save the game in progress\.")" $((n + 2)) || fail "0 KiB: trying again asked nothing"
# Escape leaves without saving.
then_screen 1 keys Escape || fail "0 KiB: leaving without saving did not go to the main menu"
expect "Game left without saving\." "0 KiB: the game is left unsaved"
# The player's save is told again.
n=$(count "$(popup "Could not save the player Alice\.")")
then_screen uUSR click MAIN_PLAYER
wait_for "$(popup "Could not save the player Alice\.")" $((n + 1)) || fail "0 KiB: no popup for the player's save"
then_line "Popup answered" keys Return
# A new player cannot be written: it is told, and it is not created.
then_screen uNEW click START_NEW
n=$(count "$(popup "Could not save the player Bob\.")")
menus=$(count "$(shown 1)")
name_popup
xdotool type --delay 60 Bob
then_line "Popup answered: 1" keys Return
click NEW_CONTINUE
wait_for "$(popup "Could not save the player Bob\.")" $((n + 1)) || fail "0 KiB: no popup for the new player"
shot full-0k-new-player
[ "$(count "Player \[Bob\] created")" -eq 0 ] || fail "0 KiB: the new player was shown as created"
sleep 1
[ "$(count "$(shown 1)")" -eq "$menus" ] || fail "0 KiB: the new player went on to the main menu"
[ -e "$users/Bob.usr" ] && fail "0 KiB: a record of the new player was left"
then_line "Popup answered" keys Return
sums after-0k.sums
cmp -s "$out/before.sums" "$out/after-0k.sums" || fail "0 KiB: a file of the player changed: $(diff "$out/before.sums" "$out/after-0k.sums" | head -4)"
ls -a "$users" "$prefs/SavedGames" 2>/dev/null | grep -q "\.new-" && fail "0 KiB: a new file was left beside the old ones"
# Room again: the program ends as usual, and the player is continued at the next start.
rm -f "$small/filler"
close_game

# --- Run 3: Alice continues as before; a player named with letters beyond ASCII ---
step run 3
start_game "$(shown uUSR)"
then_screen 1 click START_CONTINUE
expect "Player \[Alice\] loaded" "Alice is continued after the full disk"
then_screen uUSR click MAIN_PLAYER
then_screen uNEW click START_NEW
name_popup
LC_ALL=C.UTF-8 xdotool type --delay 120 "Zoë-名前"
# The caret turns red for a moment at a refused letter.
import -window "$wid" "$out/name-refused.png" 2>/dev/null || fail "no screenshot name-refused"
red=$(convert "$out/name-refused.png" -crop "$(region 120x30+260+212)" +repage -fx "r - max(g,b) > 0.3" -format "%[fx:int(100000*mean)]" info: 2>/dev/null)
[ "${red:-0}" -gt 0 ] || fail "the refused letter did not show on the caret"
# A moment later the caret is as before.
sleep 2
import -window "$wid" "$out/name-typed.png" 2>/dev/null || fail "no screenshot name-typed"
red=$(convert "$out/name-typed.png" -crop "$(region 120x30+260+212)" +repage -fx "r - max(g,b) > 0.3" -format "%[fx:int(100000*mean)]" info: 2>/dev/null)
[ "${red:-1}" -eq 0 ] || fail "the caret stayed red"
then_line "Popup answered: 1" keys Return
then_screen mCTY click NEW_COUNTRY
click COUNTRY_ROW
keys n
then_screen uNEW click COUNTRY_CONTINUE
expect "Letter U\+540D refused" "the first CJK letter is refused where it is typed"
expect "Letter U\+524D refused" "the second CJK letter is refused where it is typed"
then_screen 1 click NEW_CONTINUE
latin=$(printf 'Zo\xeb-')
wait_for "Player \[$latin\] created" || fail "the player Zoë- was not created"
shot zoe-main-menu
file=$(cd "$users" && ls -1 | grep '^Zo.*\.usr$')
[ "$file" = "$(printf 'Zo\xc3\xab-.usr')" ] || fail "the player's file is named [$file], not Zoë-.usr"
printf '%s' "$file" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || fail "the player's file name is not valid UTF-8"
close_game

# --- Run 4: the non-ASCII player loads again ---
step run 4
start_game "$(shown uUSR)"
then_screen 1 click START_CONTINUE
expect "Player \[$latin\] loaded" "Zoë- is continued at the next start"
shot zoe-continued
close_game

finish "disk test"
