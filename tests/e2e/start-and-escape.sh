#!/usr/bin/env bash
# The game starts on a wide screen and shows its level intro there, in its place for each
# way of showing it: under Xvfb GL is Mesa's software rasterizer, so by default the picture
# goes through the window's own pixels, by the largest whole factor between black borders;
# on the GPU path it fills the screen's height between black bars, filtered from a whole
# factor. Space starts play and Escape then ends the program with exit code 0.
# Usage: start-and-escape.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

export BRENOL_XVFB_SCREEN="${BRENOL_XVFB_SCREEN:-1280x720x24}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin start-and-escape "$0" "$@"

# The bounding box of what is not black, as WxH+X+Y.
picture_box() {
    convert "$1" -fuzz 1% -fill black -opaque black -format '%@' info:
}

# RENDERER | where the picture must be on 1280x720
cases=(
    "auto|640x480+320+120"
    "software|640x480+320+120"
    "gpu|960x720+160+0"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r renderer expected <<<"$entry"
    echo "--- --renderer $renderer"
    start_game "$build" SDL_AUDIODRIVER=dummy -- --renderer "$renderer"
    wait_for_window
    placed() {
        [ "$(picture_box "$(shot intro)")" = "$expected" ]
    }
    poll 15 placed || fail "--renderer $renderer: the intro is at $(picture_box "$work/intro.png"), not $expected"
    # The intro waits for space; Escape ends the game during play.
    xdotool key space
    sleep 1
    game_running || fail "ended before Escape"
    xdotool key Escape
    expect_clean_exit 10
    echo "ok: the intro at $expected, closed on Escape with exit code 0"
done
