#!/usr/bin/env bash
# What ends the real game from outside ends it cleanly, and its recording is whole or says it
# is not: SIGTERM, SIGINT and SIGHUP end it within a second at the intro, in play and with an
# error box up, with exit code 0 and a recording that ends with its end line and that the
# simulator replays to the real game's frames; killed outright, the game leaves on disk all
# but its last second, which the simulator replays up to the cut; a recording to /dev/full
# ends with exit code 1 and says so; a lost X server ends the game at once with our own words
# only and the recording whole. Usage: outside-stops.sh BUILD_DIR (./brenol, ./brenol-sim, Images/,
# Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/xvfb.sh"
e2e_begin outside-stops "$0" "$@"
# The second X server, which the last case loses, goes with the script whatever happens.
trap 'status=$?; xvfb_stop; (exit $status); e2e_teardown' EXIT

# Waits up to a second (and a little for a slow build) for the game to end; its exit code
# in $status.
ended_within_a_second() {
    local _
    for _ in $(seq 12); do
        game_running || break
        sleep 0.1
    done
    game_running && fail "$1: still running a second later"
    status=0
    wait "$game" || status=$?
    game=""
}

# The recording $1 is whole and replays to the frames of the trace $2.
replays_whole() {
    [ "$(tail -n 1 "$1")" = end ] || fail "the recording does not end with its end line: $(tail -n 2 "$1")"
    (cd "$work" && "$build/brenol-sim" --data "$build" --trace "$work/replay.jsonl" "$1") ||
        fail "the simulator could not replay the recording"
    [ "$(jq -c 'select(.type == "frame")' "$2")" = \
        "$(jq -c 'select(.type == "frame")' "$work/replay.jsonl")" ] ||
        fail "the replay's frames differ from the real game's"
}

error_box_shown() {
    xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Brenol\":" && $3 == "()" { f = 1 } END { exit !f }'
}

# SIGNAL | WHEN: intro, play, or box (a picture missing, its error box up)
cases=(
    "TERM|play"
    "INT|intro"
    "HUP|play"
    "TERM|box"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r signal when <<<"$entry"
    echo "--- SIG$signal at $when"
    data=$build
    if [ "$when" = box ]; then
        data="$work/data"
        rm -rf "$data"
        mkdir "$data"
        cp -r "$build/brenol" "$build/Images" "$build/Sounds" "$data/"
        rm "$data/Images/Muha1.bmp"
    fi
    rm -f "$work/game.sim" "$work/real.jsonl"
    start_game "$data" SDL_AUDIODRIVER=dummy -- --record "$work/game.sim" --trace "$work/real.jsonl"
    case $when in
    box) poll 20 error_box_shown || fail "no error box within 20 s" ;;
    *)
        wait_for_window
        poll 15 intro_shown || fail "no level intro within 15 s"
        ;;
    esac
    if [ "$when" = play ]; then
        xdotool key space
        poll 10 play_shown || fail "no HUD within 10 s after space"
        xdotool keydown Right
        sleep 0.4
    fi
    kill -s "$signal" "$game" || fail "the game had ended before SIG$signal"
    ended_within_a_second "SIG$signal at $when"
    [ "$when" != play ] || xdotool keyup Right
    [ "$status" = 0 ] || fail "SIG$signal at $when: exit code $status"
    error_box_shown && fail "SIG$signal at $when: the error box stays"
    replays_whole "$work/game.sim" "$work/real.jsonl"
    echo "ok: SIG$signal at $when ended the game, its recording whole"
done

echo "--- SIGKILL in play: what was on disk"
rm -f "$work/game.sim" "$work/real.jsonl"
start_game "$build" SDL_AUDIODRIVER=dummy -- --record "$work/game.sim" --trace "$work/real.jsonl"
wait_for_window
poll 15 intro_shown || fail "no level intro within 15 s"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"
sleep 2.5
kill -s KILL "$game"
wait "$game" || true
game=""
# Every whole step is on disk within a second: the simulator replays them, and says where the
# recording was cut.
status=0
(cd "$work" && "$build/brenol-sim" --data "$build" --trace "$work/replay.jsonl" "$work/game.sim") \
    2>"$work/sim.err" || status=$?
[ "$status" = 1 ] && grep -qF "brenol-sim: the recording is incomplete: it ends at line" "$work/sim.err" ||
    fail "the cut recording: exit $status, $(cat "$work/sim.err")"
replayed=$(grep -F '"type":"frame"' "$work/replay.jsonl" || true)
count=$(grep -c . <<<"$replayed" || true)
[ "$count" -ge 30 ] || fail "only $count frames on disk 2.5 s into play"
[ "$replayed" = "$(grep -F '"type":"frame"' "$work/real.jsonl" | head -n "$count")" ] ||
    fail "the cut recording's frames differ from the real game's"
echo "ok: $count frames on disk when the game was killed 2.5 s into play"

echo "--- a recording to /dev/full"
start_game "$build" SDL_AUDIODRIVER=dummy -- --record /dev/full
poll 10 grep -qF "brenol: The recording /dev/full is incomplete" "$game_log" ||
    fail "no word of the incomplete recording within 10 s"
kill -s TERM "$game" || fail "the game had ended before SIGTERM"
ended_within_a_second "/dev/full"
[ "$status" = 1 ] || fail "/dev/full: exit code $status, not 1"
echo "ok: a recording to /dev/full said so and ended with exit code 1"

echo "--- a lost X server"
xvfb_start 640x480x24 || fail "no second X server"
lost=$xvfb_pid
start_game "$build" SDL_AUDIODRIVER=dummy DISPLAY="$xvfb_display" -- --record "$work/game.sim" \
    --trace "$work/real.jsonl"
DISPLAY=$xvfb_display timeout 20 xdotool search --sync --onlyvisible --name '^Brenol$' >/dev/null ||
    fail "no window on the second X server"
sleep 1
kill -s KILL "$lost"
ended_within_a_second "the lost X server"
xvfb_stop
[ "$status" = 1 ] || fail "the lost X server: exit code $status, not 1"
grep -qF "brenol: lost the connection to the X server $xvfb_display" "$game_log" ||
    fail "no word of the lost X server"
! grep -v '^brenol: ' "$game_log" || fail "words not our own on standard error"
replays_whole "$work/game.sim" "$work/real.jsonl"
echo "ok: a lost X server ended the game at once, its recording whole"
