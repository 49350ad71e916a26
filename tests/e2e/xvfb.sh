# shellcheck shell=bash
# Private Xvfb servers for the end-to-end tests and the benchmarks; sourced, not run.
#
# Each server gets a display number claimed first by an atomic mkdir of our own: Xvfb's own
# -displayfd lets two servers that start at the same moment take one number, and a test
# whose program then talks to the other test's server fails for no fault of its own.

# xvfb_start SCREEN (WxHxD): starts a server; sets xvfb_pid, xvfb_display (":N") and
# xvfb_claim. False when none would start.
xvfb_start() {
    local screen=$1 n claim owner
    for n in $(seq 90 999); do
        claim=/tmp/.brenol-xvfb-$n
        if ! mkdir "$claim" 2>/dev/null; then
            # A claim whose owner has gone is stale.
            owner=$(cat "$claim/owner" 2>/dev/null || true)
            if [ -z "$owner" ] || kill -0 "$owner" 2>/dev/null; then
                continue
            fi
            rm -rf "$claim"
            mkdir "$claim" 2>/dev/null || continue
        fi
        echo "$$" >"$claim/owner"
        # Someone else's server has the number.
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            rm -rf "$claim"
            continue
        fi
        # -noreset: a server that resets when its last client leaves refuses connections
        # for a moment, and the probe below is a client that leaves.
        Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
        xvfb_pid=$!
        local _
        for _ in $(seq 100); do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                xvfb_display=":$n"
                xvfb_claim=$claim
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        rm -rf "$claim"
    done
    return 1
}

# xvfb_stop: stops the server xvfb_start started, if any, and gives its number back.
xvfb_stop() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
    if [ -n "${xvfb_claim:-}" ]; then
        rm -rf "$xvfb_claim"
        xvfb_claim=""
    fi
}
