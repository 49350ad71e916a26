#!/usr/bin/env bash
# brenol.exe on a display Windows scales by 150%: the exe holds its manifest (a resource of
# type 24, id 1, well-formed XML, or Windows would refuse to start it) asking for
# per-monitor DPI awareness (Wine 8 stretches no window, so only this shows it is asked
# for); at Wine's 144 DPI (LogPixels, in this test's own prefix) on a
# 1280x960 screen the intro fills it at exactly twice the simulator's picture, pixel for
# pixel, rather than stretched by the system.
# Usage: display-scale.sh WINDOWS_BUILD NATIVE_BUILD
set -euo pipefail

export BRENOL_XVFB_SCREEN=1280x960x24
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/wine.sh"
wine_begin windows-display-scale "$0" "$@"

wrestool -l --type=24 --name=1 "$build/brenol.exe" | grep -q . ||
    fail "brenol.exe holds no manifest: $(wrestool -l "$build/brenol.exe")"
wrestool -x --raw --type=24 --name=1 "$build/brenol.exe" >"$work/manifest.xml"
xmllint --noout "$work/manifest.xml" || fail "the manifest is not well-formed XML"
for setting in '<dpiAware [^>]*>true/pm<' '<dpiAwareness [^>]*>PerMonitorV2,PerMonitor<' \
    '<activeCodePage [^>]*>UTF-8<' 'Microsoft.Windows.Common-Controls'; do
    grep -q "$setting" "$work/manifest.xml" || fail "the manifest has no $setting"
done
echo "ok: the manifest is in the exe, asking for per-monitor DPI awareness"

wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >"$work/reg.log" 2>&1 || fail "could not set 144 DPI: $(cat "$work/reg.log")"
wineserver -w

printf 'seed 7\ncheck screen on\nstart\nuntil waiting\nshot intro.png\nquit\n' >"$work/intro.sim"
(cd "$work" && "$native/brenol-sim" --data "$native" --trace /dev/null intro.sim >/dev/null) ||
    fail "the simulator could not draw the intro"
convert "$work/intro.png" -scale 200% "$work/intro-2x.png"
twice_the_simulator() {
    [ "$(compare -metric AE "$(shot wine-intro)" "$work/intro-2x.png" null: 2>&1 || true)" = 0 ]
}

start_game "$work" -- "$build/brenol.exe"
wait_for_window
poll 20 twice_the_simulator ||
    fail "at 144 DPI the intro is not the simulator's at twice its size (see $work/wine-intro.png)"
xdotool key space
sleep 0.5
xdotool key Escape
expect_clean_exit 10
echo "ok: at 144 DPI the picture is 1280x960, the simulator's at a whole factor of 2"
