#!/usr/bin/env bash
# A real game, played under an X server with xdotool (space, arrows, Ctrl, Escape), is
# recorded with --record and traced with --trace; the simulator's trace of the recording is
# then the real game's trace, byte for byte, every record. Usage: record-replay.sh BUILD_DIR
# (./brenol, ./brenol-sim, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin record-replay "$0" "$@"

recording="$work/game.sim"
play_recorded_game "$recording" "$work/real.jsonl"
(cd "$work" && "$build/brenol-sim" --data "$build" --trace "$work/replay.jsonl" "$recording") ||
    fail "the simulator could not replay the recording"
count=$(frame_records "$work/real.jsonl" | grep -c . || true)
[ "$count" -ge 30 ] || fail "only $count frames were played"
# The keys reached the game: the bird's speed changed.
jq -e -s '[.[] | select(.type == "frame" and .speed != [0, 0])] | length > 0' \
    "$work/real.jsonl" >/dev/null || fail "no key moved the bird"
if ! cmp -s "$work/real.jsonl" "$work/replay.jsonl"; then
    diff "$work/real.jsonl" "$work/replay.jsonl" | head -n 6 >&2
    fail "the simulator's trace of the recording differs from the real game's"
fi
records=$(grep -c . "$work/real.jsonl")
echo "ok: $count frames of the real game, its $records records the simulator's too"
