#!/usr/bin/env bash
# Runs a command on $DISPLAY with openbox as its window manager, once openbox has named
# itself on the root window. Usage: under-openbox.sh COMMAND [ARGS...]
set -euo pipefail

openbox >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
    fi
    kill -0 "$manager" 2>/dev/null || { echo "$0: openbox did not start" >&2; exit 1; }
    sleep 0.05
done
status=0
"$@" || status=$?
exit "$status"
