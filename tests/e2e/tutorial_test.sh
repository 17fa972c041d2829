#!/usr/bin/env bash
# tutorial_test.sh <game program> <settings writer> <close helper> <output folder>
# A new player's first game of Klondike offers its tutorial; the test accepts it and follows it
# to its end as a player would: after every move it reads the arrows the tutorial shows from the
# log (each with the points a player presses and releases) and does the first one, a card dragged
# onto its target or a click on the stock, until the tutorial's end message comes. The chosen deal
# (336) is one that following the arrows wins. Checks: the offer and its buttons, the arrows and the
# hint line drawn over the table, the end message with its choices, the main-menu choice and its
# note, and no second offer for the next Klondike deal. Then Pyramid's tutorial is accepted and
# followed for its first steps: every arrow starts at a card the player sees (never the face-down
# stock) and lands on a card in sight. Screenshots of each state.
set -uo pipefail
source "$(dirname "$0")/player_lib.sh"
game_driver "$@"
# A loaded machine draws slowly: every wait may take up to a minute.
wait_tries=600
fresh_home
DEAL=336
MAX_STEPS=200
ARROWS="Tutorial arrows: [0-9]+"
OVER_MESSAGE="Tutorial message shown: \[(There are no more plays|Well done, you won)"

# button_at <text>: the virtual centre of the tutorial message's button of that text.
button_at() { last_line "Tutorial button [0-9] \[$1\] at " | grep -oE "at [0-9]+,[0-9]+" | tr -d 'at' | tr ',' ' '; }

# arrow_line <n>: arrow n of the last arrows the tutorial logged (empty when it has none).
arrow_line() {
    tac "$log" | awk -v n="Tutorial arrow $1: " '/Tutorial arrows: / {exit} index($0, n) {print; exit}'
}

# nums <text>: the numbers of a text, space-separated.
nums() { grep -oE -- "-?[0-9]+" <<<"$1" | tr '\n' ' '; }

# follow <line>: does what an arrow line asks: "drag x,y to x,y over x,y (...)" presses on the
# card and releases on its target; "click x,y over x,y (...)" clicks the pile.
follow() {
    local -a p
    case "$1" in
        *": drag "*)
            read -ra p <<<"$(nums "${1#*: drag }")"
            vdrag "${p[0]}" "${p[1]}" "${p[2]}" "${p[3]}"
            ;;
        *": click "*)
            read -ra p <<<"$(nums "${1#*: click }")"
            vclick "${p[0]}" "${p[1]}"
            ;;
        *) fail "an arrow line the test does not know: $1" ;;
    esac
}

# settled_arrows: waits for the arrows line of the table after a move, and for the cards to be
# still: a move may log arrows on its way (the card dropped, then a card turned by autoplay), so
# the arrows count once no newer set follows within half a second.
settled_arrows() {
    local n
    n=$(count "$ARROWS")
    for _ in $(seq 40); do
        sleep 0.5
        [ "$(count "$ARROWS")" = "$n" ] && return 0
        n=$(count "$ARROWS")
    done
}

step start
first_player Learner
choose_game Klondike

step offer
# The first deal of the game is its first game: the tutorial is offered once it has landed.
deal_number Klondike $DEAL
wait_for "Tutorial message shown: \[This is your first game of Klondike"
wait_for "Tutorial button 1 \[Cancel\] at "
shot offer
drawn_region offer 240x60+200+200 "the offer's message box"
# While the offer is up the table takes no click: a click on the stock turns no card.
vclick 85 52
sleep 1
shot offer-clicked
same_shots offer offer-clicked 130x70+55+15 3 || fail "the stock took a click under the offer"
[ "$(count "Tutorial state 1\.")" -eq 1 ] || fail "the offer did not stay up"

