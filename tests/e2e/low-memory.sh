#!/usr/bin/env bash
# The real game under address-space limits from too small to start SDL to just enough for
# play: whatever runs out is named as memory ("not enough memory to ..."), never blamed on
# the display or on a data file, and never left in its own words ("std::bad_alloc"). Where
# the game fails first depends on the system's libraries, so each limit only has to tell
# the truth, and some limit must have run out. Not in a sanitizer build, whose shadow
# memory no such limit admits. Usage: low-memory.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin low-memory "$0" "$@"

if [ ${#game_env[@]} -gt 0 ]; then
    echo "skipped: a sanitizer build cannot run under an address-space limit"
    exit 0
fi

named=0
for megabytes in 34 38 42 46 50 56; do
    # Up to two seconds each: an error box waits for the player.
    # (The shell's word that the timeout killed it is not the game's.)
    { timeout -s KILL 2 bash -c 'ulimit -v "$1" && cd "$2" && SDL_AUDIODRIVER=dummy exec ./brenol' \
        - $((megabytes * 1024)) "$build" >"$game_log" 2>&1; } 2>/dev/null || true
    said=$(grep '^brenol: ' "$game_log" | tr '\n' ' ' || true)
    echo "$megabytes MB: ${said:-(nothing)}"
    ! grep -qE 'no display|bad_alloc|Invalid bitmap|Cannot play sound|Reinstalling' "$game_log" ||
        fail "$megabytes MB: memory that ran out was blamed on something else"
    if grep -q 'not enough memory to ' "$game_log"; then
        named=$((named + 1))
    fi
done
[ "$named" -gt 0 ] || fail "no limit ran out of memory: are the limits too large here?"
echo "ok: memory named at $named of the limits, and nothing else blamed"
