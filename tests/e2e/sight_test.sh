#!/usr/bin/env bash
# sight_test.sh <game program> <settings writer> <close helper> <output folder>
# What a new player sees of the cards, kept as screenshots for a person to look at: the main
# menu's previews of FreeCell, Fan and Gaps; fresh deals of Klondike, FreeCell, Pyramid and Spider
# on the player's default camera, with Spider's stock counter enlarged; a Klondike card held by
# the pointer over another column, that table full screen and back in a window, and the menu's
# preview of it left in progress.
# Checks: every shot shows cards (the table settles with card faces on it, the preview frame is
# drawn), Spider's counter is drawn in white, the held card is seen where the pointer holds it,
# the fourth foundation's empty space is still drawn after the graphics were made again, and the
# program lives to the end.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
wait_tries=600

# window_size: the game's window found again and its size read (after a change of display mode).
window_size() {
    wid=$(game_window)
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=')"
    win_w=$WIDTH win_h=$HEIGHT
    xdotool windowfocus "$wid" 2>/dev/null
}

# The game panel's preview frame (virtual units) and a sample of the table beside the piles.
PREVIEW=332x212+254+159
# The middle of Spider's stock, where its counter is drawn.
SPIDER_COUNTER=24x18+82+38

step start
first_player Sights

for game in FreeCell Fan Gaps; do
    step "preview $game"
    choose_game "$game" || continue
    drawn_shot "preview-$game" "$PREVIEW" "the $game preview"
done

for game in Klondike FreeCell Pyramid Spider; do
    step "$game"
    new_from_menu "$game" || continue
    settled_table "$game-dealt"
    if [ "$game" = Spider ]; then
        # The stock's counter ("50") on its back, enlarged for a person to read; its digits are
        # drawn in white over a dark shadow, so a few of its pixels are near white (digits drawn
        # at half strength left none).
        convert "$out/$game-dealt.png" -crop "$(region $SPIDER_COUNTER)" +repage -scale 400% "$out/Spider-stock-counter.png"
        [ "$(bright "$game-dealt" $SPIDER_COUNTER)" -ge 4 ] ||
            fail "Spider: the stock's counter is not drawn in white ($(bright "$game-dealt" $SPIDER_COUNTER) per mille)"
    fi
    if [ "$game" = Klondike ]; then
        # The top card of the seventh column (seven cards) picked up and held over the first
        # column's card: on the default camera column c's top card of n cards lies at
        # 177 + 48 c, 122 + 5 n.
        vmove 465 157
        xdotool mousedown 1
        sleep 0.3
        vmove 320 140
        vmove 190 135
        sleep 0.5
        shot Klondike-held
        # The held card covers the first column's card: the pixels there changed.
        same_shots "$game-dealt" Klondike-held 30x30+175+130 100 && fail "the held card is not drawn over the first column"
        xdotool mouseup 1
        sleep 0.5
        settled_table Klondike-let-go
        # The same table full screen (the whole X screen), with its empty foundation spaces, and
        # back in the window.
        created=$(count "Game frame drawn")
        xdotool key alt+Return
        wait_for "Game frame drawn" $((created + 1))
        window_size
        settled_table Klondike-full-screen
        [ "$win_w" -gt 640 ] || fail "Alt+Enter: the window did not become the full screen (${win_w}x${win_h})"
        xdotool key alt+Return
        wait_for "Game frame drawn" $((created + 2))
        window_size
        settled_table Klondike-windowed-again
        # The graphics made again keep the empty spaces: the fourth foundation looks as before.
        same_shots Klondike-let-go Klondike-windowed-again 40x50+534+31 30 ||
            fail "the fourth foundation's place changed after Alt+Enter twice"
    fi
    if [ "$game" = Klondike ]; then
        # A move (the stock dealt by its key), so that leaving keeps the game in progress: the
        # menu's preview then shows that game with every card face down.
        vmove 300 300
        then_line "Undo point [0-9]+ of" keys Tab
        then_screen 1 then_line "Game \[$game\] saved" keys Escape
        drawn_shot preview-Klondike-in-progress "$PREVIEW" "the preview of the game in progress"
        then_line "Game \[$game\] resumed" click MAIN_END
        continue
    fi
    # Left to the menu; a game with a move is saved there and ended, so that the next game is a
    # fresh one.
    saved=$(count "Game \[$game\] saved")
    then_screen 1 keys Escape
    sleep 1
    if [ "$(count "Game \[$game\] saved")" -gt "$saved" ]; then
        then_line "Game \[$game\] resumed" click MAIN_END
    fi
done

close_game
finish "sight test"
