# options_lib.sh: helpers of the options tests, sourced after player_lib.sh. The options screen's
# Type choice names its ten pages; a page is chosen by a click on its segment and is shown once
# the log says so.
# The title row's Back button of the options screen (and of the screens it opens).
CONTROL[OPTIONS_BACK]="Options STD_HIDE"
PAGES=(Main Display Sounds Decks Boards Startup Cameras Lights System Keys)

# page_point <index>: the Type choice's segment of a page (narrower, in the title row, while the
# options are opened from a game).
page_point() {
    segment_of Options Type "$1" ${#PAGES[@]}
}

# open_options: the main menu's Options button; waits for the options screen and its page.
open_options() {
    local n
    n=$(count "Options page \[")
    then_screen 6 click MAIN_OPTIONS
    wait_for "Options page \[" $((n + 1))
}

# page_drawn <shot> <index>: the shot shows the page's segment of the Type choice as the chosen
# one (gold: far more red than blue; the others are green).
page_drawn() {
    local x y rgb
    read -r x y <<<"$(page_point "$2")"
    rgb=($(mean "$1" "$(region 20x6+$((x - 10))+$((y - 3)))"))
    [ $((rgb[0] - rgb[2])) -ge 40 ]
}

# visit <index> <where> [<shot>]: that page chosen in the Type choice (unless it is shown) and
# screenshotted as <where>-<index>-<page> (or as <shot>) once a frame shows it: the log tells the
# page built, a loaded machine draws it seconds later.
visit() {
    local name=${PAGES[$1]} _
    local file=${3:-$2-$1-$name}
    if [[ "$(last_line "Options page \[")" != *"[$name]"* ]]; then
        then_line "Options page \[$name\] shown" vclick $(page_point "$1")
    fi
    for _ in $(seq 60); do
        shot "$file"
        page_drawn "$file" "$1" && return 0
    done
    fail "$file: the $name page was not drawn"
}

# changed_shot <before> <shot> <region> <per mille>: screenshots until the region differs from the
# earlier shot in more than so many per mille of its pixels (a change drawn); false when it never
# does.
changed_shot() {
    local _
    for _ in $(seq 30); do
        shot "$2"
        same_shots "$1" "$2" "$3" "$4" || return 0
    done
    return 1
}

# visit_all <where>: every page in the Type choice's order, each screenshotted; the pages' order
# is the log's.
visit_all() {
    local i from
    from=$(count "Options page \[")
    for i in 0 1 2 3 4 5 6 7 8 9; do
        visit $i "$1"
    done
    local seen
    seen=$(grep -E -- "Options page \[" "$log" | tail -n +$((from + 1)) | sed 's/.*Options page \[\(.*\)\] shown.*/\1/' | tr '\n' ' ')
    # The first page may have been shown already when the screen opened.
    [[ " ${PAGES[*]} " == *" ${seen% }"* ]] || fail "$1: the pages were not shown in order ($seen)"
}

# restart: the program started again; its start screen continues the player to the main menu.
restart() {
    start_game "$(shown uUSR)"
    sleep 0.5
    then_screen 1 click START_CONTINUE
}
