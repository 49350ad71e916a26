#!/usr/bin/env bash
# The files a game is told to write, at their edges: a FIFO no one reads is refused at once
# with a message, and one that is read gets the recording; /dev/null takes the recording and
# the trace; a file that cannot be opened or written says so once; and a recording or a trace that
# one game is writing is refused by a second game, before its window, the first's file left
# whole. Usage: recording-files.sh BUILD_DIR (./brenol, ./brenol-sim, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin recording-files "$0" "$@"

# The game without a display, to the end of its start: exit status in $status, its
# standard error in $work/err.
start_bare() {
    status=0
    (cd "$build" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 5 \
        ./brenol "$@") >/dev/null 2>"$work/err" || status=$?
}

mkfifo "$work/fifo"
start_bare --record "$work/fifo"
[ "$status" = 1 ] || fail "a FIFO no one reads: exit $status, not 1"
[ "$(cat "$work/err")" = "brenol: cannot write the recording $work/fifo: it is a FIFO that no program reads" ] ||
    fail "a FIFO no one reads: $(cat "$work/err")"
cat "$work/fifo" >"$work/from-fifo" &
reader=$!
# cat is a reader once it waits in its open(), a moment from now.
fifo_taken() {
    start_bare --record "$work/fifo"
    ! grep -q "no program reads" "$work/err"
}
poll 5 fifo_taken || { kill "$reader"; fail "the FIFO was refused with cat reading it"; }
wait "$reader"
grep -q "^brenol: no display" "$work/err" || fail "a FIFO read: $(cat "$work/err")"
head -n 1 "$work/from-fifo" | grep -q "^recording brenol " ||
    fail "the FIFO's reader got no recording: $(cat "$work/from-fifo")"
echo "ok: a FIFO no one reads is refused at once, and one that is read is written"

start_bare --record /dev/null --trace /dev/null
grep -q "^brenol: no display" "$work/err" || fail "/dev/null: $(cat "$work/err")"
mkdir "$work/folder"
start_bare --record "$work/folder"
if [ "$status" != 1 ] || [ "$(wc -l <"$work/err")" != 1 ]; then
    fail "a file that cannot be written: exit $status, said: $(cat "$work/err")"
fi
# A full disk: the game's start fails for want of a display, and the write once.
start_bare --record /dev/full
[ "$(grep -c "recording /dev/full is incomplete" "$work/err")" = 1 ] ||
    fail "a full disk: $(cat "$work/err")"
echo "ok: /dev/null takes both files; a file that cannot be opened or written is said once"

recording="$work/game.sim"
start_game "$build" SDL_AUDIODRIVER=dummy -- --record "$recording" --trace "$work/game.jsonl"
wait_for_window
poll 15 intro_shown || fail "no level intro within 15 s"
for option in --record --trace; do
    file=$([ "$option" = --record ] && echo "$recording" || echo "$work/game.jsonl")
    second=0
    (cd "$build" && timeout 10 ./brenol "$option" "$file") >"$work/second.log" 2>&1 || second=$?
    [ "$second" = 1 ] || fail "a second game on the first's $option file: exit $second, not 1"
    grep -qF "$file: another program is writing it" "$work/second.log" ||
        fail "the second game's $option: $(cat "$work/second.log")"
done
[ "$(xdotool search --onlyvisible --name '^Brenol$' | wc -l)" = 1 ] ||
    fail "the second game opened a window"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"
xdotool key Escape
expect_clean_exit 10
(cd "$work" && "$build/brenol-sim" --data "$build" --trace "$work/replay.jsonl" "$recording") ||
    fail "the first game's recording was spoilt"
cmp -s "$work/game.jsonl" "$work/replay.jsonl" || fail "the first game's trace was spoilt"
echo "ok: a second game is refused the files the first writes, which stay whole"
