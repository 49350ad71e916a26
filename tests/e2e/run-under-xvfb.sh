#!/usr/bin/env bash
# Runs a command under a private Xvfb server, which it starts and stops itself, on a display
# number of its own (xvfb.sh), so that runs side by side never share one.
# Usage: run-under-xvfb.sh COMMAND [ARGS...]; BRENOL_XVFB_SCREEN sets the screen (default
# 1024x768x24).
set -euo pipefail

if [ "$#" -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$(readlink -f "$0")")/xvfb.sh"

trap xvfb_stop EXIT
trap 'exit 143' INT TERM
if ! xvfb_start "${BRENOL_XVFB_SCREEN:-1024x768x24}"; then
    echo "$0: Xvfb did not start" >&2
    exit 1
fi

status=0
DISPLAY=$xvfb_display "$@" || status=$?
exit "$status"
