# shellcheck shell=bash
# Shared pieces of the end-to-end scripts; sourced, not run. A script calls
# e2e_under_xvfb "$0" "$@" first: it re-runs itself under a private 640x480 X server, on
# which the game's desktop full screen maps its picture 1:1 onto the screenshots.

# What every script does first: e2e_begin NAME "$0" "$@" checks the BUILD_DIR argument,
# moves under the X server, sets $build and makes the scratch folder.
e2e_begin() {
    local name=$1
    shift
    if [ "$#" -lt 2 ]; then
        echo "usage: $1 BUILD_DIR" >&2
        exit 2
    fi
    e2e_under_xvfb "$@"
    # shellcheck disable=SC2034 # the scripts read it
    build="$(cd "$2" && pwd)"
    e2e_setup "$name"
}

e2e_under_xvfb() {
    if [ -z "${DISPLAY:-}" ] || [ "${BRENOL_E2E_INNER:-}" != 1 ]; then
        exec env BRENOL_E2E_INNER=1 BRENOL_XVFB_SCREEN="${BRENOL_XVFB_SCREEN:-640x480x24}" \
            "$(dirname "$1")/run-under-xvfb.sh" "$@"
    fi
}

# A scratch folder for logs and shots, removed when the script ends well and kept for a
# look when it fails.
e2e_setup() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/brenol-$1-XXXXXX")
    game=""
    game_log="$work/game.log"
    e2e_sanitizers
    trap e2e_teardown EXIT
}

# In a sanitizer build the game runs with leak detection on, and fails on a leak of ours:
# the system's libraries it uses keep to the end what lsan.supp lists, and Mesa's renderer
# is kept loaded so that what it holds stays its own (keep-libraries.cpp).
# Only the game gets these settings (game_env, which start_game passes), not the tools.
game_env=()
e2e_sanitizers() {
    local runtime keep=$build/tests/e2e/libbrenol-keep-libraries.so
    runtime=$(ldd "$build/brenol" | awk '/libasan/ { print $3 }')
    [ -n "$runtime" ] || return 0
    [ -f "$keep" ] || fail "no $keep in the sanitizer build"
    game_env=(LD_PRELOAD="$runtime:$keep" ASAN_OPTIONS=detect_leaks=1
        LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0")
}

e2e_teardown() {
    local status=$?
    if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then
        kill "$game" 2>/dev/null || true
        wait "$game" 2>/dev/null || true
    fi
    if [ "$status" -eq 0 ]; then
        rm -rf "$work"
    else
        echo "kept for a look: $work" >&2
    fi
}

fail() {
    echo "FAIL: $*" >&2
    echo "--- the game's output:" >&2
    cat "$game_log" >&2 2>/dev/null || true
    exit 1
}

# What start_game runs, before the arguments after its --: the Windows tests run wine there.
game_program=(./brenol)

# Starts ./brenol in folder $1, its output into $game_log; the game's pid in $game.
# Further arguments are NAME=VALUE settings for its environment, then after -- the game's
# own arguments.
start_game() {
    local dir=$1
    shift
    local -a settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    (cd "$dir" && exec env "${game_env[@]}" "${settings[@]}" "${game_program[@]}" "$@") >"$game_log" 2>&1 &
    game=$!
}

# Polls COMMAND... every 0.1 s for up to $1 seconds; true as soon as it succeeds.
poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    while true; do
        if "$@"; then
            return 0
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            return 1
        fi
        sleep 0.1
    done
}

game_running() {
    kill -0 "$game" 2>/dev/null
}

game_ended() {
    ! game_running
}

# Waits up to $2 seconds for the game to end and checks it ended with exit code $1.
expect_exit() {
    poll "$2" game_ended || fail "still running $2 s later"
    local status=0
    wait "$game" || status=$?
    game=""
    [ "$status" -eq "$1" ] || fail "exit code $status, not $1"
}

# Waits up to $1 seconds for the game to end and checks it ended with exit code 0.
expect_clean_exit() {
    expect_exit 0 "$1"
}

window_shown() {
    xdotool search --onlyvisible --name '^Brenol$' >/dev/null 2>&1
}

# Asked again until the deadline: xdotool's own --sync gives up at once on an X error, as
# when a window it is looking at goes away meanwhile (the last game's, under Wine).
wait_for_window() {
    poll 20 window_shown || fail "no window named Brenol within 20 s"
}

# SDL draws its own error box under a bare X server: a window named Brenol without the
# game's class. It waits for Return.
error_box() {
    xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Brenol\":" && $3 == "()" { print $1; exit }'
}
box_shown() {
    box=$(error_box)
    [ -n "$box" ]
}
box_gone() {
    [ -z "$(error_box)" ]
}

# Takes a screenshot of the whole screen into $work/$1.png and prints its path.
shot() {
    local file="$work/$1.png"
    import -window root "$file"
    echo "$file"
}

# The colours of a picture, most frequent first, one "COUNT #RRGGBB" a line.
colours_of() {
    convert "$1" -format %c histogram:info: |
        sed -n 's/^ *\([0-9]*\):.*\(#[0-9A-Fa-f]\{6\}\).*/\1 \2/p' | sort -rn
}

# How many pixels of picture $1 have colour $2.
count_colour() {
    convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# The bounding box of the pixels of colour $2 in picture $1 as "LEFT TOP WIDTH HEIGHT",
# nothing when there are none.
box_of_colour() {
    local box
    box=$(convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%@' info: \
        2>/dev/null)
    if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
        echo "${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    fi
}

# How many pixels of the area $3 (WxH+X+Y) differ between pictures $1 and $2.
differing_pixels() {
    convert "$1" -crop "$3" +repage "$work/area-a.png"
    convert "$2" -crop "$3" +repage "$work/area-b.png"
    compare -metric AE "$work/area-a.png" "$work/area-b.png" null: 2>&1 || true
}

# Whether the area $2 of screenshot $1 shows a picture over the background: it differs
# from the background, and not only as the black of a window not yet drawn in does.
over_background() {
    local drawn
    drawn=$(convert "$1" -crop "$2" +repage -fill white +opaque black \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$drawn" -gt 500 ] &&
        [ "$(differing_pixels "$1" "$build/Images/Ozadje.bmp" "$2")" -gt 500 ]
}

# The level intro is on screen: its label stands over the background.
intro_shown() {
    over_background "$(shot intro)" 241x46+238+220
}

# Play is on screen: the HUD stands over the background at the top left.
play_shown() {
    over_background "$(shot play)" 160x60+0+0
}

# Plays a short game with xdotool, recorded into $1 and traced into $2: space at the
# intro, steering with held and tapped keys, a peck, and Escape at the end.
play_recorded_game() {
    start_game "$build" SDL_AUDIODRIVER=dummy -- --record "$1" --trace "$2"
    wait_for_window
    poll 15 intro_shown || fail "no level intro within 15 s"
    xdotool key space
    poll 10 play_shown || fail "no HUD within 10 s after space"
    xdotool keydown Right
    sleep 0.7
    xdotool keyup Right
    xdotool key Up Up Up
    sleep 0.3
    xdotool key Control_L
    sleep 0.4
    xdotool keydown Left
    sleep 0.5
    xdotool keyup Left
    xdotool key Down Down
    sleep 0.6
    xdotool key Escape
    expect_clean_exit 10
}

# The frame records of trace $1, one a line.
frame_records() {
    jq -c 'select(.type == "frame")' "$1"
}