step accept
ok=$(button_at OK)
[ -n "$ok" ] || { fail "no OK button logged"; finish "tutorial test"; }
then_line "Tutorial state 2\." vclick $ok
wait_for "Tutorial message closed"
wait_for "Tutorial state 4\."
wait_for "$ARROWS"
settled_arrows
shot arrows
drawn_region arrows 440x30+100+450 "the hint line"
expect "Tutorial arrows: [1-9][0-9]*, hint \[.+\]" "the first arrows with their hint"
# An arrow whose middle lies away from the offer's box is drawn over the table: the same table
# looked different there while the offer was up.
arrow_seen=0
for k in $(seq 0 8); do
    line=$(arrow_line "$k")
    [ -n "$line" ] || break
    read -ra m <<<"$(nums "${line#* over }")"
    mx=${m[0]} my=${m[1]}
    if [ "$mx" -gt 20 ] && [ "$mx" -lt 620 ] && [ "$my" -gt 20 ] && [ "$my" -lt 440 ] &&
        { [ "$my" -lt 180 ] || [ "$my" -gt 300 ] || [ "$mx" -lt 160 ] || [ "$mx" -gt 480 ]; }; then
        g="8x8+$((mx - 4))+$((my - 4))"
        differ "$(mean offer "$(region "$g")")" "$(mean arrows "$(region "$g")")" 6 && arrow_seen=1
        step "arrow $k over $mx,$my: $(mean offer "$(region "$g")") -> $(mean arrows "$(region "$g")")"
        [ $arrow_seen = 1 ] && break
    fi
done
[ $arrow_seen = 1 ] || fail "no arrow was seen drawn over the table"
[ "$failures" -eq 0 ] || finish "tutorial test"

step follow
steps=0
while [ "$(count "$OVER_MESSAGE")" -eq 0 ] && [ $steps -lt $MAX_STEPS ]; do
    line=$(arrow_line 0)
    if [ -z "$line" ]; then
        # No arrow left: the end message follows.
        wait_for "$OVER_MESSAGE"
        break
    fi
    steps=$((steps + 1))
    n=$(count "$ARROWS")
    # The move logs the arrows of the table it leaves, or the end message. A drag made while the
    # program stalls for a long frame can reach it as one press and release in place: a player
    # whose card did not move tries once more, and so does the test.
    for attempt in 1 2; do
        follow "$line"
        for _ in $(seq $((attempt == 1 ? 150 : wait_tries))); do
            [ "$(count "$ARROWS")" -gt "$n" ] || [ "$(count "$OVER_MESSAGE")" -gt 0 ] && break
            sleep 0.1
        done
        [ "$(count "$ARROWS")" -gt "$n" ] || [ "$(count "$OVER_MESSAGE")" -gt 0 ] && break
        [ $attempt = 1 ] && step "step $steps ($line) changed nothing in 15 s: once more"
    done
    if [ "$(count "$ARROWS")" -le "$n" ] && [ "$(count "$OVER_MESSAGE")" -eq 0 ]; then
        fail "step $steps ($line) changed nothing"
        break
    fi
    [ "$(count "$OVER_MESSAGE")" -gt 0 ] && break
    settled_arrows
    [ $((steps % 10)) -eq 1 ] && shot "step-$steps"
    [ "$failures" -eq 0 ] || break
done
step "followed $steps steps"
[ $steps -lt $MAX_STEPS ] || fail "the tutorial did not end in $MAX_STEPS steps"
[ "$failures" -eq 0 ] || finish "tutorial test"

step end
wait_for "$OVER_MESSAGE"
wait_for "Tutorial button [0-9] \[Main menu\] at "
shot end-message
drawn_region end-message 300x60+170+200 "the end message's box"
expect "Tutorial state 5\." "the tutorial's end state"
if [ "$(count "Tutorial message shown: \[Well done, you won")" -gt 0 ]; then
    # A won game offers only the normal game and the menu.
    [ "$(count "Tutorial button [0-9] \[Assisted game\]")" -eq 0 ] || fail "a won game offered an assisted game"
    [ "$(count "Tutorial message shown: \[There are no more plays")" -eq 0 ] ||
        fail "the won game showed the play-over message"
fi
menu=$(button_at "Main menu")
[ -n "$menu" ] || { fail "no menu button logged"; finish "tutorial test"; }
then_screen 1 vclick $menu
wait_for "Popup shown: \[Tutorial mode is off"
shot menu-note
then_line "Popup answered" keys Return

step no second offer
offers=$(count "Tutorial message shown: \[This is your first game")
then_line "Game \[Klondike\] dealt" click MAIN_NEW
settled_table second-deal
[ "$(count "Tutorial message shown: \[This is your first game")" -eq "$offers" ] || fail "the tutorial was offered twice"

step "Pyramid: the first steps point only at cards in sight"
PYRAMID_STEPS=12
# arrows_shown: every arrow line of the last arrows the tutorial logged.
arrows_shown() { tac "$log" | awk '/Tutorial arrows: / {exit} /Tutorial arrow [0-9]+: / {print}'; }
then_screen 1 keys Escape
choose_game Pyramid
deal_number Pyramid 2
wait_for "Tutorial message shown: \[This is your first game of Pyramid"
wait_for "Tutorial button 1 \[Cancel\] at "
ok=$(button_at OK)
[ -n "$ok" ] || { fail "no OK button logged for Pyramid"; finish "tutorial test"; }
n=$(count "Tutorial state 4\.")
then_line "Tutorial state 2\." vclick $ok
wait_for "Tutorial state 4\." $((n + 1))
wait_for "$ARROWS"
settled_arrows
shot pyramid-arrows
pyramid_steps=0
over=$(count "$OVER_MESSAGE")
while [ $pyramid_steps -lt $PYRAMID_STEPS ]; do
    shown_lines=$(arrows_shown)
    [ -n "$shown_lines" ] || break
    while read -r l; do
        [[ $l == *"face down"* ]] && fail "Pyramid step $((pyramid_steps + 1)) points at a face-down card: $l"
        [[ $l == *": drag "*"(stock "* ]] && fail "Pyramid step $((pyramid_steps + 1)) drags the hidden stock card: $l"
    done <<<"$shown_lines"
    line=$(arrow_line 0)
    pyramid_steps=$((pyramid_steps + 1))
    n=$(count "$ARROWS")
    follow "$line"
    for _ in $(seq "$wait_tries"); do
        [ "$(count "$ARROWS")" -gt "$n" ] || [ "$(count "$OVER_MESSAGE")" -gt "$over" ] && break
        sleep 0.1
    done
    [ "$(count "$ARROWS")" -gt "$n" ] || [ "$(count "$OVER_MESSAGE")" -gt "$over" ] || { fail "Pyramid step $pyramid_steps ($line) changed nothing"; break; }
    [ "$(count "$OVER_MESSAGE")" -gt "$over" ] && break
    settled_arrows
    [ "$failures" -eq 0 ] || break
done
step "followed $pyramid_steps Pyramid steps"
[ $pyramid_steps -ge 5 ] || fail "only $pyramid_steps Pyramid steps were shown"
shot pyramid-followed
close_game
finish "tutorial test"
