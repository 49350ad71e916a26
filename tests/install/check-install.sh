#!/usr/bin/env bash
# Installs the build into a staging tree (DESTDIR, prefix /usr, so neither the configured
# prefix nor the build folder is where the game ends up), checks the installed files,
# then plays the installed launcher from / under Xvfb, and as a player from a folder of
# their own, where the files its command line names are written and read.
#
# Usage: check-install.sh BUILD_DIR WORK_DIR RUN_UNDER_XVFB VERSION [deb PACKAGE]
# With "deb", the staging tree is the Debian package's files instead (dpkg-deb -x): a
# packager's plain build in the Debian games layout, the launcher in games/, the data in
# share/games/brenol, and the desktop integration still in share/. BUILD_DIR's pictures
# and sounds are what it must hold.
set -euo pipefail

build=$(cd "$1" && pwd)
work=$2
run_under_xvfb=$3
version=$4
layout=${5:-default}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
bindir=bin
datadir=share
man=share/man/man6/brenol.6
if [ "$layout" = deb ]; then
    bindir=games
    datadir=share/games
    man=$man.gz
    if [ ! -f "$6" ]; then
        echo "SKIP: no $6; install.debian-package makes it"
        exit 77
    fi
    dpkg-deb -x "$6" "$stage"
else
    DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" ||
        { cat "$work/install.log"; fail "cmake --install"; }
fi
root=$stage/usr

id=io.github.brenol.Brenol
for f in $bindir/brenol libexec/brenol/brenol; do
    [ -x "$root/$f" ] || fail "$f is missing or not executable"
done
for f in share/applications/$id.desktop share/metainfo/$id.metainfo.xml $man; do
    [ -s "$root/$f" ] || fail "$f is missing"
done
for size in 16 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/brenol.png
    [ -s "$icon" ] || fail "the ${size}x${size} icon is missing"
    actual=$(identify -format '%m %wx%h' "$icon")
    [ "$actual" = "PNG ${size}x${size}" ] || fail "$icon is $actual, not PNG ${size}x${size}"
done

# Every picture and sound the build made is installed, and nothing else.
for dir in Images Sounds; do
    expected=$(find "$build/$dir" -mindepth 1 -printf '%P\n' | sort)
    installed=$(find "$root/$datadir/brenol/$dir" -mindepth 1 -printf '%P\n' | sort)
    [ -n "$expected" ] || fail "the build has no $dir"
    [ "$expected" = "$installed" ] || fail "$datadir/brenol/$dir holds '$installed', not '$expected'"
done

# The installed files, checked together: the metainfo's launchable, icon and desktop entry.
desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --strict --no-net "$stage" || fail "appstreamcli validate-tree"

# Only the game's own data moves in the games layout.
if [ "$layout" = deb ]; then
    leftovers=$(find "$root/share/games" -mindepth 1 -maxdepth 1 ! -name brenol -printf '%P\n')
    [ -z "$leftovers" ] || fail "share/games holds more than the game's data: $leftovers"
fi

BRENOL_XVFB_SCREEN=640x480x24 "$run_under_xvfb" "$here/play-installed.sh" "$root/$bindir/brenol" \
    "$root/$datadir/brenol" "$version" "$work"
BRENOL_XVFB_SCREEN=640x480x24 "$run_under_xvfb" "$here/files-where-started.sh" "$root/$bindir/brenol" \
    "$root/libexec/brenol/brenol" "$root/$datadir/brenol" "$work" "$root"
