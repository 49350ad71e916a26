#!/usr/bin/env bash
# --volume and --mute, heard through SDL's disk audio driver: the wing loop of play at half
# volume is half as loud as at the full, and muted the game opens no sound device at all.
# Usage: sound-options.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin sound-options "$0" "$@"

# The RMS of the wing loop in play with the game's options $@, in $rms; -1 when the game
# wrote no sound.
rms_in_play() {
    local output="$work/out.raw" from to
    rm -f "$output"
    start_game "$build" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$output" -- "$@"
    wait_for_window
    poll 15 intro_shown || fail "$*: no level intro within 15 s"
    xdotool key space
    poll 10 play_shown || fail "$*: no HUD within 10 s after space"
    sleep 0.5
    from=$(stat -c %s "$output" 2>/dev/null || echo 0)
    sleep 1
    to=$(stat -c %s "$output" 2>/dev/null || echo 0)
    xdotool key Escape
    expect_clean_exit 10
    if [ ! -e "$output" ]; then
        rms=-1
        return
    fi
    from=$((from / 4 * 4))
    rms=$(dd if="$output" bs=4 skip=$((from / 4)) count=$(((to - from) / 4)) status=none |
        od -An -v -t d2 |
        awk '{ for (i = 1; i <= NF; i++) { sum += $i * $i; n++ } }
             END { printf "%d\n", n ? sqrt(sum / n) : 0 }')
}

rms_in_play
full=$rms
rms_in_play --volume 50
half=$rms
rms_in_play --mute
muted=$rms
echo "wing loop RMS: full $full, --volume 50 $half, --mute $muted"
[ "$full" -gt 300 ] || fail "no wing loop at full volume: RMS $full"
# SDL_mixer scales by 64 of 128: half, within the mixer's rounding and the loop's phase.
[ $((half * 100)) -ge $((full * 40)) ] && [ $((half * 100)) -le $((full * 60)) ] ||
    fail "--volume 50 gave RMS $half against $full"
[ "$muted" -eq -1 ] || fail "--mute opened the sound device (RMS $muted)"
echo "ok: half as loud at --volume 50, and no sound device with --mute"
