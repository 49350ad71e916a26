#!/usr/bin/env bash
# brenol.exe under Wine, where it has no console of its own: --version and --help reach the
# terminal it was started from, and so does a wrong option (exit code 2); a file named on
# the command line that cannot be written stops the start with exit code 1, its reason on
# standard error and in a message box; a missing picture's message names the file and the
# folder looked in as Windows spells them, each sentence on one line (the box breaks its own
# lines), says that space or Escape closes the game, and the game does not end at it. (Under Wine a second message box in one
# session does not always show, so the missing picture's is left alone.)
# Usage: errors.sh WINDOWS_BUILD NATIVE_BUILD
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/wine.sh"
wine_begin windows-errors "$0" "$@"

version=$(sed -n 's/^project(brenol VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
out=$(cd "$work" && wine "$build/brenol.exe" --version 2>&1) || fail "--version failed"
[ "$(tr -d '\r' <<<"$out")" = "brenol $version" ] || fail "--version printed '$out'"
out=$(cd "$work" && wine "$build/brenol.exe" --help 2>&1) || fail "--help failed"
grep -q -- "--renderer" <<<"$out" || fail "--help printed no options: $out"
status=0
out=$(cd "$work" && wine "$build/brenol.exe" --no-such-option 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "a wrong option ended with $status, not 2"
grep -q -- "--no-such-option" <<<"$out" || fail "a wrong option was not named: $out"
[ "$(tr -d '\r' <<<"$out" | sed -n 2p)" = "Try 'brenol --help' for more information." ] ||
    fail "a wrong option was not one line and the way to the help: $out"
echo "ok: --version, --help and a wrong option reach the terminal"

# A message box of Wine's: a window named Brenol that is not the game's 640x480 one.
message_box() {
    xwininfo -root -tree 2>/dev/null |
        awk '$2 == "\"Brenol\":" && $0 !~ / 640x480\+/ { print $1; exit }'
}
box_shown() {
    box=$(message_box)
    [ -n "$box" ]
}
# Return, until the box has gone: a key sent while Wine is still making it goes nowhere.
dismiss_box() {
    poll 20 box_shown || fail "no message box within 20 s"
    local _
    for _ in $(seq 20); do
        xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
        xdotool key --window "$box" Return >/dev/null 2>&1 || true
        sleep 0.5
        box_shown || return 0
    done
    fail "the message box stays after Return"
}

echo "--- a recording that cannot be written"
start_game "$work" -- "$build/brenol.exe" --record "no-such-folder/game.sim"
poll 20 grep -q "cannot write the recording no-such-folder/game.sim" "$game_log" ||
    fail "no reason on standard error"
dismiss_box
expect_exit 1 10
echo "ok: the reason on standard error and in a box, exit code 1"

echo "--- a missing picture"
copy="$work/game"
mkdir "$copy"
cp -r "$build/brenol.exe" "$build/Images" "$build/Sounds" "$copy/"
rm "$copy/Images/Muha1.bmp"
start_game "$work" -- "$copy/brenol.exe"
poll 20 grep -qF '"Images\Muha1.bmp"' "$game_log" || fail "no message naming Images\Muha1.bmp"
grep -qF "\"Images\\Muha1.bmp\" (looked in $(windows_path "$copy/Images")): No such file or directory" \
    "$game_log" || fail "the message does not name the folder looked in, all on one line"
grep -q "Reinstalling the game" "$game_log" || fail "no word on mending it"
grep -q "Space or Escape closes the game" "$game_log" || fail "no word on the way out"
sleep 1
game_running || fail "the game ended at its error"
echo "ok: the missing picture named, and the game still running"
