#!/usr/bin/env bash
# The real game's processor use during 5 s of play, from the kernel's account of its user
# and system time: it waits for its frames instead of spinning, so it stays well below one
# whole core (a busy loop is 100% or more). Prints the figure. Usage: cpu-use.sh BUILD_DIR
# (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin cpu-use "$0" "$@"

limit_percent=90
ticks_per_second=$(getconf CLK_TCK)

# User plus system time of all the game's threads, in clock ticks: fields 14 and 15 of
# /proc/PID/stat, counted after the name in parentheses, which may hold spaces.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$game/stat")
    stat=${stat##*) }
    # shellcheck disable=SC2086 # the fields are split on purpose
    set -- $stat
    echo $((${12} + ${13}))
}

now_ms() {
    local ns
    ns=$(date +%s%N)
    echo $((ns / 1000000))
}

start_game "$build" SDL_AUDIODRIVER=dummy
wait_for_window
poll 15 intro_shown || fail "no level label on the intro within 15 s"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"

# A second for play to settle; no screenshots while measuring, which would slow the X
# server the game draws through.
sleep 1
ticks0=$(cpu_ticks)
ms0=$(now_ms)
sleep 5
ticks1=$(cpu_ticks)
ms1=$(now_ms)
game_running || fail "ended during play"

percent=$(((ticks1 - ticks0) * 1000 * 100 / ticks_per_second / (ms1 - ms0)))
echo "processor use during $(((ms1 - ms0) / 1000)) s of play: ${percent}% of one core"
[ "$percent" -le "$limit_percent" ] ||
    fail "${percent}% of one core during play, more than ${limit_percent}%: a busy loop?"

xdotool key Escape
expect_clean_exit 10
