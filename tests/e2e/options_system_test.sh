#!/usr/bin/env bash
# options_system_test.sh <game program> <settings writer> <close helper> <output folder>
# The options' System page and the log viewer driven as a player would. In a window the log
# viewer (About, Logs) copies all its lines and then one selected line to the clipboard (read back
# with xclip) and clears the log. The X server is given two more display modes; the System page
# takes the display fullscreen, the next start comes back fullscreen, the page takes it back to a
# window and then to another display mode (the wheel over the resolution list) with the first
# anti-alias level the graphics driver offers (the wheel over the anti-alias list), and the next
# start comes back in that mode and draws with those samples. Each change re-creates the window at
# its size and its device with the anti-alias asked for, brings the main menu back and is kept in
# the display settings file.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
source "$(dirname "$0")/options_lib.sh"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home

# The System page's controls: the full-screen/windowed choice, the resolution and anti-alias
# lists, the Change button; the log viewer's buttons and a row of its list.
CONTROL[SYSTEM_FULLSCREEN]="Options Mode 0/2"
CONTROL[SYSTEM_WINDOWED]="Options Mode 1/2"
CONTROL[SYSTEM_RES]="Options Res"
CONTROL[SYSTEM_AA]="Options Aa"
CONTROL[SYSTEM_CHANGE]="Options Change"
CONTROL[LOG_COPY_SELECTED]="Log CopySel"
CONTROL[LOG_COPY_ALL]="Log CopyAll"
CONTROL[LOG_CLEAR]="Log Clear"
CONTROL[LOG_ROW]="Log Log 290 265"

# byte <offset> / int16 <offset>: a field of the display settings file.
byte() { od -An -tu1 -j"$1" -N1 "$settings" | tr -d ' '; }
int16() { od -An -td2 -j"$1" -N2 "$settings" | tr -d ' '; }

# window_size: size (as "<w>x<h>") of the game's shown window, looked up again (a display change
# makes a new window); wid, win_w and win_h follow it.
window_size() {
    local id
    size=none
    for _ in $(seq 100); do
        id=$(game_window)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || return
    wid=$id
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH
    win_h=$HEIGHT
    size="${WIDTH}x${HEIGHT}"
}

# display_change <mode word>: Change on the System page; waits for the request, the device made
# again and the main menu shown; asked is the size asked for ("<w>x<h>"), size the window's.
display_change() {
    local made menus
    made=$(count "Game graphics created")
    menus=$(count "$(shown 1)")
    then_line "Display change asked for: $1 " click SYSTEM_CHANGE
    wait_for "Game graphics created" $((made + 1))
    wait_for "$(shown 1)" $((menus + 1))
    asked=$(last_line "Display change asked for: " | sed -E 's/.*: [a-z]+ ([0-9]+) x ([0-9]+) x.*/\1x\2/')
    window_size
}

# menu_shot <shot> <what>: screenshots for up to a minute until the main menu's middle shows
# something (a new window or mode is drawn some frames after the change). The X server keeps its
# full-size frame buffer in a smaller mode, so a screenshot holds only the part of the window
# inside the mode.
menu_shot() { drawn_shot "$1" 400x300+120+90 "$2" 12 60 1; }

# clipboard: the clipboard's text (the program owns it while it runs).
clipboard() { timeout 20 xclip -o -selection clipboard 2>/dev/null; }

# answer_popup <pattern>: waits for that popup and answers it with Return.
answer_popup() {
    wait_for "Popup shown: \[$1" || return 1
    then_line "Popup answered" keys Return
}

xrandr --newmode 1024x768 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync &&
    xrandr --addmode screen 1024x768 &&
    xrandr --newmode 800x600 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync &&
    xrandr --addmode screen 800x600 || fail "could not add display modes to the X server"

# --- Run 1: the log viewer in a window; then fullscreen ---
step start
first_player System
window_size
windowed=$size

step log viewer
press_until_shown 2 $(at MAIN_ABOUT)
wait_for "$(shown 2)"
then_screen mLOG click ABOUT_LOGS
shot log-viewer
drawn_region log-viewer 600x380+20+40 "the log lines"
then_line "Popup shown: \[Copy successful" click LOG_COPY_ALL
copied=$(clipboard)
printf '%s\n' "$copied" >"$out/clipboard-all.txt"
head -1 <<<"$copied" | grep -Eq '^Log entries for Free Corvella version [0-9]+\.[0-9]{3} \[.+, [0-9]+/[0-9]{2}/[0-9]{4} [0-9]+:[0-9]{2}\]$' ||
    fail "the copied lines do not begin with their header ($(head -1 <<<"$copied"))"
