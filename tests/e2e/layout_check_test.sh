#!/usr/bin/env bash
# layout_check_test.sh <layout checker> <fixtures folder> <allowed layers file>
# The layout checker on layouts the toolkit wrote: the Main options page as it was with its
# undo and cursor-speed texts squeezed into their segments, the rules screen with its Tutorial
# button over the last glossary button of its row, and the same rules screen laid out as it is
# now. The first two must fail with those faults, the last must pass.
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
report=$("$checker" "$fixtures/fixed" "$allowed") || fail "fixed: the checker failed it: $report"
"$checker" "$fixtures/missing" "$allowed" >/dev/null && fail "an empty folder passed"
[ "$failures" -eq 0 ] && echo "layout check cases passed"
exit $((failures > 0))
