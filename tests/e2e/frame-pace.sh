#!/usr/bin/env bash
# The real game's frame pace in play on each present path, from its trace's frame records:
# a frame is played once 34 ms have passed since the last, so in play they come 34 ms
# apart, neither early nor, on a machine with time to spare, late. The trace's clock is
# the game's own. Under Xvfb the GPU path is Mesa's software GL, and the test makes sure
# it is that path which ran. Prints the gaps' median and largest for each path.
# Usage: frame-pace.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin frame-pace "$0" "$@"

due_ms=34
# A wake-up a few milliseconds late is the system's; a frame late by a fifth is ours.
longest_ms=40

# The gaps between frames in play, as "GAP FRAME" lines. Play's first frame is played at
# once on the level's start, and what it costs to show the first picture may delay the
# next: the gaps count from the second frame on. A stretch of play ends at any other phase.
play_gaps() {
    jq -s -r '
        reduce .[] as $r ({phase: null, seen: 0, last: null, gaps: []};
            if $r.type == "phase" then .phase = $r.phase | .seen = 0
            elif $r.type == "frame" and .phase == "play" then
                .seen += 1
                | (if .seen >= 3 then .gaps += [[$r.clock - .last, $r.frame]] else . end)
                | .last = $r.clock
            else . end)
        | .gaps[] | "\(.[0]) \(.[1])"' "$1"
}

# The GL library the GPU path draws through is in the game's own process; the software
# path leaves GL to the child that asks which renderer there is.
uses_gl() {
    grep -q 'libGLX\|_dri\.so\|libgallium' "/proc/$game/maps"
}

for renderer in software gpu; do
    echo "--- --renderer $renderer"
    trace="$work/$renderer.jsonl"
    start_game "$build" SDL_AUDIODRIVER=dummy -- --renderer "$renderer" --trace "$trace"
    wait_for_window
    poll 15 intro_shown || fail "--renderer $renderer: no level intro within 15 s"
    xdotool key space
    poll 10 play_shown || fail "--renderer $renderer: no HUD within 10 s after space"
    if [ "$renderer" = gpu ]; then
        uses_gl || fail "--renderer gpu: no GL library in the game's process"
    else
        ! uses_gl || fail "--renderer software: a GL library in the game's process"
    fi
    # Some 4 s of play, steering, without screenshots, which would slow the X server.
    xdotool keydown Right
    sleep 0.8
    xdotool keyup Right
    xdotool key Up Up Up Up
    sleep 0.5
    xdotool keydown Left
    sleep 1.2
    xdotool keyup Left
    xdotool key Down Down Down Control_L
    sleep 1.5
    game_running || fail "--renderer $renderer: ended during play"
    xdotool key Escape
    expect_clean_exit 10
    if grep -q 'the picture is shown' "$game_log"; then
        fail "--renderer $renderer: the game took the other path"
    fi

    play_gaps "$trace" >"$work/$renderer-gaps"
    mapfile -t gaps < <(cut -d' ' -f1 "$work/$renderer-gaps" | sort -n)
    [ "${#gaps[@]}" -ge 100 ] || fail "--renderer $renderer: only ${#gaps[@]} frame gaps in play"
    median=${gaps[$((${#gaps[@]} / 2))]}
    largest=${gaps[-1]}
    echo "${#gaps[@]} gaps in play: median $median ms, largest $largest ms," \
        "smallest ${gaps[0]} ms"
    if [ "$median" -lt $((due_ms - 1)) ] || [ "$median" -gt $((due_ms + 1)) ]; then
        fail "--renderer $renderer: frames ${median} ms apart in play, not ${due_ms} ms"
    fi
    [ "${gaps[0]}" -ge "$due_ms" ] ||
        fail "--renderer $renderer: a frame ${gaps[0]} ms after the last, before it was due"
    if [ "$largest" -gt "$longest_ms" ]; then
        awk -v most="$longest_ms" '$1 > most { print "  frame " $2 ": " $1 " ms after the last" }' \
            "$work/$renderer-gaps" >&2
        fail "--renderer $renderer: a frame ${largest} ms after the last, more than ${longest_ms} ms"
    fi
done
