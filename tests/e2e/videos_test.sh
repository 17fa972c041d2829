#!/usr/bin/env bash
# videos_test.sh <game program> <settings writer> <close helper> <output folder>
# The recordings screen and the video player driven as a player would: the first recording is
# watched at the highest speed to its end, paused and resumed, slowed and sped up, restarted, and
# looped (it starts again by itself after its end); every other shipped recording (the tutorial
# videos and the sample games) is chosen in the list and starts playing. Back returns to the
# recordings screen. Then a new player's first Spider 1 Suit from the main menu offers its video,
# which plays to the won game. (That every recording plays its game to the win is checked for all
# of them by the unit test of the recorded-game player.) Checks: the log's playback lines, no
# refused recorded state, screenshots of the list, of a playback with its control bar, of each
# playing table and of the won Spider table.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
player=Watcher

# The videos screen's kind choice and Watch button; the player's buttons (its loop box at the left
# of the control, where the box is drawn).
CONTROL[TYPE_TUTORIALS]="Videos Type 0/2"
CONTROL[TYPE_SAMPLES]="Videos Type 1/2"
CONTROL[WATCH]="Videos View"
CONTROL[PLAY]="Player Play"
CONTROL[RESTART]="Player Restart"
CONTROL[SLOWER]="Player Slower"
CONTROL[FASTER]="Player Faster"
CONTROL[LOOP]="Player Loop 20 11"
CONTROL[DONE]="Player Done"
CONTROL[LEARN_YES]="MWIN_POPUP OK"

# choose_kind <0|1>: the type choice on tutorials or samples (a click only when it shows the other).
choose_kind() {
    local point
    point=$(at TYPE_TUTORIALS)
    [ "$1" = 1 ] && point=$(at TYPE_SAMPLES)
    [[ "$(last_line "Videos: [0-9]+ recordings of kind")" == *"kind $1" ]] && return 0
    then_line "Videos: [0-9]+ recordings of kind $1" vclick $point
}

# select_row <n>: a click on row n (rows of 21 units from the top of the list, its heading row
# above them), else clicks down the list until row n is the selected one.
select_row() {
    local y row
    for y in $((12 + 21 * $1)) $(seq 6 4 270); do
        click_on Videos Videos 135 "$y"
        row=$(last_line "Videos: row -?[0-9]+ selected" | grep -oE "row -?[0-9]+" | grep -oE -- "-?[0-9]+")
        [ "${row:-x}" = "$1" ] && return 0
    done
    fail "row $1 could not be selected"
    return 1
}

# rows_of <kind>: the number of recordings the list last showed.
rows_shown() { last_line "Videos: [0-9]+ recordings of kind" | grep -oE "[0-9]+ recordings" | grep -oE "[0-9]+"; }

# watch_start <kind> <row> <name>: starts a row and watches it for a few seconds; back to the list.
watch_start() {
    local started file
    select_row "$2" || return 1
    then_screen 20 then_line "Playback started" click WATCH || return 1
    started=$(last_line "Playback started")
    file=$(echo "$started" | grep -oE "\[[^]]*\]")
    step "watching $file"
    sleep 3
    shot "$3-playing"
    drawn_region "$3-playing" 560x380+40+40 "the recorded table"
    then_screen 19 click DONE
}

step start
first_player "$player"
step "Spider 1 Suit's video from the main menu, to the won game"
LEARN_PROMPT="Popup shown: \[You have not played this game before\."
choose_game "Spider 1 Suit"
then_line "$LEARN_PROMPT" click MAIN_NEW
shot learn-prompt
n=$(count "Playback finished")
then_screen 20 then_line "Playback started" click LEARN_YES
expect "Playback started \[[^]]*Spider1Suit" "the Spider 1 Suit video"
sleep 2
shot spider-playing
click FASTER
click FASTER
wait_for "Playback speed 4"
wait_tries=3000 wait_for "Playback finished" $((n + 1))
last=$(last_line "Playback finished")
[[ $last =~ \[SP1S\]\ at\ state\ ([0-9]+)\ of\ ([0-9]+),\ the\ game\ won ]] &&
    [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] || fail "the Spider 1 Suit video did not end won: $last"
sleep 2
shot spider-won
# The won table: the eight runs lie on the foundations (a row of card faces above the tableaus),
# and the tableaus below them are empty (the playing table had cards there).
faces() { convert "$out/$1.png" -crop "$(region "$2")" +repage -colorspace gray -threshold 60% -format "%[fx:int(1000*mean)]" info:; }
[ "$(faces spider-won 390x50+175+60)" -ge 300 ] || fail "the won Spider table shows no runs on its foundations"
[ "$(faces spider-playing 390x50+175+60)" -lt 100 ] || fail "the Spider foundations held cards at the start"
[ "$(bright spider-won 500x50+70+130)" -lt 50 ] || fail "the won Spider table still has cards on its tableaus"
[ "$(bright spider-playing 500x50+70+130)" -ge 100 ] || fail "the playing Spider table showed no tableau cards"
then_screen 1 click DONE

then_screen 19 click MAIN_VIDEOS
shot videos-tutorials
drawn_region videos-tutorials 310x275+165+90 "the list"

step "first recording: pause, speed, restart, loop"
choose_kind 0
tutorials=$(rows_shown)
[ "${tutorials:-0}" -ge 4 ] || fail "only ${tutorials:-no} tutorial videos listed"
select_row 0
then_screen 20 then_line "Playback started" click WATCH
sleep 1
shot player-bar
drawn_region player-bar 320x37+160+440 "the control bar"
then_line "Playback paused" click PLAY
states=$(count "Rec> ")
sleep 2
shot paused
[ "$(count "Rec> ")" = "$states" ] || fail "captions went on while paused"
then_line "Playback resumed" click PLAY
# The speed of the Spider video is kept: 4.
then_line "Playback speed 3" click SLOWER
then_line "Playback speed 2" click SLOWER
then_line "Playback speed 1" click SLOWER
then_line "Playback speed 2" click FASTER
then_line "Playback speed 3" click FASTER
then_line "Playback speed 4" click FASTER
then_line "Playback restarted" click RESTART
n=$(count "Playback finished")
click LOOP
wait_tries=2400 wait_for "Playback finished" $((n + 1))
last=$(last_line "Playback finished")
[[ $last =~ at\ state\ ([0-9]+)\ of\ ([0-9]+),\ the\ game\ won ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] ||
    fail "the first recording did not end won at its last state: $last"
shot first-finished
# Looping: it starts again by itself 3 seconds later.
r=$(count "Playback restarted")
wait_for "Playback restarted" $((r + 1))
click LOOP
then_screen 19 click DONE

step "every tutorial video"
for row in $(seq 1 $((tutorials - 1))); do
    choose_kind 0
    watch_start 0 "$row" "tutorial-$row"
done

step "every sample game"
choose_kind 1
samples=$(rows_shown)
[ "${samples:-0}" -ge 1 ] || fail "no sample games listed"
shot videos-samples
for row in $(seq 0 $((samples - 1))); do
    choose_kind 1
    watch_start 1 "$row" "sample-$row"
done


grep -E "Invalid group card|Invalid place|Unknown group type|Not correct|Load failed" "$log" &&
    fail "a recorded state was refused"
close_game
finish "videos test"
