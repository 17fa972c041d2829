#!/usr/bin/env bash
# videos_test.sh <game program> <settings writer> <close helper> <output folder>
# The recordings screen and the video player driven as a player would: every shipped recording
# (the tutorial videos and the sample games) is chosen in the list, watched at the highest speed
# and played to its end. The first one is also paused and resumed, slowed and sped up, restarted,
# and looped (it starts again by itself after its end). Back returns to the recordings screen.
# Checks: the log's playback lines, no refused recorded state, screenshots of the list, of a
# playback with its control bar and of each finished table.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
fresh_home
player=Watcher

MAIN_VIDEOS="110 460"
TYPE_TUTORIALS="241 65"; TYPE_SAMPLES="394 65"; WATCH="515 105"
PLAY="192 458"; RESTART="262 458"; SLOWER="317 458"; FASTER="397 458"; LOOP="440 458"; DONE="33 18"

# choose_kind <0|1>: the type choice on tutorials or samples (a click only when it shows the other).
choose_kind() {
    local point=$TYPE_TUTORIALS
    [ "$1" = 1 ] && point=$TYPE_SAMPLES
    [[ "$(last_line "Videos: [0-9]+ recordings of kind")" == *"kind $1" ]] && return 0
    then_line "Videos: [0-9]+ recordings of kind $1" vclick $point
}

# select_row <n>: a click on row n (rows of 21 units from 92), else clicks down the list until
# row n is the selected one.
select_row() {
    local y row
    for y in $((102 + 21 * $1)) $(seq 96 4 360); do
        vclick 300 "$y"
        row=$(last_line "Videos: row -?[0-9]+ selected" | grep -oE "row -?[0-9]+" | grep -oE -- "-?[0-9]+")
        [ "${row:-x}" = "$1" ] && return 0
    done
    fail "row $1 could not be selected"
    return 1
}

# rows_of <kind>: the number of recordings the list last showed.
rows_shown() { last_line "Videos: [0-9]+ recordings of kind" | grep -oE "[0-9]+ recordings" | grep -oE "[0-9]+"; }

# watch_to_end <kind> <row> <name>: watches a row at speed 4 until its end; back to the list.
watch_to_end() {
    local n started file
    select_row "$2" || return 1
    n=$(count "Playback finished")
    then_screen 20 then_line "Playback started" vclick $WATCH || return 1
    started=$(last_line "Playback started")
    file=$(echo "$started" | grep -oE "\[[^]]*\]")
    step "watching $file"
    sleep 1
    shot "$3-playing"
    drawn_region "$3-playing" 560x380+40+40 "the recorded table"
    vclick $FASTER
    vclick $FASTER
    wait_for "Playback speed 4"
    wait_tries=2400 wait_for "Playback finished" $((n + 1)) || return 1
    local last
    last=$(last_line "Playback finished")
    [[ $last =~ at\ state\ ([0-9]+)\ of\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" = "${BASH_REMATCH[2]}" ] ||
        fail "$file ended before its last state: $last"
    sleep 1
    shot "$3-finished"
    then_screen 19 vclick $DONE
}

step start
first_player "$player"
then_screen 19 vclick $MAIN_VIDEOS
shot videos-tutorials
drawn_region videos-tutorials 310x275+165+90 "the list"

step "first recording: pause, speed, restart, loop"
choose_kind 0
tutorials=$(rows_shown)
[ "${tutorials:-0}" -ge 4 ] || fail "only ${tutorials:-no} tutorial videos listed"
select_row 0
then_screen 20 then_line "Playback started" vclick $WATCH
sleep 1
shot player-bar
drawn_region player-bar 320x37+160+440 "the control bar"
then_line "Playback paused" vclick $PLAY
states=$(count "Rec> ")
sleep 2
shot paused
[ "$(count "Rec> ")" = "$states" ] || fail "captions went on while paused"
then_line "Playback resumed" vclick $PLAY
then_line "Playback speed 1" vclick $SLOWER
then_line "Playback speed 2" vclick $FASTER
then_line "Playback speed 3" vclick $FASTER
then_line "Playback speed 4" vclick $FASTER
then_line "Playback restarted" vclick $RESTART
n=$(count "Playback finished")
vclick $LOOP
wait_tries=2400 wait_for "Playback finished" $((n + 1))
# Looping: it starts again by itself 3 seconds later.
r=$(count "Playback restarted")
wait_for "Playback restarted" $((r + 1))
vclick $LOOP
n=$(count "Playback finished")
wait_tries=2400 wait_for "Playback finished" $((n + 1))
shot looped-finished
then_screen 19 vclick $DONE

step "every tutorial video"
for row in $(seq 0 $((tutorials - 1))); do
    choose_kind 0
    watch_to_end 0 "$row" "tutorial-$row"
done

step "every sample game"
choose_kind 1
samples=$(rows_shown)
[ "${samples:-0}" -ge 1 ] || fail "no sample games listed"
shot videos-samples
for row in $(seq 0 $((samples - 1))); do
    choose_kind 1
    watch_to_end 1 "$row" "sample-$row"
done

grep -E "Invalid group card|Invalid place|Unknown group type|Not correct|Load failed" "$log" &&
    fail "a recorded state was refused"
close_game
finish "videos test"
