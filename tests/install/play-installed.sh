#!/usr/bin/env bash
# Starts an installed launcher from / on $DISPLAY (640x480, so the picture is the screen),
# as a player's menu would: --version prints VERSION, the level's title screen shows its
# label, space starts play with the HUD, and Escape ends the game with exit code 0.
# Usage: play-installed.sh LAUNCHER DATA_DIR VERSION WORK_DIR
# DATA_DIR is the installed folder that holds Images/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/lib.sh"
launcher=$1
# shellcheck disable=SC2034 # lib.sh's intro_shown and play_shown read the pictures there
build=$2
version=$3
work=$4
game=""
game_log=$work/game.log
trap 'kill "$game" 2>/dev/null || true' EXIT

cd /
# The launcher hands its arguments to the game.
said=$("$launcher" --version)
[ "$said" = "brenol $version" ] || fail "the launcher's --version says '$said', not 'brenol $version'"
SDL_AUDIODRIVER=dummy "$launcher" >"$game_log" 2>&1 &
game=$!

wait_for_window
poll 15 intro_shown || fail "no level title on the screen within 15 s (see $work/intro.png)"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space (see $work/play.png)"
xdotool key Escape
expect_clean_exit 10
echo "ok: the installed game started from /, showed its title and play, and ended on Escape"
