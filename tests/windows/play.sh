#!/usr/bin/env bash
# brenol.exe under Wine, started from a folder of its own: it finds its data beside the exe,
# shows the level intro exactly as the simulator draws it, on both present paths; with no
# sound device it says it plays silently and plays on; space starts play, a held Right moves
# the bird and Escape ends the program with exit code 0; on a sound device the wing loop is
# heard. The game recorded under Wine (to a
# file named relative to where it was started, with a name that is not ASCII) replays in
# the native simulator with the very trace it wrote, every record, and the exe plays
# it back with --timedemo.
# Usage: play.sh WINDOWS_BUILD NATIVE_BUILD
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/wine.sh"
wine_begin windows-play "$0" "$@"

# The simulator's picture of the first level's intro.
printf 'seed 7\ncheck screen on\nstart\nuntil waiting\nshot intro.png\nquit\n' >"$work/intro.sim"
(cd "$work" && "$native/brenol-sim" --data "$native" --trace /dev/null intro.sim >/dev/null) ||
    fail "the simulator could not draw the intro"

same_as_simulator() {
    [ "$(compare -metric AE "$(shot wine-intro)" "$work/intro.png" null: 2>&1 || true)" = 0 ]
}

played="$work/played"
mkdir "$played"
for renderer in auto gpu; do
    echo "--- --renderer $renderer"
    start_game "$played" -- "$build/brenol.exe" --renderer "$renderer"
    wait_for_window
    poll 20 same_as_simulator ||
        fail "--renderer $renderer: the intro differs from the simulator's (see $work/wine-intro.png)"
    xdotool key space
    sleep 0.5
    xdotool key Escape
    expect_clean_exit 10
    echo "ok: the intro as the simulator draws it, and Escape in play ended with exit code 0"
done
grep -q "playing silently" "$game_log" || fail "no word on playing silently without a device"

echo "--- recorded and traced, heard through ALSA's file plugin"
# Wine's ALSA driver on a device that writes what it plays to a file.
printf 'pcm.null { type null }\npcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' \
    "$work/heard.raw" >"$work/asound.conf"
recording="igra-čebela.sim"
start_game "$played" ALSA_CONFIG_PATH="$work/asound.conf" -- \
    "$build/brenol.exe" --record "$recording" --trace real.jsonl
wait_for_window
poll 20 same_as_simulator || fail "no intro"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"
xdotool keydown Right
sleep 0.8
xdotool keyup Right
xdotool key Up Up Control_L
sleep 0.4
xdotool key Escape
expect_clean_exit 10
! grep -q "playing silently" "$game_log" || fail "the game did not open the ALSA device"
# The intro is silent; the wing loop sounds from the first frame of play.
[ "$(od -An -tx1 -v "$work/heard.raw" | tr -s ' ' '\n' | grep -vc '^\(00\)\?$')" -gt 10000 ] ||
    fail "nothing was heard"
[ -f "$played/$recording" ] || fail "no $recording where the game was started: $(ls "$played")"

frames() {
    jq -c 'select(.type == "frame")' "$1"
}
(cd "$work" && "$native/brenol-sim" --data "$native" --trace replay.jsonl "$played/$recording") ||
    fail "the simulator could not replay the recording"
real=$(frames "$played/real.jsonl")
count=$(grep -c . <<<"$real" || true)
[ "$count" -ge 30 ] || fail "only $count frames were played"
jq -e -s '[.[] | select(.type == "frame" and .speed[0] > 0)] | length > 0' \
    "$played/real.jsonl" >/dev/null || fail "the held Right did not move the bird"
if ! cmp -s "$played/real.jsonl" "$work/replay.jsonl"; then
    diff "$played/real.jsonl" "$work/replay.jsonl" | head -n 6 >&2
    fail "the simulator's trace of the recording differs from the game's under Wine"
fi
echo "ok: $count frames under Wine, the native simulator's trace of them the game's"

# And the exe reads it back by its name.
out=$(cd "$played" && wine "$build/brenol.exe" --timedemo "$recording" 2>&1) ||
    fail "--timedemo $recording failed: $out"
grep -q "$count frames" <<<"$out" || fail "--timedemo did not play the $count frames: $out"
echo "ok: --timedemo $recording played its $count frames"
