#!/usr/bin/env bash
# Each present path's flip on a real window (PresentOnWindow.cpp), on a private Xvfb at
# 1280x960x24, where the picture is shown at twice its size.
# Usage: bench/present.sh [BUILD_DIR] [BENCHMARK ARGS...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
shift || true
[ -x "$build/bench/brenol-present-bench" ] || {
    echo "no $build/bench/brenol-present-bench: build the tests preset" >&2
    exit 1
}
BRENOL_XVFB_SCREEN=${BRENOL_XVFB_SCREEN:-1280x960x24} SDL_AUDIODRIVER=dummy \
    exec "$here/../tests/e2e/run-under-xvfb.sh" "$build/bench/brenol-present-bench" "$@"
