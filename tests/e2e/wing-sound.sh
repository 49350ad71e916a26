#!/usr/bin/env bash
# What the real game plays, heard through SDL's disk audio driver, which writes the mixed
# output (48 kHz, 16-bit stereo, as the game opens it) into a file as it plays: the level
# intro is silent, once space starts play the wing loop sounds, and it stops when the
# level's five minutes run out. The game runs with its clock thirty times as fast
# (faketime), so that the game is over in ten seconds. Usage: wing-sound.sh BUILD_DIR
# (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin wing-sound "$0" "$@"

output="$work/out.raw"
bytes_per_second=$((48000 * 2 * 2))

written() {
    local size
    size=$(stat -c %s "$output" 2>/dev/null || echo 0)
    echo $((size / 4 * 4))
}

# The RMS of the samples the game writes during the next second, after a settling time
# for the mixer's buffers; in $rms. The game closes its device a moment after the last
# sound ends, so silence may be nothing written at all.
listen() {
    sleep 0.3
    local from to
    from=$(written)
    sleep 1
    to=$(written)
    if [ "$to" -eq "$from" ]; then
        rms=0
        return
    fi
    # At most the last second of audio written: the fast clock writes thirty a second.
    local span=$((to - from))
    [ "$span" -le "$bytes_per_second" ] || span=$bytes_per_second
    rms=$(dd if="$output" bs=4 skip=$(((to - span) / 4)) count=$((span / 4)) status=none |
        od -An -v -t d2 |
        awk '{ for (i = 1; i <= NF; i++) { sum += $i * $i; n++ } }
             END { printf "%d\n", n ? sqrt(sum / n) : 0 }')
}

start_game "$build" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$output" faketime -f '+0 x30'
wait_for_window
poll 15 intro_shown || fail "no level label on the intro within 15 s"

listen
echo "intro: RMS $rms"
[ "$rms" -eq 0 ] || fail "the intro is not silent: RMS $rms"

xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"
listen
echo "play: RMS $rms"
# The wing loop is far above this; a stray click or dither is far below.
[ "$rms" -gt 300 ] || fail "no wing loop during play: RMS $rms"

# Five minutes of game time are ten seconds here; then the game is over and silent.
silent() {
    listen
    [ "$rms" -eq 0 ]
}
poll 40 silent || fail "the wing loop did not stop: RMS $rms"
echo "game over: RMS $rms"
game_running || fail "ended by itself"
# Space ends only a game that is over.
xdotool key space
expect_clean_exit 10
echo "ok: silent at the intro, the wing loop during play, silent at game over"
