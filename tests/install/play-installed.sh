#!/usr/bin/env bash
# Starts the installed launcher from / on $DISPLAY, waits for the game's window, starts a
# level with space and ends the game with Escape; it must exit with code 0.
# Usage: play-installed.sh LAUNCHER WORK_DIR
set -euo pipefail

launcher=$1
log=$2/game.log

cd /
# The launcher hands its arguments to the game.
version=$("$launcher" --version)
[ "$version" = "brenol 1.0.0" ] || { echo "FAIL: the launcher's --version says '$version'" >&2; exit 1; }
SDL_AUDIODRIVER=dummy "$launcher" >"$log" 2>&1 &
game=$!
trap 'kill "$game" 2>/dev/null || true' EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- the game's output:" >&2
    cat "$log" >&2 || true
    exit 1
}

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Brenol$' | head -n 1) \
    || fail "no visible window named Brenol within 20 s"
echo "window $window is up"

press() {
    xdotool keydown --window "$window" "$1" || xdotool keydown "$1"
    sleep 0.1
    xdotool keyup --window "$window" "$1" || xdotool keyup "$1"
}
# The intro waits for space; in play, Escape ends the game after its first frame.
sleep 0.5
press space
sleep 1
kill -0 "$game" 2>/dev/null || fail "the game ended before Escape"
press Escape

for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "still running 10 s after Escape"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
echo "ok: the installed game started from / and ended on Escape with exit code 0"
