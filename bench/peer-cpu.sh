#!/usr/bin/env bash
# The game's processor share in play beside a well-known peer, Chocolate Doom running
# Freedoom's demo loop. Each runs full screen on a private Xvfb of the same size, and both
# are measured over the same seconds, so they see the same load on the machine. This is a
# measurement, not a test: it exits 0 whatever the figures are, and 1 only when something
# could not be run.
#
#   bench/peer-cpu.sh [BUILD_DIR]     BUILD_DIR holds ./brenol, Images/, Sounds/ (build/)
#
# PEER_CPU_SIZES (default "640x480 1280x1024 1920x1080"), PEER_CPU_SETTLE (3) and
# PEER_CPU_SECONDS (10) change the screens and the timing. Run it under `taskset -c 0,1`
# for the figure on a small machine.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
sizes=${PEER_CPU_SIZES:-640x480 1280x1024 1920x1080}
settle=${PEER_CPU_SETTLE:-3}
seconds=${PEER_CPU_SECONDS:-10}
paths=(gpu software)
doom=/usr/games/chocolate-doom
iwad=/usr/share/games/doom/freedoom2.wad
# The goals: the software path at most this share of a core on the largest screen, and
# at most this fraction of the peer's share on every screen.
goal_size=1920x1080
goal_percent=5
goal_fraction=0.1

if [ "$#" -gt 1 ]; then
    echo "usage: $0 [BUILD_DIR]" >&2
    exit 2
fi
build_arg=${1:-$here/../build}
if [ ! -x "$build_arg/brenol" ] || [ ! -d "$build_arg/Images" ] || [ ! -d "$build_arg/Sounds" ]; then
    echo "$0: $build_arg has no ./brenol with Images/ and Sounds/ beside it; build it first" >&2
    exit 1
fi
build="$(cd "$build_arg" && pwd)"

"$here/../tools/install-deps" peer || { echo "$0: could not install the packages it needs" >&2; exit 1; }
[ -f "$iwad" ] || { echo "$0: no $iwad" >&2; exit 1; }

# shellcheck source=../tests/e2e/xvfb.sh
. "$here/../tests/e2e/xvfb.sh"
# shellcheck source=stop.sh
. "$here/stop.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/brenol-peer-cpu-XXXXXX")
pids=()
claims=()

