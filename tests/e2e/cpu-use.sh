#!/usr/bin/env bash
# The real game's processor use during 5 s of play at 640x480 on the software path, from
# the kernel's account: it waits for its frames instead of spinning, which costs it about
# 1% of a core, so ten times that is a regression (a busy loop is 100%). Its main thread
# sleeps once a frame, some 30 times a second; one that polls for the next frame instead
# wakes far more often, at a cost too small for the first limit to see. Prints both
# figures. Usage: cpu-use.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin cpu-use "$0" "$@"

# Tenths of a percent of one core.
limit=100
# Wake-ups of the main thread a second: twice a frame.
wake_limit=60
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

# How often the main thread has gone to sleep: each sleep ends in a wake-up.
main_sleeps() {
    awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$game/task/$game/status"
}

now_ms() {
    local ns
    ns=$(date +%s%N)
    echo $((ns / 1000000))
}

start_game "$build" SDL_AUDIODRIVER=dummy -- --renderer software
wait_for_window
poll 15 intro_shown || fail "no level label on the intro within 15 s"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"

# A second for play to settle; no screenshots while measuring, which would slow the X
# server the game draws through.
sleep 1
ticks0=$(cpu_ticks)
sleeps0=$(main_sleeps)
ms0=$(now_ms)
sleep 5
ticks1=$(cpu_ticks)
sleeps1=$(main_sleeps)
ms1=$(now_ms)
game_running || fail "ended during play"

use=$(((ticks1 - ticks0) * 1000 * 1000 / ticks_per_second / (ms1 - ms0)))
share="$((use / 10)).$((use % 10))%"
echo "processor use during $(((ms1 - ms0) / 1000)) s of play: $share of one core"
[ "$use" -le "$limit" ] ||
    fail "$share of one core during play, more than $((limit / 10))%"
wakes=$(((sleeps1 - sleeps0) * 1000 / (ms1 - ms0)))
echo "the main thread woke $wakes times a second"
[ "$wakes" -le "$wake_limit" ] ||
    fail "the main thread woke $wakes times a second in play, more than $wake_limit"

xdotool key Escape
expect_clean_exit 10
