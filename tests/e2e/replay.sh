#!/usr/bin/env bash
# A real game, played under an X server with xdotool and recorded, is watched again in the
# game's window: --replay with --trace has the real game's frame records, at the pace they
# were played, and its last picture stays until space; Escape ends a replay under way;
# files that are not whole recordings are refused, naming the line, before any window; and
# --timedemo of the recording prints its one line. Usage: replay.sh BUILD_DIR.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin replay "$0" "$@"

stderr_says() {
    grep -q -- "$1" "$game_log"
}

recording="$work/game.sim"
play_recorded_game "$recording" "$work/real.jsonl"
real=$(frame_records "$work/real.jsonl")
count=$(grep -c . <<<"$real" || true)
[ "$count" -ge 30 ] || fail "only $count frames were played"

# The replay in the window: the same frames, taking as long as they took.
span_ms=$(jq -s '[.[] | select(.type == "frame") | .clock] | last - first' "$work/real.jsonl")
began=$(date +%s%N)
start_game "$build" SDL_AUDIODRIVER=dummy -- --replay "$recording" --trace "$work/replay.jsonl"
poll 30 stderr_says "the recording has ended" || fail "the replay did not say that it ended"
took_ms=$((($(date +%s%N) - began) / 1000000))
[ "$took_ms" -ge $((span_ms * 9 / 10)) ] ||
    fail "the replay took $took_ms ms for $span_ms ms of frames: not at the recorded pace"
sleep 0.3
game_running || fail "the replay did not keep its last picture"
xdotool key space
expect_clean_exit 10
replayed=$(frame_records "$work/replay.jsonl")
if [ "$real" != "$replayed" ]; then
    diff <(echo "$real") <(echo "$replayed") | head -n 6 >&2
    fail "the replay's frames differ from the real game's"
fi
echo "ok: $count frames replayed in the window in $took_ms ms, recorded over $span_ms ms"

# Escape while it plays ends the replay and the program.
start_game "$build" SDL_AUDIODRIVER=dummy -- --replay "$recording"
wait_for_window
sleep 1
xdotool key Escape
expect_clean_exit 5
! stderr_says "the recording has ended" || fail "Escape did not end the replay under way"
echo "ok: Escape ends a replay"

# Not recordings: each is refused with exit 1 and the line, and no window opens.
printf 'seed 5\nstart\nautopilot on\nstep\n' >"$work/script.sim"
head -c 200 "$build/Images/Ozadje.bmp" >"$work/picture.sim"
# A recording cut short: its end, and half of the line before it, lost.
head -n -2 "$recording" >"$work/cut.sim"
tail -n 2 "$recording" | head -n 1 | head -c 3 >>"$work/cut.sim"
cut_at=$(($(wc -l <"$work/cut.sim")))
for case in "script.sim|line 3: autopilot" "picture.sim|cannot be replayed: line " \
    "cut.sim|the recording is incomplete: it ends at line $cut_at"; do
    file=${case%%|*}
    said=${case#*|}
    status=0
    (cd "$build" && timeout 10 ./brenol --replay "$work/$file") >"$game_log" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "$file: exit $status, not 1"
    stderr_says "$said" || fail "$file: the message does not say '$said'"
done
echo "ok: files that are not whole recordings are refused"

# The timed replay: one line, and every frame shown.
(cd "$build" && exec env "${game_env[@]}" SDL_AUDIODRIVER=dummy timeout 30 ./brenol \
    --timedemo "$recording") >"$work/timedemo.txt" 2>"$game_log" || fail "--timedemo failed"
line=$(cat "$work/timedemo.txt")
[[ "$line" =~ ^([0-9]+)\ frames\ in\ [0-9.]+\ s:\ [0-9.]+\ frames\ a\ second,\ [0-9]+%\ of\ one\ core\ \((gpu|software) ]] ||
    fail "--timedemo printed '$line'"
[ "${BASH_REMATCH[1]}" -ge "$count" ] || fail "--timedemo showed ${BASH_REMATCH[1]} of $count frames"
echo "ok: $line"
