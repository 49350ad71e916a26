#!/usr/bin/env bash
# The game on a screen of the depth BRENOL_XVFB_SCREEN gives (640x480xDEPTH): at 15, 16, 24
# and 30 bits the level intro is the simulator's picture on both present paths (within the
# screen's colour steps), and Escape in play ends the game with exit code 0; at 8 bits,
# where nothing can draw, the game says so on standard error and in a box on the screen,
# and exits 1. Usage: screen-depths.sh BUILD_DIR (./brenol, brenol-sim, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin screen-depths "$0" "$@"
depth=${BRENOL_XVFB_SCREEN##*x}

if [ "$depth" -le 8 ]; then
    start_game "$build" SDL_AUDIODRIVER=dummy
    poll 20 grep -q "brenol: Cannot draw in the game's window" "$game_log" ||
        fail "no reason on standard error within 20 s"
    poll 10 box_shown || fail "no error box"
    read -r x y w h < <(xwininfo -id "$box" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
             /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt 640 ] || [ $((y + h)) -gt 480 ]; then
        fail "the error box at ${w}x$h+$x+$y is not wholly on the 640x480 screen"
    fi
    xdotool key --window "$box" Return
    poll 10 box_gone || fail "the error box stays after Return"
    xdotool key Escape
    poll 10 game_ended || fail "still running after its box and Escape"
    status=0
    wait "$game" || status=$?
    game=""
    [ "$status" -eq 1 ] || fail "a game that could not draw ended with $status, not 1"
    echo "ok: at $depth bits the reason on standard error and in a box on the screen, exit 1"
    exit 0
fi

printf 'seed 7\ncheck screen on\nstart\nuntil waiting\nshot intro.png\nquit\n' >"$work/intro.sim"
(cd "$work" && "$build/brenol-sim" --data "$build" --trace /dev/null intro.sim >/dev/null) ||
    fail "the simulator could not draw the intro"
# A 15- or 16-bit screen keeps five or six bits of each colour: a step of 8 at most.
same_as_simulator() {
    [ "$(compare -metric AE -fuzz 4% "$(shot screen)" "$work/intro.png" null: 2>&1 || true)" = 0 ]
}
for renderer in software gpu; do
    echo "--- --renderer $renderer at $depth bits"
    start_game "$build" SDL_AUDIODRIVER=dummy -- --renderer "$renderer"
    wait_for_window
    poll 15 same_as_simulator ||
        fail "--renderer $renderer: the intro differs from the simulator's (see $work/screen.png)"
    xdotool key space
    sleep 0.5
    xdotool key Escape
    expect_clean_exit 10
    echo "ok: --renderer $renderer shows the simulator's intro at $depth bits"
done