# The log's own lines follow, their '|' shown as '>'.
grep -Fq ">  :  Screen [2] shown." <<<"$copied" || fail "the copy lacks the log's lines"
grep -Fq "|" <<<"$copied" && fail "a '|' of the log was copied"
answer_popup "Copy successful"
click LOG_ROW
then_line "Popup shown: \[Copy successful" click LOG_COPY_SELECTED
copied=$(clipboard)
printf '%s\n' "$copied" >"$out/clipboard-selected.txt"
head -1 <<<"$copied" | grep -Eq '^Selected log entries for Free Corvella version ' ||
    fail "the selected line's copy does not begin with its header ($(head -1 <<<"$copied"))"
[ "$(grep -c . <<<"$copied")" = 2 ] || fail "one selected line gave $(($(grep -c . <<<"$copied") - 1)) lines"
answer_popup "Copy successful"
step clear
click LOG_CLEAR
# The log starts again with the note (the click is taken at the program's next frame: until then
# the old log stands).
for _ in $(seq 150); do
    [[ "$(grep -m1 . "$log" 2>/dev/null)" == *"Cleared logs."* ]] && break
    sleep 0.1
done
[[ "$(grep -m1 . "$log")" == *"Cleared logs."* ]] || fail "the log does not start with the note after Clear ($(grep -m1 . "$log"))"
shot log-cleared
then_screen 2 click_on Log STD_HIDE
then_screen 1 keys Escape

step fullscreen
open_options
visit 8 menu system-windowed
drawn_region system-windowed 350x220+145+80 "the System page"
click SYSTEM_FULLSCREEN
shot system-fullscreen-chosen
same_shots system-windowed system-fullscreen-chosen 200x24+290+93 20 && fail "the Mode choice did not change"
display_change fullscreen
[ "$size" = "1280x1024" ] || fail "fullscreen: the window is $size (was $windowed, asked $asked)"
[ "$asked" = "1280x1024" ] || fail "fullscreen: $asked asked for, not the screen's 1280x1024"
menu_shot fullscreen "the main menu after the display change"
close_game
[ "$(byte 17)" = 0 ] || fail "the display settings file does not hold fullscreen ($(byte 17))"

# --- Run 2: fullscreen again; back to a window; then another display mode ---
step restart fullscreen
restart
window_size
[ "$size" = "1280x1024" ] || fail "the restart did not come back fullscreen ($size)"
step windowed
open_options
wait_for "Options page \[System\] shown"
shot system-fullscreen
click SYSTEM_WINDOWED
display_change windowed
[ "$size" = "$windowed" ] || fail "windowed: the window is $size, not $windowed as before"
menu_shot windowed "the main menu back in a window"

step display mode
open_options
wait_for "Options page \[System\] shown"
click SYSTEM_FULLSCREEN
# The wheel over the resolution list picks the mode after the one the screen has.
vmove $(at SYSTEM_RES)
xdotool click 5
sleep 0.5
shot system-mode-chosen
same_shots system-windowed system-mode-chosen 200x24+290+130 20 && fail "the resolution list did not change"
# The anti-alias list starts at none; the wheel picks the driver's first level (Mesa's software
# OpenGL offers 4 samples).
vmove $(point_of Options Aa 70 12)
sleep 0.3
vmove $(at SYSTEM_AA)
sleep 0.3
xdotool click 5
sleep 0.5
shot system-aa-chosen
same_shots system-mode-chosen system-aa-chosen 160x24+290+203 20 && fail "the anti-alias list did not change"
display_change fullscreen
mode=$asked
aa=$(last_line "Display change asked for: " | sed -E 's/.*anti-alias ([0-9]+)\..*/\1/')
[ "${aa:-0}" -ge 2 ] || fail "the anti-alias list's second entry asked for $aa samples, not a driver level"
expect "The 3D device draws $aa samples a pixel" "the device made again does not draw with the $aa samples chosen"
[ "$mode" != "1280x1024" ] || fail "the resolution list's next mode is the one the screen has"
[ "$size" = "$mode" ] || fail "the display mode $mode asked for gives a window of $size"
menu_shot display-mode "the main menu in the new display mode"
close_game
[ "$(byte 17)" = 0 ] || fail "the display settings file does not hold fullscreen ($(byte 17))"
[ "$(int16 28)x$(int16 30)" = "$mode" ] || fail "the display settings file holds $(int16 28)x$(int16 30), not $mode"
[ "$(int16 40)" = "$aa" ] || fail "the display settings file holds anti-alias $(int16 40), not $aa"

# --- Run 3: the start screen comes back in that display mode, with that anti-alias ---
step restart in $mode
start_game "$(shown uUSR)"
window_size
[ "$size" = "$mode" ] || fail "the restart did not come back in $mode ($size)"
wait_for "The 3D device draws "
last_line "The 3D device draws " | grep -Fq "draws $aa samples a pixel" ||
    fail "the restart does not draw with the $aa samples kept ($(last_line 'The 3D device draws '))"
close_game
finish "options system test"
