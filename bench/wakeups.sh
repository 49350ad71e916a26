#!/usr/bin/env bash
# How often the real game wakes, at the level intro and in play, on the software path under
# a private Xvfb: the kernel's count of the times each of its threads was run
# (/proc/PID/task/*/schedstat, third field), over the same seconds, per second, with the
# threads that woke most. The game plays its sound on SDL's dummy audio driver, which wakes
# once a buffer; then, where pulseaudio is installed, in play once more with a private
# PulseAudio server of one null sink, as a desktop's sound goes. This is a measurement, not
# a test: it exits 0 whatever the figures are, and 1 only when something could not be run.
#
#   bench/wakeups.sh [BUILD_DIR] [SECONDS]    BUILD_DIR holds ./brenol (default build/);
#                                             SECONDS of each measure (default 10)
#
# Goals: at most 2 wake-ups a second at the intro, at most 60 in play.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-10}
[ -x "$build/brenol" ] || { echo "no $build/brenol: build the tests preset" >&2; exit 1; }
if [ "${BRENOL_WAKEUPS_INNER:-}" != 1 ]; then
    exec env BRENOL_WAKEUPS_INNER=1 BRENOL_XVFB_SCREEN=640x480x24 \
        "$here/../tests/e2e/run-under-xvfb.sh" "$0" "$build" "$seconds"
fi

log=$(mktemp "${TMPDIR:-/tmp}/brenol-wakeups-XXXXXX")
pulse=$(mktemp -d "${TMPDIR:-/tmp}/brenol-wakeups-pulse-XXXXXX")
game=""
server=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$log" "$pulse"
}
trap cleanup EXIT

# "TID NAME RUNS" for each of the game's threads.
runs_by_thread() {
    local task
    for task in /proc/"$game"/task/*; do
        [ -r "$task/schedstat" ] || continue
        printf '%s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
            "$(awk '{ print $3 }' "$task/schedstat")"
    done 2>/dev/null
}

# measure NAME: one line of wake-ups a second over $seconds, with the busiest threads.
measure() {
    local before after
    before=$(runs_by_thread)
    sleep "$seconds"
    after=$(runs_by_thread)
    kill -0 "$game" 2>/dev/null || { echo "the game ended" >&2; cat "$log" >&2; exit 1; }
    # A thread that started or ended between the two readings counts from zero or to its end.
    awk -v name="$1" -v seconds="$seconds" '
        NR == FNR { before[$1] = $3; next }
        { d = $3 - before[$1]; total += d; if (d > 0) by[$2] += d }
        END {
            line = ""
            for (t in by) line = line sprintf(" %s %.1f", t, by[t] / seconds)
            printf "%-18s %6.1f wake-ups/s  (%s )\n", name, total / seconds, line
        }' <(echo "$before") <(echo "$after")
}

# start AUDIODRIVER: the game on that audio driver, its window up.
start() {
    SDL_AUDIODRIVER=$1 ./brenol --renderer software >"$log" 2>&1 &
    game=$!
    timeout 20 xdotool search --sync --onlyvisible --name '^Brenol$' >/dev/null 2>&1 ||
        { echo "no window within 20 s" >&2; cat "$log" >&2; exit 1; }
    # The intro is up well within this; the first seconds after start are not the steady state.
    sleep 3
}
stop() {
    xdotool key Escape
    wait "$game" || true
    game=""
}

cd "$build"
start dummy
measure intro
xdotool key space
sleep 2
measure play
stop

command -v pulseaudio >/dev/null || { echo "(no pulseaudio: no measure with a sound server)"; exit 0; }
(cd "$pulse" && exec env HOME="$pulse" XDG_RUNTIME_DIR="$pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L module-null-sink -L "module-native-protocol-unix socket=$pulse/native auth-anonymous=1") \
    >"$pulse/server.log" 2>&1 &
server=$!
export PULSE_SERVER="unix:$pulse/native"
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "no PulseAudio server" >&2; cat "$pulse/server.log" >&2; exit 1; }
start pulseaudio
xdotool key space
sleep 2
measure "play, PulseAudio"
stop
