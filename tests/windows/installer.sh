#!/usr/bin/env bash
# The installer under Wine: /S installs for every user of the machine, into Program Files,
# with the Start menu's and the desktop's shortcuts and an uninstaller Windows lists, with
# the project's home page and the size of every file it put there, the uninstaller's too;
# the installed game starts from its shortcut's folder and ends with exit code 0 on Escape;
# the uninstaller, also silent, takes away every file the installer put there and its entry
# in Windows' list, and leaves everything else as it was. Installed again with the desktop's
# shortcut declined (/NODESKTOPSHORTCUT, the components page's choice), there is none, and
# the Start menu's is still made.
# Usage: installer.sh WINDOWS_BUILD NATIVE_BUILD
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/../e2e/lib.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/wine.sh"
wine_begin windows-installer "$0" "$@"

shopt -s nullglob
setups=("$build"/dist/brenol-*-windows-x86_64-setup.exe)
zips=("$build"/dist/brenol-*-windows-x86_64.zip)
[ ${#setups[@]} -eq 1 ] || fail "not one installer in $build/dist: ${setups[*]}"
[ ${#zips[@]} -eq 1 ] || fail "not one zip in $build/dist: ${zips[*]}"

drive="$WINEPREFIX/drive_c"
folder="$drive/Program Files/Brenol"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Brenol.lnk"
desktop="$drive/users/Public/Desktop/Brenol.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brenol'

# Every file of the prefix but Wine's own scratch: its registry and temporary files.
files_of_prefix() {
    (cd "$drive" && find . -path './users/*/Temp' -prune -o -path ./windows -prune -o -print |
        sort)
}
before=$(files_of_prefix)

wine "${setups[0]}" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
wineserver -w
[ -f "$folder/brenol.exe" ] || fail "no brenol.exe in Program Files"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$menu" ] || fail "no Start menu shortcut"
[ -f "$desktop" ] || fail "no desktop shortcut"
wine reg query "$key" /v UninstallString >"$work/reg.log" 2>&1 ||
    fail "the uninstaller is not in Windows' list"
grep -q 'uninstall.exe' "$work/reg.log" || fail "the list names no uninstaller: $(cat "$work/reg.log")"

# The value NAME of the uninstall entry, as reg prints it.
entry() {
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { print $3 }'
}
home=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$here/../../data/brenol.metainfo.xml")
for name in URLInfoAbout HelpLink; do
    [ "$(entry "$name")" = "$home" ] || fail "$name is '$(entry "$name")', not $home"
done
bytes=$(find "$folder" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
size=$(($(entry EstimatedSize)))
# Rounded up to KiB twice, the game's files and the uninstaller apart.
kib=$(((bytes + 1023) / 1024))
if [ "$size" -lt "$kib" ] || [ "$size" -gt $((kib + 1)) ]; then
    fail "EstimatedSize is $size KiB, where the files installed are $bytes bytes"
fi
# What the zip holds, the installer put there too.
unzip -q "${zips[0]}" -d "$work/zip"
(cd "$work"/zip/* && find . -type f | sort) >"$work/zip-files"
(cd "$folder" && find . -type f ! -name uninstall.exe | sort) >"$work/installed-files"
diff "$work/zip-files" "$work/installed-files" >&2 || fail "the installed files are not the zip's"
echo "ok: installed silently, with its shortcuts and its uninstaller in Windows' list," \
    "its home page and its $size KiB"

start_game "$work" -- 'C:\Program Files\Brenol\brenol.exe'
wait_for_window
poll 20 intro_shown || fail "the installed game shows no intro"
xdotool key space
sleep 0.5
xdotool key Escape
expect_clean_exit 10
echo "ok: the installed game started and ended with exit code 0"

uninstall() {
    wine 'C:\Program Files\Brenol\uninstall.exe' /S >"$work/uninstall.log" 2>&1 ||
        fail "the uninstaller failed: $(cat "$work/uninstall.log")"
    # It runs on from a copy of itself, which it starts and leaves.
    wineserver -w
    after=$(files_of_prefix)
    if [ "$before" != "$after" ]; then
        diff <(echo "$before") <(echo "$after") >&2
        fail "the uninstaller left the prefix otherwise than it was"
    fi
    if wine reg query "$key" >/dev/null 2>&1; then
        fail "the uninstaller is still in Windows' list"
    fi
}
uninstall
echo "ok: the uninstaller took away everything the installer put there"

wine "${setups[0]}" /S /NODESKTOPSHORTCUT >"$work/setup.log" 2>&1 ||
    fail "the installer failed: $(cat "$work/setup.log")"
wineserver -w
[ -f "$folder/brenol.exe" ] || fail "no brenol.exe with the desktop's shortcut declined"
[ -f "$menu" ] || fail "no Start menu shortcut with the desktop's declined"
[ ! -e "$desktop" ] || fail "a desktop shortcut, though declined"
uninstall
echo "ok: the desktop's shortcut declined, there is none; the uninstaller took the rest"
