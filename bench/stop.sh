# shellcheck shell=bash
# Stopping what a benchmark started; sourced, not run.

# stop_pids: every process in the pids array, by its id: politely first, then for sure;
# empties the array.
stop_pids() {
    local pid _
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        for _ in $(seq 30); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    pids=()
}
