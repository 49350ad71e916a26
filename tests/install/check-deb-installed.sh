#!/usr/bin/env bash
# The Debian package on this machine, as a player gets it: dpkg -i installs it, the game's
# desktop entry validates, /usr/games/brenol plays from / under Xvfb and, as a player from a
# folder of their own, writes and replays a recording there, the autopkgtest smoke test
# passes on it, and dpkg -r removes every file it installed, leaving the machine as it was.
# A lock held from install to removal keeps two runs on one machine apart.
# Usage: check-deb-installed.sh DEB VERSION WORK_DIR
set -euo pipefail

deb=$1
version=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "SKIP: installing a package system-wide needs root, or sudo without a password"
        exit 77
    fi
    sudo=(sudo -n)
fi
[ -f "$deb" ] || fail "no $deb: install.debian-package makes it"
rm -rf "$work"
mkdir -p "$work"

exec 9>/tmp/brenol-debian-installed.lock
flock 9
# Kept while the package is installed by a run: one killed before it removed the package
# (at a timeout) leaves it behind for the next to remove.
ours=/tmp/brenol-debian-installed.ours

# dpkg, waiting while another apt or dpkg holds its lock (up to ten minutes).
dpkg_waiting() {
    local deadline=$((SECONDS + 600)) output status
    while true; do
        status=0
        output=$("${sudo[@]}" dpkg "$@" 2>&1) || status=$?
        if [ "$status" -ne 0 ] && grep -q 'lock' <<<"$output" && [ "$SECONDS" -lt "$deadline" ]; then
            sleep 2
            continue
        fi
        [ -z "$output" ] || printf '%s\n' "$output"
        return "$status"
    done
}

is_installed() {
    dpkg-query -W -f='${Status}' brenol 2>/dev/null | grep -q 'ok installed'
}
if is_installed && [ -e "$ours" ]; then
    echo "note: removing the brenol a stopped run of this test left installed"
    dpkg_waiting -r brenol || fail "dpkg -r brenol"
fi
if is_installed; then
    echo "SKIP: brenol is installed on this machine already, and this test would remove it"
    exit 77
fi
rm -f "$ours"

# Which of the package's paths the machine has before: afterwards it must have those and
# no others.
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep .)
before=$(for p in "${paths[@]}"; do [ -e "$p" ] && echo "$p"; done || true)

installed=0
remove() {
    [ "$installed" -eq 1 ] || return 0
    installed=0
    dpkg_waiting -r brenol >"$work/remove.log" || { cat "$work/remove.log"; fail "dpkg -r brenol"; }
    rm -f "$ours"
}
trap remove EXIT

installed=1
touch "$ours"
dpkg_waiting -i "$deb" >"$work/install.log" || { cat "$work/install.log"; fail "dpkg -i $deb"; }

id=io.github.brenol.Brenol
entry=/usr/share/applications/$id.desktop
"$here/quiet.sh" desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
[ "$(man -w brenol)" = /usr/share/man/man6/brenol.6.gz ] || fail "man -w brenol finds $(man -w brenol)"
[ "$(/usr/games/brenol --version)" = "brenol $version" ] || fail "/usr/games/brenol --version says $(/usr/games/brenol --version)"
BRENOL_XVFB_SCREEN=640x480x24 "$here/../e2e/run-under-xvfb.sh" "$here/play-installed.sh" \
    /usr/games/brenol /usr/share/games/brenol "$version" "$work"
BRENOL_XVFB_SCREEN=640x480x24 "$here/../e2e/run-under-xvfb.sh" "$here/files-where-started.sh" \
    /usr/games/brenol /usr/libexec/brenol/brenol /usr/share/games/brenol "$work" \
    /usr/games/brenol /usr/libexec/brenol /usr/share/games/brenol
# What autopkgtest runs on the package, as it would: from the source tree, on the package as
# installed.
(cd "$here/../.." && debian/tests/smoke) >"$work/smoke.log" 2>&1 ||
    { cat "$work/smoke.log"; fail "debian/tests/smoke on the installed package"; }

remove
trap - EXIT
after=$(for p in "${paths[@]}"; do [ -e "$p" ] && echo "$p"; done || true)
left=$(comm -13 <(sort <<<"$before") <(sort <<<"$after"))
[ -z "$left" ] || fail "dpkg -r left behind: $left"
! is_installed || fail "dpkg still lists brenol as installed"
echo "ok: dpkg -i, the installed game, dpkg -r; the machine's ${#paths[@]} paths of the package as they were"
