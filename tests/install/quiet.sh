#!/usr/bin/env bash
# Runs a checker and fails when it fails or says anything at all: validators that only
# warn still exit 0, and a warning is an error here. Usage: quiet.sh COMMAND [ARGS...]
set -uo pipefail

output=$("$@" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    printf '%s\n' "$output"
    echo "FAIL: '$*' exited with $status${output:+ and printed the lines above}" >&2
    exit 1
fi
