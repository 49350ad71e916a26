#!/usr/bin/env bash
# The game on the screen BRENOL_XVFB_SCREEN gives (WxHxDEPTH). On 640x480 at 15, 16, 24 and
# 30 bits the level intro is the simulator's picture on both present paths (within the
# screen's colour steps), and Escape in play ends the game with exit code 0; at 8 bits,
# where nothing can draw, the game says so on standard error and in a box on the screen,
# and exits 1. On a screen smaller than the picture both paths scale it down to the
# screen's height, centred. Usage: screens.sh BUILD_DIR (./brenol, brenol-sim, Images/,
# Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin screens "$0" "$@"
IFS=x read -r width height depth <<<"$BRENOL_XVFB_SCREEN"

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
    expect_exit 1 10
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
# Smaller than the picture: its height fills the screen, at the picture's aspect.
fitted=$((height * 640 / 480))x$height+$(((width - height * 640 / 480) / 2))+0
scaled_down() {
    [ "$(convert "$(shot screen)" -fuzz 1% -fill black -opaque black -format '%@' info:)" = "$fitted" ]
}
shown=same_as_simulator
[ "$width" -ge 640 ] || shown=scaled_down
for renderer in software gpu; do
    echo "--- --renderer $renderer at $depth bits"
    start_game "$build" SDL_AUDIODRIVER=dummy -- --renderer "$renderer"
    wait_for_window
    poll 15 "$shown" ||
        fail "--renderer $renderer: the intro is not as it should be ($shown, see $work/screen.png)"
    xdotool key space
    sleep 0.5
    xdotool key Escape
    expect_clean_exit 10
    echo "ok: --renderer $renderer shows the intro on $BRENOL_XVFB_SCREEN ($shown)"
done
