#!/usr/bin/env bash
# An installed game, run as a player (not root) from a folder of their own, writes the files
# its command line names there and reads them from there: a recording made with --record,
# then a --timedemo of it with a --trace. Nothing under the install's folders changes. A
# data folder the game cannot enter is named, before any file is written. Run on $DISPLAY;
# as root, the player is nobody.
# Usage: files-where-started.sh LAUNCHER GAME DATA_DIR WORK_DIR INSTALLED_FOLDER...
# DATA_DIR is the installed folder that holds Images/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/lib.sh"
launcher=$1
game_binary=$2
# shellcheck disable=SC2034 # lib.sh's intro_shown and play_shown read the pictures there
build=$3
work=$4
shift 4
installed=("$@")
game=""
game_log=$work/files.log
trap 'kill "$game" 2>/dev/null || true' EXIT

scratch=$work/player
rm -rf "$scratch"
mkdir -p "$scratch"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$scratch"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    "${as_player[@]}" test -x "$launcher" || fail "nobody cannot run $launcher (a folder on its way closed to others?)"
fi
# In the player's folder, as the player, with a home of theirs; run in the background, where
# it becomes the game itself, whose pid is $!.
play() {
    cd "$scratch"
    exec "${as_player[@]}" env HOME="$scratch" SDL_AUDIODRIVER=dummy "$@" >"$game_log" 2>&1
}

listing() {
    find "${installed[@]}" -printf '%p %y %s %m %T@\n' | sort
}
before=$(listing)

play "$launcher" --record game.sim &
game=$!
wait_for_window
poll 15 intro_shown || fail "no level title on the screen within 15 s (see $work/intro.png)"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space (see $work/play.png)"
sleep 1
# A signal ends the game as Escape does, its recording written out whole.
kill -TERM "$game"
expect_clean_exit 10
[ -s "$scratch/game.sim" ] || fail "no game.sim in the folder the game was started in"

play "$launcher" --timedemo game.sim --trace trace.jsonl &
game=$!
expect_clean_exit 30
grep -q ' frames in ' "$game_log" || fail "the timedemo of game.sim printed no report"
[ -s "$scratch/trace.jsonl" ] || fail "no trace.jsonl in the folder the game was started in"

after=$(listing)
[ "$before" = "$after" ] ||
    fail "the installed folders changed: $(diff <(echo "$before") <(echo "$after") || true)"

status=0
(cd "$scratch" && exec "${as_player[@]}" env -u DISPLAY BRENOL_DATA_DIR="$scratch/none" \
    "$game_binary" --record lost.sim) >"$game_log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a data folder that is not there: exit $status, not 1"
grep -qF "brenol: cannot enter the data folder $scratch/none" "$game_log" ||
    fail "a data folder that is not there is not named"
[ ! -e "$scratch/lost.sim" ] || fail "a game that could not enter its data folder wrote lost.sim"
echo "ok: the installed game wrote and replayed its files in the folder it was started in,"
echo "as $(if [ "${#as_player[@]}" -gt 0 ]; then echo nobody; else id -un; fi), the installed folders unchanged"