# Every process this script started, and the displays it claimed.
stop_all() {
    stop_pids
    local claim
    for claim in "${claims[@]}"; do
        rm -rf "$claim"
    done
    claims=()
}
cleanup() {
    stop_all
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
    echo "peer-cpu: FAILED: $* (displays ${displays:-none})" >&2
    local log pid
    for pid in "${pids[@]}"; do
        cpu_ticks "$pid" >/dev/null || echo "(process $pid has already ended)" >&2
    done
    for log in "$work"/*.log; do
        [ -s "$log" ] || continue
        echo "--- the end of $(basename "$log"):" >&2
        tail -n 15 "$log" >&2
    done
    exit 1
}

poll() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Starts an Xvfb of size $1 (WxH); sets xvfb_pid and xvfb_display.
start_xvfb() {
    xvfb_start "${1}x24" || fail "Xvfb ${1} did not start"
    pids+=("$xvfb_pid")
    claims+=("$xvfb_claim")
    displays+="$xvfb_display "
}

# User plus system time of all the threads of each process named, in clock ticks, on one
# line (fields 14 and 15 of /proc/PID/stat, counted after the name, which may hold spaces).
cpu_ticks() {
    local pid stat line=""
    for pid; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
        stat=${stat##*) }
        # shellcheck disable=SC2086 # split on purpose
        set -- $stat
        [ "$1" != Z ] || return 1
        line+="$((${12} + ${13})) "
    done
    echo "$line"
}

shoot() {
    import -display "$1" -window root "$2" 2>/dev/null
}

# Whether anything on display $1 changes within a third of a second.
picture_moves() {
    local a="$work/moves-a.png" b="$work/moves-b.png" diff
    shoot "$1" "$a" && sleep 0.3 && shoot "$1" "$b" || return 1
    diff=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    [[ "$diff" =~ ^[0-9]+$ ]] && [ "$diff" -gt 0 ]
}

# Whether display $1 shows a picture that stands still: the game waiting for space.
picture_waits() {
    local a="$work/waits-a.png" b="$work/waits-b.png" diff lit
    shoot "$1" "$a" && sleep 0.3 && shoot "$1" "$b" || return 1
    diff=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    lit=$(convert "$b" -format '%[fx:mean>0.05]' info: 2>/dev/null || echo 0)
    [ "$diff" = 0 ] && [ "$lit" = 1 ]
}

# The one visible window of process $2 on display $1; fails at once if the process ends.
window_of() {
    local _ win
    for _ in $(seq 100); do
        win=$(DISPLAY=$1 xdotool search --onlyvisible --pid "$2" 2>/dev/null | head -n 1 || true)
        if [ -n "$win" ]; then
            echo "$win"
            return 0
        fi
        cpu_ticks "$2" >/dev/null || return 1
        sleep 0.2
    done
    return 1
}

window_geometry() {
    DISPLAY=$1 xdotool getwindowgeometry "$2" 2>/dev/null | tr -s ' \n' ' '
}

# Whether the visible window of process $2 on display $1 covers the screen, of size $3.
# It is looked up each time: making a GL renderer may remake a window.
covers_screen() {
    local win g
    win=$(window_of "$1" "$2") || return 1
    g=$(window_geometry "$1" "$win")
    [[ "$g" == *"Position: 0,0 "* && "$g" == *"Geometry: $3 "* ]]
}

# Moves that window over the screen, as a window manager does for a full-screen window.
cover_screen() {
    covers_screen "$@" && return 0
    local win
    win=$(window_of "$1" "$2") || return 1
    DISPLAY=$1 xdotool windowmove "$win" 0 0 windowsize "$win" "${3%x*}" "${3#*x}" \
        >/dev/null 2>&1 || true
    return 1
}

# Chocolate Doom's own settings, written afresh for each run so nothing carries over.
# Without a window manager nobody acts on its full-screen request, so the window is
# later moved over the screen, as a window manager would; the rest keeps its defaults.
write_doom_config() {
    rm -rf "$work/doom-home"
    mkdir -p "$work/doom-home/.local/share" "$work/doom-home/.config"
    : >"$work/doom-home/default.cfg"
    cat >"$work/doom-home/chocolate-doom.cfg" <<'EOF'
fullscreen                    1
fullscreen_width              0
fullscreen_height             0
show_endoom                   0
startup_delay                 0
grabmouse                     0
EOF
}

# Measures one screen size and one of our paths; appends a row to $rows.
measure() {
    local size=$1 path=$2
    echo "peer-cpu: $size, --renderer $path ..." >&2
    displays=""
    : >"$work/game.log"
    : >"$work/doom.log"

    start_xvfb "$size"
    local game_x=$xvfb_pid game_d=$xvfb_display
    start_xvfb "$size"
    local doom_x=$xvfb_pid doom_d=$xvfb_display

    # X11 by name, so that a failure to reach the server says why.
    (cd "$build" && exec env DISPLAY="$game_d" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ./brenol --renderer "$path") </dev/null >"$work/game.log" 2>&1 &
    local game=$!
    pids+=("$game")

    write_doom_config
    (cd "$work/doom-home" && exec env DISPLAY="$doom_d" SDL_AUDIODRIVER=dummy \
        HOME="$work/doom-home" XDG_DATA_HOME="$work/doom-home/.local/share" \
        XDG_CONFIG_HOME="$work/doom-home/.config" \
        "$doom" -iwad "$iwad" -nosound -nomusic -nosfx -fullscreen \
        -config "$work/doom-home/default.cfg" -extraconfig "$work/doom-home/chocolate-doom.cfg") \
        </dev/null >"$work/doom.log" 2>&1 &
    local peer=$!
    pids+=("$peer")

    window_of "$game_d" "$game" >/dev/null || fail "no window of the game"
    window_of "$doom_d" "$peer" >/dev/null || fail "no window of Chocolate Doom"
    poll 5 covers_screen "$game_d" "$game" "$size" ||
        fail "the game's window does not cover the $size screen"
    poll 10 cover_screen "$doom_d" "$peer" "$size" ||
        fail "Chocolate Doom's window does not cover the $size screen"
    # It takes a new size half a second after the last change, and might then undo it.
    sleep 1
    poll 5 cover_screen "$doom_d" "$peer" "$size" ||
        fail "Chocolate Doom's window does not stay over the $size screen"

    poll 20 picture_waits "$game_d" || fail "the game shows no still level title"
    local tries
    for tries in 1 2 3; do
        DISPLAY=$game_d xdotool key space
        poll 5 picture_moves "$game_d" && break
        [ "$tries" -lt 3 ] || fail "the game does not play after space"
    done
    # The title page stands still for about five seconds before the first demo.
    poll 20 picture_moves "$doom_d" || fail "Chocolate Doom shows no moving demo"

    sleep "$settle"
    local t0 t1 before after g0 d0 gx0 dx0 g1 d1 gx1 dx1
    t0=$(date +%s%N)
    before=$(cpu_ticks "$game" "$peer" "$game_x" "$doom_x") ||
        fail "a process ended before the measurement"
    sleep "$seconds"
    after=$(cpu_ticks "$game" "$peer" "$game_x" "$doom_x") ||
        fail "a process ended during the measurement"
    t1=$(date +%s%N)
    read -r g0 d0 gx0 dx0 <<<"$before"
    read -r g1 d1 gx1 dx1 <<<"$after"
    if [ "$path" = software ] && [ "$size" = "$goal_size" ]; then
        hwm=$(awk '/^VmHWM:/ { print $2, $3 }' "/proc/$game/status")
    fi
    if grep -qE 'swrast_dri|libgallium|llvmpipe' "/proc/$peer/maps" 2>/dev/null; then
        peer_gl="Mesa's software GL, $(awk '/^Threads:/ { print $2 }' "/proc/$peer/status") threads"
    fi
    # Still in play at the end, not stopped on a title or a game over.
    picture_moves "$game_d" || fail "the game no longer plays at the end of the measurement"
    stop_all
    # Without GL the game shows its picture in software whatever was asked; say so.
    local shown=$path
    if [ "$path" = gpu ] && grep -q 'no GL renderer' "$work/game.log"; then
        shown=gpu:soft
    fi

    rows+=("$(awk -v size="$size" -v path="$shown" -v hz="$(getconf CLK_TCK)" \
        -v ns=$((t1 - t0)) -v g=$((g1 - g0)) -v d=$((d1 - d0)) -v gx=$((gx1 - gx0)) \
        -v dx=$((dx1 - dx0)) -v goal_size="$goal_size" -v goal_percent="$goal_percent" \
        -v fraction="$goal_fraction" 'BEGIN {
            s = ns / 1e9
            ours = 100 * g / hz / s; peer = 100 * d / hz / s
            ratio = peer > 0 ? sprintf("%.3f", ours / peer) : "-"
            tenth = (peer > 0 && ours <= fraction * peer) ? "PASS" : "MISS"
            core = "-"
            if (path == "software" && size == goal_size)
                core = ours <= goal_percent ? "PASS" : "MISS"
            printf "%-9s  %-8s  %7.1f  %7.1f  %6s  %-7s  %-7s  %6.1f  %6.1f\n", size, path,
                ours, peer, ratio, tenth, core, 100 * gx / hz / s, 100 * dx / hz / s
        }')")
    echo "${rows[-1]}" >&2
}

rows=()
displays=""
hwm=""
peer_gl="no GL"
for size in $sizes; do
    [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || fail "not a screen size: $size"
    for path in "${paths[@]}"; do
        measure "$size" "$path"
    done
done

echo
echo "Processor share, % of one core, over the same ${seconds} s (after ${settle} s of settling);"
echo "$(nproc) cores usable, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)."
echo "ours: ./brenol in play; peer: Chocolate Doom's demo loop with Freedoom, its own"
echo "defaults ($peer_gl at the last size). X ours / X peer: each one's Xvfb."
echo "The goals are our software path's; the gpu rows show the same checks beside them."
echo
printf "%-9s  %-8s  %7s  %7s  %6s  %-7s  %-7s  %6s  %6s\n" size path ours peer ratio \
    "<=1/10" "<=${goal_percent}%" "X ours" "X peer"
printf '%s\n' "${rows[@]}"
echo
if [ -n "$hwm" ]; then
    echo "peak resident memory of the game in play, software path at $goal_size: $hwm"
fi
verdict=PASS
have_goal_row=0
for row in "${rows[@]}"; do
    read -r size path _ _ _ tenth core _ <<<"$row"
    [ "$path" = software ] || continue
    [ "$tenth" = PASS ] || verdict=MISS
    if [ "$size" = "$goal_size" ]; then
        have_goal_row=1
        [ "$core" = PASS ] || verdict=MISS
    fi
done
if [ "$have_goal_row" = 1 ]; then
    echo "goals (software path: <= ${goal_percent}% of a core at $goal_size, <= 1/10 of the peer): $verdict"
else
    echo "goals (software path <= 1/10 of the peer; $goal_size not measured): $verdict"
fi
