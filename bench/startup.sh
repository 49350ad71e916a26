#!/usr/bin/env bash
# Start-up and memory beside a minimal SDL program, on a private Xvfb at 1920x1080: how long
# from exec until the first picture is on the screen (the minimal program's one present,
# the game's first level intro), and how much memory each then holds, for each of the
# game's present paths. Medians of RUNS runs (default 5).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-5}
for tool in bench/brenol-first-picture bench/brenol-minimal-sdl brenol; do
    [ -x "$build/$tool" ] || { echo "no $build/$tool: build the tests preset" >&2; exit 1; }
done
if [ "${BRENOL_STARTUP_INNER:-}" != 1 ]; then
    exec env BRENOL_STARTUP_INNER=1 BRENOL_XVFB_SCREEN=1920x1080x24 \
        "$here/../tests/e2e/run-under-xvfb.sh" "$0" "$build" "$runs"
fi

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# measure NAME COMMAND...: one table row from RUNS runs.
measure() {
    local name=$1 out times=() kbs=()
    shift
    for _ in $(seq "$runs"); do
        out=$(cd "$build" && SDL_AUDIODRIVER=dummy bench/brenol-first-picture "$@")
        times+=("$(awk '{ print $3 }' <<<"$out")")
        kbs+=("$(awk '{ print $6 }' <<<"$out")")
    done
    printf '%-28s %8s ms %8s MB\n' "$name" "$(printf '%s\n' "${times[@]}" | median)" \
        "$(printf '%s\n' "${kbs[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')"
}

printf '%-28s %11s %11s\n' "program" "first picture" "resident"
measure "minimal SDL program" bench/brenol-minimal-sdl
measure "brenol --renderer software" ./brenol --renderer software
measure "brenol (auto)" ./brenol
measure "brenol --renderer gpu" ./brenol --renderer gpu
