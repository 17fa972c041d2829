#!/usr/bin/env bash
# layout_check_test.sh <layout checker> <fixtures folder> <allowed layers file>
# The layout checker on layouts the toolkit wrote: the Main options page as it was with its
# undo and cursor-speed texts squeezed into their segments, the rules screen with its Tutorial
# button over the last glossary button of its row, the main menu's rules panel with its Tutorial
# button across the gold rim of the panel's frame, the Boards page with its "Board Texture
# Quality" caption running into the quality row under it, the deck designer with its right-aligned
# "Fade" caption against the slider beside it (a layout written before the toolkit noted where a
# line begins), and the rules screen and the main menu's rules panel laid out as they are now. All
# but the last two must fail with those faults, the last two must pass.
set -uo pipefail
checker=$1 fixtures=$2 allowed=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_faults <case> <pattern>...: the checker fails on the case and names every pattern.
expect_faults() {
    local case=$1 report
    shift
    report=$("$checker" "$fixtures/$case" "$allowed") && fail "$case: the checker passed it"
    for pattern in "$@"; do
        grep -qF -- "$pattern" <<<"$report" || fail "$case: no fault '$pattern' in: $report"
    done
}

expect_faults options_main 'Options/MainWin/Undo: text "Undo, but not after a card is turned" is 190.7 wide in 70.7' \
    'Options/MainWin/CursorSpeed: text "A little faster" is 69.5 wide in 32.3' \
    'Options/MainWin/CursorSpeed: text "Normal" is 39.1 wide in 32.3'
expect_faults rules 'Help/MainWin/Glos6 (388.0 369.0 126.0 21.0) and Tutorial (455.0 368.8 65.0 26.0) overlap on a text'
expect_faults main_rules 'Main/MainWin/Tutorial (555.0 391.8 65.0 26.0) crosses the frame of TypeBg (215.0 105.0 410.0 320.0)'
expect_faults boards 'Options/MainWin/TexQualText (59.0 293.0 211.0 15.0) and TexQual (64.0 308.0 200.0 22.0) overlap on a text'
expect_faults designer 'DeckGen/MainWin/FadeText (501.0 59.0 34.7 19.0) and Fade (535.1 59.0 97.9 19.0) overlap on a text'
for case in fixed main_rules_now; do
    report=$("$checker" "$fixtures/$case" "$allowed") || fail "$case: the checker failed it: $report"
done
"$checker" "$fixtures/missing" "$allowed" >/dev/null && fail "an empty folder passed"
[ "$failures" -eq 0 ] && echo "layout check cases passed"
exit $((failures > 0))
