#!/usr/bin/env bash
# The man page renders without a groff warning and has a NAME line that mandb can index.
# Usage: check-man.sh PAGE
set -euo pipefail

page=$1
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings"
    echo "FAIL: man reports warnings for $page" >&2
    exit 1
fi
if ! lexgrog "$page" | grep -q ' - '; then
    echo "FAIL: lexgrog finds no NAME line in $page" >&2
    exit 1
fi
