#!/usr/bin/env bash
# kept_table_test.sh <game program> <settings writer> <close helper> <output folder>
# A returning player's table picture: composed at the first start and kept in the program's
# folder, read back at the next start with the main menu's preview the same to the pixel; a kept
# picture damaged on disk is not used (composed anew, the same preview again); the table quality
# changed on the boards page composes it anew at its new size, and the start after reads that one
# back with the preview as it was left.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
# The table picture is held at the size the window shows it: at the best quality a window of
# 1280 pixels holds it at 1280 (not a power of two), the medium quality at its 1024.
window_size="1280 960"
fresh_home
wait_tries=600
player=Kept
# The game panel's preview (virtual units).
PREVIEW=332x212+254+159
composed="Table picture composed, "
read_back="Table picture read back from <"
header=56

# lines <pattern> <count>: this run's log has exactly so many lines matching.
lines() {
    [ "$(count "$1")" = "$2" ] || fail "the log has $(count "$1") lines matching '$1', not $2"
}

# pixels_differing <a> <b>: how many pixels of the preview differ between two screenshots.
pixels_differing() {
    convert "$out/$1.png" -crop "$(region $PREVIEW)" +repage "$out/.a.png"
    convert "$out/$2.png" -crop "$(region $PREVIEW)" +repage "$out/.b.png"
    compare -metric AE "$out/.a.png" "$out/.b.png" null: 2>&1 | cut -d' ' -f1
}

# menu_preview <shot>: the main menu's preview drawn and standing still (two shots alike).
menu_preview() {
    local _
    drawn_shot "$1" "$PREVIEW" "the main menu's preview" 12 40 0.2
    for _ in $(seq 30); do
        cp "$out/$1.png" "$out/.still.png"
        sleep 0.3
        shot "$1"
        [ "$(pixels_differing .still "$1")" = 0 ] && return 0
    done
    fail "$1: the main menu's preview never stood still"
}

# returning_start: the next start, its player continued to the main menu.
returning_start() {
    start_game "$(shown uUSR)"
    then_screen 1 click START_CONTINUE
    wait_for "Screen 1, game state 2"
}

# kept_size <side>: the kept file holds a picture of that many pixels square (within 10 s: it is
# written after the log says the picture was composed).
kept_size() {
    local size _
    for _ in $(seq 100); do
        size=$(stat -c %s "$kept" 2>/dev/null || echo 0)
        [ "$size" = $((header + $1 * $1 * 4)) ] && return 0
        sleep 0.1
    done
    fail "the kept picture is $size bytes, not one of $1 pixels square"
}

step "first start"
first_player "$player"
wait_for "Screen 1, game state 2"
lines "$composed" 1
lines "$read_back" 0
kept=$(find "$XDG_DATA_HOME" -name TablePicture.dat | head -1)
[ -n "$kept" ] || { fail "no table picture was kept"; finish "kept table test"; }
kept_size 1280
menu_preview first
close_game

step "returning player"
returning_start
lines "$read_back" 1
lines "$composed" 0
menu_preview returning
[ "$(pixels_differing first returning)" = 0 ] ||
    fail "the preview of the picture read back differs from the composed one in $(pixels_differing first returning) pixels"
close_game

step "damaged picture"
# One byte in the middle of the pixels turned over.
at=$((header + 1280 * 640 * 4 + 4100))
byte=$(od -An -tu1 -j "$at" -N1 "$kept" | tr -d ' ')
printf "\\$(printf '%03o' $((255 - byte)))" | dd of="$kept" bs=1 seek="$at" conv=notrunc status=none
returning_start
lines "is not used \\(its pixels are damaged\\)" 1
lines "$read_back" 0
lines "$composed" 1
menu_preview damaged
[ "$(pixels_differing first damaged)" = 0 ] || fail "the preview after a damaged kept picture differs from the first"
[ "$(od -An -tu1 -j "$at" -N1 "$kept" | tr -d ' ')" = "$byte" ] || fail "the damaged picture was not written again"

step "table quality"
then_screen 6 click MAIN_OPTIONS
PAGES=(Main Display Sounds Decks Boards Startup Cameras Lights System Keys)
then_line "Options page \[Boards\] shown" vclick $(segment_of Options Type 4 ${#PAGES[@]})
vclick $(segment_of Options TexQual 1 3)
wait_for "${composed}1024 pixels"
kept_size 1024
then_screen 1 click_on Options STD_HIDE
# (The preview itself may look the same: drawn that small, it shows mipmap levels of the table
# that both sizes share.)
menu_preview medium
close_game
returning_start
lines "$read_back" 1
lines "$composed" 0
menu_preview medium-returning
[ "$(pixels_differing medium medium-returning)" = 0 ] ||
    fail "the medium-quality table read back differs from the composed one in the preview"
close_game
finish "kept table test"
