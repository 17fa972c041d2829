#!/usr/bin/env bash
# idle_test.sh <game program> <settings writer> <close helper> <output folder>
# The program draws a frame only when the picture changes; this test drives it through what must
# still draw at once and checks by screenshots that the picture is never stale: the clock's text
# moving on by a second while a dealt table sits still, a card dragged, the pointer resting on the
# MENU corner, the window exposed after another window covered it, and Alt+Enter to full screen
# (the table as it stands, its clock going on) and back. A dealt table with nothing happening stays
# the same picture.
# A changed frame is drawn again only where it changed; the program is run so that it also draws
# each such frame whole and compares the two pixel for pixel (CORVELLA_CHECK_PARTIAL_REDRAW=1): the
# whole session (a deal by Ctrl+N, a camera chosen by its key and back, the clock's ticks, a drag,
# the hovered corner, the column, an exposed window, Alt+Enter both ways) must show no difference,
# and a part of its frames must have been drawn in part. The clock's seconds over the still table
# start from the last frame's calls with only the HUD's made again; each is checked against the
# frame made whole.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
export CORVELLA_CHECK_PARTIAL_REDRAW=1

# Regions (virtual units): the clock, the MENU corner, the in-game column, the table without them, a square of
# Poker Square's grid, the part a covering window hides.
CLOCK=60x20+0+460; COLUMN=60x290+575+0; CORNER=60x20+580+0; TABLE=560x400+0+60; SQUARE=50x60+221+14; COVERED=140x60+0+0
POKER_STOCK="172 40"; POKER_SQUARE="246 44"
# The covering window is placed on the game window's top-left corner.
# screen_shot <name>: the window's part of the whole screen (a grab of the window itself shows the
# window's own contents, not another window over it).
screen_shot() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    sleep 0.4
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" 2>/dev/null ||
        fail "no screenshot $1"
}
# differ_shots <a> <b> <region> <what>: fails unless the region changed between the two shots.
differ_shots() { same_shots "$1" "$2" "$3" 2 && fail "$4: the picture did not change"; }
# until_differs <before> <shot> <region> <what>: screenshots until the region differs from before
# (a loaded machine may take a while for a frame), at most 5 s.
until_differs() {
    local i
    for i in $(seq 10); do
        shot "$2"
        same_shots "$1" "$2" "$3" 2 || return 0
    done
    fail "$4: the picture stayed as before"
}

step start
first_player Idler
pick_game "Poker Square"
then_line "Game \[Poker Square\] dealt" click MAIN_NEW
wait_for "Screen 0, game state 3"
vmove 300 470
sleep 2

step "a deal by Ctrl+N and a camera by its key"
chord ctrl n "Game \[Poker Square\] dealt" || fail "Ctrl+N dealt no new game"
sleep 1
then_line "Camera view 1 chosen" keys 2 || fail "key 2 chose no camera"
sleep 1
then_line "Camera view 2 chosen" keys 3 || fail "key 3 chose no camera"
sleep 2

step "the clock's second"
shot still-1
sleep 1.5
until_differs still-1 still-2 $CLOCK "the clock's text"
same_shots still-1 still-2 $TABLE 2 || fail "the still table changed"

step drag
shot before-drag
vdrag $POKER_STOCK $POKER_SQUARE
vmove 300 470
until_differs before-drag dragged $SQUARE "the card dragged onto the square"

# The pointer resting on the corner opens the in-game column; moving away closes it again.
step hover
opened=$(count "Screen \[17\] shown")
closed=$(count "Screens off")
vmove 610 10
until_differs still-2 hover $CORNER "the pointer on the MENU corner"
wait_for "Screen \[17\] shown" $((opened + 1))
for i in $(seq 10); do
    shot column
    [ "$(spread column $COLUMN)" -ge 12 ] && break
done
drawn_region column $COLUMN "the in-game column opened by the resting pointer"
vmove 300 470
wait_for "Screens off" $((closed + 1))

step exposed
sleep 1
screen_shot before-cover
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y)=')"
xmessage -bg red -geometry "+$X+$Y" "covering the game's window" &
cover=$!
timeout 20 xdotool search --sync --onlyvisible --name "^xmessage$" >/dev/null 2>&1
sleep 0.5
screen_shot covered
kill "$cover"
wait "$cover" 2>/dev/null
sleep 1
screen_shot exposed
same_shots before-cover exposed $COVERED 5 || fail "the window exposed after being covered shows a stale picture"
differ_shots before-cover covered $COVERED "the covering window"

step "Alt+Enter"
# Full screen shows the table as it stands (the card dragged onto its square) and its clock goes on;
# back in a window the table is the one before.
created=$(count "Game frame drawn")
xdotool key alt+Return
wait_for "Game frame drawn" $((created + 1))
wid=$(game_window)
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
win_w=$WIDTH win_h=$HEIGHT
for i in $(seq 20); do
    shot fullscreen
    [ "$(spread fullscreen $SQUARE)" -ge 45 ] && break
done
[ "$win_w" -gt 640 ] || fail "Alt+Enter: the window did not become the full screen (${win_w}x${win_h})"
drawn_region fullscreen $SQUARE "the card dragged onto its square" 45
drawn_region fullscreen $TABLE "the full-screen table"
until_differs fullscreen fullscreen-2 $CLOCK "the full-screen clock's text"
same_shots fullscreen fullscreen-2 $TABLE 2 || fail "the still full-screen table changed"
xdotool key alt+Return
wait_for "Game frame drawn" $((created + 2))
wid=$(game_window)
eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
win_w=$WIDTH win_h=$HEIGHT
xdotool windowfocus "$wid" 2>/dev/null
for i in $(seq 20); do
    shot windowed
    same_shots exposed windowed $SQUARE 5 && break
done
same_shots exposed windowed $SQUARE 5 || fail "the table after Alt+Enter twice is not the table before"
close_game

step "drawn in part as drawn whole"
# Each device (Alt+Enter makes one anew) says at its end how its frames were drawn.
grep -a "differs from the whole frame" "$out"/run*.out && fail "a frame drawn in part is not the frame drawn whole"
summaries=$(grep -ac "^Frames: " "$out"/run*.out | awk -F: '{ n += $NF } END { print n + 0 }')
[ "$summaries" -ge 1 ] || fail "no device reported how its frames were drawn"
in_part=$(grep -ah "^Frames: " "$out"/run*.out | awk '{ n += $4 } END { print n + 0 }')
[ "$in_part" -ge 5 ] || fail "only $in_part frames were drawn in part"
# The clock's seconds over the resting table start from the last frame's calls, the table's kept;
# each is made whole too and the two records compared (a difference is reported as above).
kept=$(grep -ah "^Frames: " "$out"/run*.out | sed -n 's/.*kept calls: [0-9]*, \([0-9]*\) checked.*/\1/p' |
    awk '{ n += $1 } END { print n + 0 }')
[ "$kept" -ge 2 ] || fail "only $kept of the clock's seconds started from the last frame's kept calls"
grep -ah "^Frames: " "$out"/run*.out

finish "idle test"
