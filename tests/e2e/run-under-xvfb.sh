#!/usr/bin/env bash
# Runs a command under a private Xvfb server on a free display number, which it starts
# and stops itself. Usage: run-under-xvfb.sh COMMAND [ARGS...]; BRENOL_XVFB_SCREEN sets the
# screen (default 1024x768x24).
set -euo pipefail

if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT INT TERM

for n in $(seq 90 140); do
    if [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; then
        continue
    fi
    Xvfb ":${n}" -screen 0 "${BRENOL_XVFB_SCREEN:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    # Up to 10 s for the server to answer; another run may have taken the number meanwhile.
    for _ in $(seq 100); do
        if xdpyinfo -display ":${n}" >/dev/null 2>&1; then
            break
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && xdpyinfo -display ":${n}" >/dev/null 2>&1; then
        status=0
        DISPLAY=":${n}" "$@" || status=$?
        exit "$status"
    fi
    cleanup
    xvfb_pid=""
done

echo "$0: no free X display in :90..:140" >&2
exit 1
