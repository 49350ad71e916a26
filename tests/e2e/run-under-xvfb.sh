#!/usr/bin/env bash
# Runs a command under a private Xvfb server, which it starts and stops itself. The server
# picks a free display number and tells it once it is ready, so that runs side by side
# never share one. Usage: run-under-xvfb.sh COMMAND [ARGS...]; BRENOL_XVFB_SCREEN sets the
# screen (default 1024x768x24).
set -euo pipefail

if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

xvfb_pid=""
ready=$(mktemp "${TMPDIR:-/tmp}/brenol-xvfb-XXXXXX")
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -f "$ready"
}
trap cleanup EXIT INT TERM

Xvfb -displayfd 3 -screen 0 "${BRENOL_XVFB_SCREEN:-1024x768x24}" -nolisten tcp \
    3>"$ready" >/dev/null 2>&1 &
xvfb_pid=$!
# Up to 10 s for the server to start and write its display number.
display=""
for _ in $(seq 100); do
    display=$(tr -dc '0-9' <"$ready")
    if [ -n "$display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ -z "$display" ] || ! xdpyinfo -display ":${display}" >/dev/null 2>&1; then
    echo "$0: Xvfb did not start" >&2
    exit 1
fi

status=0
DISPLAY=":${display}" "$@" || status=$?
exit "$status"
