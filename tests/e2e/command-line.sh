#!/usr/bin/env bash
# The real game's command line, a case a line: what it prints, where, and its exit status;
# --help, --version and a wrong line open no window and need no display, a missing display
# ends the game at once, and --window opens a framed window of a whole multiple of 640x480,
# which Alt+Enter takes to the whole screen and back.
# Usage: command-line.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

# 1920x1080: the largest whole multiple that fits comfortably is 1280x960.
export BRENOL_XVFB_SCREEN="${BRENOL_XVFB_SCREEN:-1920x1080x24}"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin command-line "$0" "$@"

# ARGS | EXIT | STREAM: where TEXT must be (the other stream stays empty) | TEXT
cases=(
    "--help|0|stdout|--window"
    "--version|0|stdout|brenol 1.0.0"
    "--bogus|2|stderr|brenol: unknown option '--bogus'"
    "--window level3|2|stderr|brenol: unexpected argument 'level3'"
    "--fullscreen=1|2|stderr|takes no value"
    "--record /no/such/folder/game.sim|1|stderr|brenol: cannot write the recording /no/such/folder/game.sim"
    "--record game.sim --trace ./game.sim|2|stderr|brenol: --record and --trace name the same file"
    "--record game.sim --replay game.sim|2|stderr|brenol: --record and --replay name the same file"
    "--renderer $(printf 'x%.0s' $(seq 2000))|2|stderr|...' (2000 bytes) is not auto, gpu or software"
    "|1|stderr|brenol: no display"
    "--window|1|stderr|brenol: no display"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r args expected stream text <<<"$entry"
    echo "--- brenol $args"
    # shellcheck disable=SC2086 # the arguments are words
    status=0
    (cd "$build" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
        timeout 5 ./brenol $args) >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = "$expected" ] || fail "brenol $args: exit $status, not $expected"
    other=$([ "$stream" = stdout ] && echo err || echo out)
    wanted=$([ "$stream" = stdout ] && echo out || echo err)
    grep -qF -- "$text" "$work/$wanted" || fail "brenol $args: $stream lacks '$text': $(cat "$work/$wanted")"
    [ ! -s "$work/$other" ] || fail "brenol $args: unexpected output: $(cat "$work/$other")"
    if [ "$expected" = 2 ]; then
        # One line naming the fault, then where the help is, as GNU tools say it.
        if [ "$(wc -l <"$work/err")" != 2 ] ||
            [ "$(sed -n 2p "$work/err")" != "Try 'brenol --help' for more information." ]; then
            fail "brenol $args: not one line and the way to the help: $(cat "$work/err")"
        fi
    fi
done

echo "--- brenol --window on $BRENOL_XVFB_SCREEN"
start_game "$build" SDL_AUDIODRIVER=dummy -- --window
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Brenol$' | head -n 1) ||
    fail "no window named Brenol within 20 s"
size() {
    xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
poll 10 bash -c "[ \"\$(xwininfo -id $window | awk '/Width:/ { print \$2 }')\" = 1280 ]" ||
    fail "the window is $(size), not 1280x960"
[ "$(size)" = 1280x960 ] || fail "the window is $(size), not 1280x960"
# Alt+Enter toggles where the loop next waits: at the intro, and after a frame in play.
is_size() {
    [ "$(size)" = "$1" ]
}
xdotool key alt+Return
poll 10 is_size 1920x1080 || fail "Alt+Enter at the intro: the window is $(size), not the screen"
xdotool key space
sleep 0.5
xdotool key alt+Return
poll 10 is_size 1280x960 || fail "Alt+Enter in play: the window is $(size), not 1280x960"
game_running || fail "the game ended after Alt+Enter"
xdotool key Escape
expect_clean_exit 10
echo "ok: every command line did what it says, --window opened a 1280x960 window, and"
echo "Alt+Enter took it to the whole screen and back"
