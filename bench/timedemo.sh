#!/usr/bin/env bash
# The whole present on a real window: brenol --timedemo of one recording, full screen on a
# private Xvfb of each size, on each present path. The recording is written here: a level
# played for a minute of its clock with the bird steered round the meadow, every key as a
# player gives it, so every run shows the same 1700-odd frames.
# Usage: bench/timedemo.sh [BUILD_DIR] [SCREEN...] (default 640x480x24 1920x1080x24).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
shift || true
screens=("$@")
[ "${#screens[@]}" -gt 0 ] || screens=(640x480x24 1920x1080x24)
[ -x "$build/brenol" ] || {
    echo "no $build/brenol: build the tests preset" >&2
    exit 1
}

recording=$(mktemp "${TMPDIR:-/tmp}/brenol-timedemo-XXXXXX.sim")
trap 'rm -f "$recording"' EXIT
{
    echo "seed 42"
    echo "start"
    echo "step 2000"
    echo "tap space"
    for _ in $(seq 20); do
        echo "key right"; echo "step 700"; echo "release right"
        echo "key up"; echo "step 300"; echo "tap ctrl"; echo "step 200"; echo "release up"
        echo "key left"; echo "step 900"; echo "release left"
        echo "key down"; echo "step 800"; echo "release down"
    done
    echo "quit"
} >"$recording"

for screen in "${screens[@]}"; do
    for path in software gpu; do
        printf '%-14s %-9s ' "$screen" "$path"
        (cd "$build" && BRENOL_XVFB_SCREEN=$screen SDL_AUDIODRIVER=dummy \
            "$here/../tests/e2e/run-under-xvfb.sh" ./brenol --timedemo "$recording" \
            --renderer "$path")
    done
done
