#!/usr/bin/env bash
# The game starts on a wide screen and shows its level intro there, scaled to the screen's
# height with black bars at the sides; space starts play and Escape then ends the program
# with exit code 0. Usage: start-and-escape.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

# 1280x720: the 640x480 picture becomes 960x720 between two bars of 160 pixels.
export BRENOL_XVFB_SCREEN="${BRENOL_XVFB_SCREEN:-1280x720x24}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin start-and-escape "$0" "$@"

start_game "$build" SDL_AUDIODRIVER=dummy
wait_for_window

# The bars stay black, and the picture between them is the game's.
black_area() {
    [ "$(convert "$1" -crop "$2" +repage -format '%k %[fx:maxima.r+maxima.g+maxima.b]' info:)" = "1 0" ]
}
intro_shown() {
    local file
    file=$(shot intro)
    black_area "$file" 150x720+0+0 && black_area "$file" 150x720+1130+0 &&
        [ "$(convert "$file" -crop 940x720+170+0 +repage -format '%k' info:)" -gt 100 ]
}
poll 15 intro_shown || fail "no scaled intro between black bars within 15 s"

# The intro waits for space; Escape ends the game during play.
xdotool key space
sleep 1
game_running || fail "ended before Escape"
xdotool key Escape
expect_clean_exit 10
echo "ok: the intro between black bars, closed on Escape with exit code 0"
