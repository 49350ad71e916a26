#!/usr/bin/env bash
# The real game beside sound servers that fail it, on SDL's PulseAudio driver (asked for
# by name, so that no other driver is tried first):
# - a server that accepts and never answers holds nothing back: the intro is on screen
#   within 3 s, play starts, and Escape ends the game at once with exit code 0;
# - a private PulseAudio server that goes away in play: the game says so once and plays on
#   silently, and when a server is back it says so and plays through it again.
# Usage: sound-server.sh BUILD_DIR (./brenol, Images/, Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin sound-server "$0" "$@"

socket="$work/pulse/native"
server=""
stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
        server=""
    fi
}
trap 'stop_server; e2e_teardown' EXIT

# A Unix socket that takes every connection and never says a word.
start_mute_server() {
    mkdir -p "$work/pulse"
    perl -MIO::Socket::UNIX -e '
        my $s = IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => $ARGV[0], Listen => 8)
            or die "$ARGV[0]: $!";
        my @held;
        while (my $c = $s->accept) { push @held, $c }' "$socket" &
    server=$!
    poll 5 test -S "$socket" || fail "the mute server did not start"
}

# A PulseAudio server of our own with one null sink, on $socket.
start_pulse_server() {
    mkdir -p "$work/pulse"
    (cd "$work/pulse" && exec env HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        -L module-null-sink -L "module-native-protocol-unix socket=$socket auth-anonymous=1") \
        >"$work/pulse/server.log" 2>&1 &
    server=$!
    poll 10 pactl info >/dev/null 2>&1 || fail "no PulseAudio server: $(cat "$work/pulse/server.log")"
}

# The game's streams on the server.
streams() {
    pactl list short sink-inputs 2>/dev/null | wc -l
}
streaming() {
    [ "$(streams)" -gt 0 ]
}
said() {
    [ "$(grep -c "$1" "$game_log")" -eq 1 ]
}

export PULSE_SERVER="unix:$socket"

echo "--- a server that never answers"
start_mute_server
start_game "$build" SDL_AUDIODRIVER=pulseaudio
started=$SECONDS
wait_for_window
poll 3 intro_shown || fail "no intro within 3 s of the start beside a mute sound server"
echo "the intro within $((SECONDS - started)) s"
xdotool key space
poll 5 play_shown || fail "no play after space"
xdotool key Escape
expect_clean_exit 3
stop_server
rm -f "$socket"
echo "ok: the intro at once, and Escape ended the game at once"

echo "--- a server that goes away in play and comes back"
start_pulse_server
start_game "$build" SDL_AUDIODRIVER=pulseaudio
wait_for_window
poll 15 intro_shown || fail "no intro within 15 s"
xdotool key space
poll 10 play_shown || fail "no HUD within 10 s after space"
poll 5 streaming || fail "no stream on the server in play"
stop_server
poll 5 said "sound device was lost" || fail "no word that the sound device was lost"
sleep 1
game_running || fail "the game ended with its sound server"
start_pulse_server
poll 10 said "sound device is back" || fail "no word that the sound device is back"
poll 5 streaming || fail "no stream on the server that came back"
said "sound device was lost" || fail "the loss was said more than once"
xdotool key Escape
expect_clean_exit 10
echo "ok: the loss and the return said once each, and the game plays through the new server"
