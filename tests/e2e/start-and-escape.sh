#!/usr/bin/env bash
# The game starts under a real X server and shows its level intro; space starts play and
# Escape then ends the program with exit code 0. Usage: start-and-escape.sh BUILD_DIR (the folder with ./brenol, Images/
# and Sounds/).
set -euo pipefail

if [ "$#" -lt 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"

if [ -z "${DISPLAY:-}" ] || [ "${BRENOL_E2E_INNER:-}" != 1 ]; then
    exec env BRENOL_E2E_INNER=1 "$here/run-under-xvfb.sh" "$0" "$@"
fi

log="${TMPDIR:-/tmp}/brenol-start-and-escape-$$.log"
# In a sanitizer build: the system's libraries under SDL (D-Bus, Mesa) keep memory to
# the end, which is not ours to report here.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cd "$build"
SDL_AUDIODRIVER=dummy ./brenol >"$log" 2>&1 &
game=$!
stop_game() {
    if kill -0 "$game" 2>/dev/null; then
        kill "$game" 2>/dev/null || true
    fi
}
trap stop_game EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- the game's output:" >&2
    cat "$log" >&2 || true
    exit 1
}

if ! window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Brenol$' 2>/dev/null |
    head -n 1) || [ -z "$window" ]; then
    fail "no window named Brenol within 10 s"
fi

# A screen of one colour would mean nothing was shown.
check_shot() {
    local file="${TMPDIR:-/tmp}/brenol-start-and-escape-$$-$1.png"
    import -window root "$file"
    echo "screenshot: $file"
    local colours
    colours=$(convert "$file" -format '%k' info:)
    if [ "$colours" -lt 2 ]; then
        fail "the $1 screen shows a single colour"
    fi
}

# Let the intro reach the screen before we look at it.
sleep 1
check_shot intro
# The intro waits for space; Escape ends the game during play.
xdotool key --window "$window" space
sleep 1
check_shot play
kill -0 "$game" 2>/dev/null || fail "ended before Escape"
xdotool key --window "$window" Escape

for _ in $(seq 50); do
    if ! kill -0 "$game" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    fail "still running 5 s after Escape"
fi
status=0
wait "$game" || status=$?
if [ "$status" -ne 0 ]; then
    fail "exit code $status"
fi
echo "ok: closed on Escape with exit code 0"
