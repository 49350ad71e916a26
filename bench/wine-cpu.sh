#!/usr/bin/env bash
# The Windows game's processor share in play under Wine, beside wineserver's and the native
# game's, measured as the Windows tests run it: a private 640x480 Xvfb with Openbox, a
# throw-away Wine prefix, WINEDEBUG=-all and the tests' DLL overrides. Each run starts the
# game, presses space, holds Up (the bird flies on and the game stays in play), lets it
# settle and counts the processor ticks over the measured seconds; the trace it writes gives
# the gaps between frames. This is a measurement, not a test: it exits 0 whatever the
# figures are, and 1 only when something could not be run.
#
#   bench/wine-cpu.sh [WINDOWS_BUILD [NATIVE_BUILD]]   (build-windows/ and build/)
#
# WINE_CPU_RUNS (default 3), WINE_CPU_SETTLE (2) and WINE_CPU_SECONDS (10) change the timing;
# WINE_CPU_PATHS ("software gpu") the present paths.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
runs=${WINE_CPU_RUNS:-3}
settle=${WINE_CPU_SETTLE:-2}
seconds=${WINE_CPU_SECONDS:-10}
read -ra paths <<<"${WINE_CPU_PATHS:-software gpu}"

if [ "$#" -gt 2 ]; then
    echo "usage: $0 [WINDOWS_BUILD [NATIVE_BUILD]]" >&2
    exit 2
fi
windows_arg=${1:-$here/../build-windows}
native_arg=${2:-$here/../build}
[ -f "$windows_arg/brenol.exe" ] || { echo "$0: no $windows_arg/brenol.exe (tools/windows)" >&2; exit 1; }
[ -x "$native_arg/brenol" ] || { echo "$0: no $native_arg/brenol; build it first" >&2; exit 1; }
windows="$(cd "$windows_arg" && pwd)"
native="$(cd "$native_arg" && pwd)"
for tool in wine wineserver openbox xdotool jq; do
    command -v "$tool" >/dev/null || { echo "$0: no $tool (tools/install-deps windows)" >&2; exit 1; }
done

# shellcheck source=../tests/e2e/xvfb.sh
. "$here/../tests/e2e/xvfb.sh"
# shellcheck source=stop.sh
. "$here/stop.sh"
# shellcheck source=../tests/windows/wine.sh
. "$here/../tests/windows/wine.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/brenol-wine-cpu-XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
pids=()

cleanup() {
    stop_pids
    wine_stop_server
    [ -z "${window_manager:-}" ] || kill "$window_manager" 2>/dev/null || true
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "wine-cpu: FAILED: $*" >&2
    [ ! -s "$work/game.log" ] || tail -n 15 "$work/game.log" >&2
    exit 1
}

# User plus system time of a process, all threads, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    # shellcheck disable=SC2086 # split on purpose
    set -- $stat
    [ "$1" != Z ] || return 1
    echo $((${12} + ${13}))
}

# The wineserver of our own prefix, found by the prefix in its environment.
our_wineserver() {
    local pid
    for pid in $(pgrep -x "wineserver(64)?" || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

xvfb_start 640x480x24 || fail "Xvfb did not start"
export DISPLAY=$xvfb_display
openbox >"$work/openbox.log" 2>&1 &
window_manager=$!
wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot could not make a prefix"
# The new prefix's own services work on for seconds (measured: a wineserver's share half as
# much again in the first run); each run starts after they have ended.
timeout 60 wineserver -w || true

# Frame gaps in ms, one a line, from a trace's frame records.
frame_gaps() {
    jq -r 'select(.type == "frame") | .clock' "$1" | awk 'NR > 1 { print $1 - last } { last = $1 }'
}

# measure KIND PATH: one run; appends "game server frames at34 at35 later" to $rows.
measure() {
    local kind=$1 path=$2 dir="$work/run"
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ "$kind" = wine ]; then
        (cd "$dir" && exec wine "$windows/brenol.exe" --renderer "$path" --trace trace.jsonl) \
            </dev/null >"$work/game.log" 2>&1 &
    else
        # The native game reads its data from where it is started, as its launcher does.
        (cd "$native" && exec env SDL_VIDEODRIVER=x11 ./brenol --renderer "$path" \
            --trace "$dir/trace.jsonl") </dev/null >"$work/game.log" 2>&1 &
    fi
    local game=$!
    pids+=("$game")
    local _ win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)
        [ -z "$win" ] || break
        kill -0 "$game" 2>/dev/null || fail "$kind $path: the game ended"
        sleep 0.2
    done
    [ -n "$win" ] || fail "$kind $path: no window"
    sleep 3
    xdotool key space
    sleep 1
    xdotool keydown Up
    sleep "$settle"
    local g0 s0 t0 g1 s1 t1 w0 w1 server=none
    [ "$kind" != wine ] || server=$(our_wineserver) || fail "no wineserver of our prefix"
    t0=$(date +%s%N)
    g0=$(cpu_ticks "$game") || fail "$kind $path: the game ended"
    s0=$(cpu_ticks "$server" || echo 0)
    w0=$(jq -c 'select(.type == "frame")' "$dir/trace.jsonl" 2>/dev/null | wc -l)
    sleep "$seconds"
    g1=$(cpu_ticks "$game") || fail "$kind $path: the game ended during the measurement"
    s1=$(cpu_ticks "$server" || echo 0)
    t1=$(date +%s%N)
    xdotool keyup Up
    xdotool key Escape
    for _ in $(seq 50); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    stop_pids
    w1=$(frame_gaps "$dir/trace.jsonl" | wc -l)
    # Only the frames of the measured seconds, as far as the trace tells them.
    frame_gaps "$dir/trace.jsonl" | sed -n "$((w0 + 1)),$((w1 - 5))p" >"$work/gaps"
    rows+=("$(awk -v kind="$kind" -v path="$path" -v hz="$(getconf CLK_TCK)" -v ns=$((t1 - t0)) \
        -v g=$((g1 - g0)) -v sv=$((s1 - s0)) '
        { n++; if ($1 <= 34) a++; else if ($1 <= 35) b++; else c++; if ($1 > most) most = $1 }
        END {
            s = ns / 1e9
            server = kind == "wine" ? sprintf("%.1f", 100 * sv / hz / s) : "-"
            printf "%-6s  %-8s  %6.1f  %10s  %6d  %6d  %6d  %6d  %6d\n", kind, path,
                100 * g / hz / s, server, n, a, b, c, most
        }' "$work/gaps")")
    echo "${rows[-1]}" >&2
}

rows=()
for run in $(seq "$runs"); do
    for path in "${paths[@]}"; do
        echo "wine-cpu: run $run, --renderer $path ..." >&2
        measure wine "$path"
        measure native "$path"
    done
done

echo
echo "Processor share in play, % of one core, over ${seconds} s (after ${settle} s of play);"
echo "$(nproc) cores usable, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo "wine: brenol.exe under $(wine --version 2>/dev/null); native: ./brenol; one 640x480 Xvfb"
echo "with Openbox. Frames: the gaps between frame records in the measured seconds, in ms."
echo
printf "%-6s  %-8s  %6s  %10s  %6s  %6s  %6s  %6s  %6s\n" game path game wineserver frames \
    "<=34" "35" ">35" longest
printf '%s\n' "${rows[@]}"
