#!/usr/bin/env bash
# What Alt+Enter costs the real game in play: the longest gaps between frames of its --trace
# around each toggle, on a private Xvfb (1920x1080x24 by default), with openbox as the
# window manager or none, on each present path. Frames are 34 ms apart outside the toggles.
# This is a measurement, not a test: it exits 0 whatever the figures are.
#
#   bench/toggle.sh [BUILD_DIR] [TOGGLES]    BUILD_DIR holds ./brenol (default build/);
#                                            TOGGLES each run (default 8)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
toggles=${2:-8}
[ -x "$build/brenol" ] || { echo "no $build/brenol: build the tests preset" >&2; exit 1; }
if [ "${BRENOL_TOGGLE_INNER:-}" != 1 ]; then
    status=0
    for manager in none openbox; do
        for renderer in software gpu; do
            env BRENOL_TOGGLE_INNER=1 BRENOL_XVFB_SCREEN="${BRENOL_XVFB_SCREEN:-1920x1080x24}" \
                "$here/../tests/e2e/run-under-xvfb.sh" "$0" "$build" "$toggles" "$manager" \
                "$renderer" || status=1
        done
    done
    exit "$status"
fi
manager=$3
renderer=$4
command -v xdotool >/dev/null || { echo "no xdotool" >&2; exit 1; }

trace=$(mktemp "${TMPDIR:-/tmp}/brenol-toggle-XXXXXX")
game=""
wm=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    rm -f "$trace"
}
trap cleanup EXIT
if [ "$manager" = openbox ]; then
    command -v openbox >/dev/null || { echo "no openbox" >&2; exit 1; }
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
fi
cd "$build"
SDL_AUDIODRIVER=dummy ./brenol --mute --renderer "$renderer" --trace "$trace" 2>/dev/null &
game=$!
sleep 2
xdotool key space
sleep 1
for _ in $(seq "$toggles"); do
    xdotool key alt+Return
    sleep 0.7
done
kill "$game"
wait "$game" 2>/dev/null || true
game=""
# The gaps between frames: 34 ms but around a toggle.
jq -r 'select(.type == "frame") | .clock' "$trace" | awk -v m="$manager" -v r="$renderer" '
    NR > 1 { gap = $1 - last; if (gap > most) most = gap
             if (gap > 40) gaps = gaps " " gap; else if (gap != 34) odd = odd " " gap }
    { last = $1 }
    END { printf "%-8s %-9s gaps over 40 ms:%s; longest %d ms%s\n", m, r,
                 gaps == "" ? " none" : gaps, most, odd == "" ? "" : "; other gaps:" odd }'
