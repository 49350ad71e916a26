#!/usr/bin/env bash
# Runs one simulator script and checks the expectations written in it as comments:
#
#   #expect-exit N            the simulator's exit status (default 0)
#   #expect-trace TEXT        some trace line contains TEXT (a fixed string, as the JSON
#                             spells it: a backslash in a file name is \\ there)
#   #expect-no-trace TEXT     no trace line contains TEXT
#   #expect-trace-re RE       some trace line matches the extended regular expression RE
#   #expect-no-trace-re RE    no trace line matches RE
#   #expect-jq EXPR           jq EXPR, run over the whole trace as one array, prints true
#   #expect-stderr TEXT       the simulator's standard error contains TEXT
#   #expect-file NAME         the script wrote the file NAME (relative to the run folder)
#   #data-without PATH        run on a copy of the data folder without PATH
#   #sim-args ARGS...         more options for the simulator, split at spaces, given
#                             before the script (e.g. --wav out.wav; relative paths are
#                             taken from the run folder)
#
# usage: run-scenario.sh SIM DATA SCRIPT
# The simulator runs in a fresh folder, so `shot NAME` writes there. Set SCENARIO_KEEP=1
# to keep that folder.
set -uo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 SIM DATA SCRIPT" >&2
    exit 2
fi
# The simulator runs elsewhere: every path given must hold from there.
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
sim=$(absolute "$1")
data=$(absolute "$2")
script=$(absolute "$3")
name=$(basename "$script" .sim)

work=$(mktemp -d "${TMPDIR:-/tmp}/scenario-$name.XXXXXX")
cleanup() {
    if [ "${SCENARIO_KEEP:-0}" = 1 ]; then
        echo "kept: $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL $name: $*"
    failures=$((failures + 1))
}

# The directives, in the order written.
mapfile -t directives < <(grep -E '^#(expect-[a-z-]+|data-without|sim-args)( |$)' "$script")

expected_exit=0
run_data=$data
sim_args=()
for line in "${directives[@]}"; do
    word=${line%% *}
    arg=${line#"$word"}
    arg=${arg# }
    case "$word" in
    "#expect-exit") expected_exit=$arg ;;
    "#sim-args")
        read -ra words <<<"$arg"
        sim_args+=("${words[@]}")
        ;;
    "#data-without")
        if [ "$run_data" = "$data" ]; then
            run_data=$work/data
            mkdir -p "$run_data"
            for part in Images Sounds; do
                [ -d "$data/$part" ] && cp -r "$data/$part" "$run_data/"
            done
        fi
        rm -rf "${run_data:?}/$arg"
        ;;
    esac
done

trace=$work/trace.jsonl
(cd "$work" && "$sim" --data "$run_data" --trace "$trace" "${sim_args[@]}" "$script") \
    2>"$work/stderr"
status=$?

if [ "$status" != "$expected_exit" ]; then
    fail "exit status $status, expected $expected_exit"
fi
[ -f "$trace" ] || : >"$trace"

have_jq=0
command -v jq >/dev/null 2>&1 && have_jq=1
# Every line is one JSON object with a type and a clock.
if [ $have_jq = 1 ]; then
    if ! jq -s -e 'all(.[]; type == "object" and has("type") and has("clock"))' "$trace" \
        >/dev/null 2>"$work/jq-errors"; then
        fail "the trace is not JSON lines with type and clock: $(head -c 300 "$work/jq-errors")"
    fi
fi

for line in "${directives[@]}"; do
    word=${line%% *}
    arg=${line#"$word"}
    arg=${arg# }
    case "$word" in
    "#expect-exit" | "#data-without" | "#sim-args") ;;
    "#expect-trace") grep -qF -- "$arg" "$trace" || fail "no trace line contains: $arg" ;;
    "#expect-no-trace")
        if grep -qF -- "$arg" "$trace"; then
            fail "a trace line contains: $arg: $(grep -F -m1 -- "$arg" "$trace" | head -c 300)"
        fi
        ;;
    "#expect-trace-re") grep -qE -- "$arg" "$trace" || fail "no trace line matches: $arg" ;;
    "#expect-no-trace-re")
        if grep -qE -- "$arg" "$trace"; then
            fail "a trace line matches: $arg: $(grep -E -m1 -- "$arg" "$trace" | head -c 300)"
        fi
        ;;
    "#expect-jq")
        if [ $have_jq = 0 ]; then
            fail "jq is needed for: $arg (tools/install-deps installs it)"
        else
            result=$(jq -s "$arg" "$trace" 2>&1)
            [ "$result" = true ] || fail "jq $arg gave: $(echo "$result" | head -c 300)"
        fi
        ;;
    "#expect-stderr")
        grep -qF -- "$arg" "$work/stderr" || fail "standard error lacks: $arg"
        ;;
    "#expect-file") [ -s "$work/$arg" ] || fail "no file $arg was written" ;;
    *) fail "unknown directive $word" ;;
    esac
done

if [ $failures -ne 0 ]; then
    echo "--- standard error:"
    head -c 2000 "$work/stderr"
    echo "--- last trace lines:"
    tail -n 15 "$trace" | cut -c1-400
    exit 1
fi
echo "ok $name"
exit 0
