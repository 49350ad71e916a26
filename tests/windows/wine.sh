# shellcheck shell=bash
# shellcheck disable=SC2154 # here is the sourcing script's, work lib.sh's
# Shared pieces of the Windows tests; sourced, not run, after tests/e2e/lib.sh. A script
# calls wine_begin NAME "$0" "$@" first: with WINDOWS_BUILD (brenol.exe, Images/, Sounds/,
# dist/) and NATIVE_BUILD (brenol-sim, Images/, Sounds/), it moves under a private 640x480
# X server (or BRENOL_XVFB_SCREEN's size), starts a window manager there (without one Wine takes seconds to let a window
# go) and makes a Wine prefix of its own in the scratch folder, gone when the script ends.
# bench/wine-cpu.sh stops its prefix's server with wine_stop_server too.

# The exe is never a sanitizer build.
e2e_sanitizers() { :; }

wine_begin() {
    local name=$1 script=$2
    if [ "$#" -lt 4 ]; then
        echo "usage: $script WINDOWS_BUILD NATIVE_BUILD" >&2
        exit 2
    fi
    if [ ! -f "$3/brenol.exe" ]; then
        echo "no $3/brenol.exe (tools/windows makes it): skipped"
        exit 77
    fi
    shift 2
    if [ -z "${DISPLAY:-}" ] || [ "${BRENOL_E2E_INNER:-}" != 1 ]; then
        exec env BRENOL_E2E_INNER=1 BRENOL_XVFB_SCREEN="${BRENOL_XVFB_SCREEN:-640x480x24}" \
            "$here/../e2e/run-under-xvfb.sh" "$script" "$@"
    fi
    # shellcheck disable=SC2034 # the scripts read it
    build="$(cd "$1" && pwd)"
    e2e_setup "$name"
    # shellcheck disable=SC2034 # the scripts read it
    native="$(cd "$2" && pwd)"
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
    # No Mono or Gecko to install, and no menu entries in the user's own desktop.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # Wine turns the command line from the locale's encoding into UTF-16.
    export LC_ALL=C.UTF-8
    trap wine_teardown EXIT
    # start_game DIR [NAME=VALUE...] -- EXE [ARGS...] runs EXE under Wine.
    # shellcheck disable=SC2034 # start_game reads it
    game_program=(wine)
    openbox >"$work/openbox.log" 2>&1 &
    window_manager=$!
    wine_make_prefix
}

# Wine's start in a new prefix has once failed at once in CI while the other Windows tests
# made theirs, and never here; a second try shows whether it was that moment or the prefix,
# and the first log stays in the test's output either way.
wine_make_prefix() {
    local try
    for try in 1 2; do
        wineboot -i >"$work/wineboot.log" 2>&1 && return 0
        echo "wineboot failed (try $try of 2):" >&2
        cat "$work/wineboot.log" >&2
        wine_stop_server
        rm -rf "$WINEPREFIX"
    done
    fail "wineboot could not make a prefix"
}

# Stops the prefix's server and removes the folder Debian's Wine keeps it in, which the
# prefix's own wineserver file names and nothing else removes.
wine_stop_server() {
    local folder
    folder=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || folder=""
    wineserver -k 2>/dev/null || true
    timeout 10 wineserver -w 2>/dev/null || true
    case $folder in
    wine-??????) rm -rf "${TMPDIR:-/tmp}/$folder" ;;
    esac
}

wine_teardown() {
    local status=$?
    wine_stop_server
    if [ -n "${window_manager:-}" ]; then
        kill "$window_manager" 2>/dev/null || true
        wait "$window_manager" 2>/dev/null || true
    fi
    # e2e_teardown keeps the scratch folder for a look when the script failed.
    (exit "$status")
    e2e_teardown
}

# The Windows path of a file here.
windows_path() {
    winepath -w "$1" 2>/dev/null
}
