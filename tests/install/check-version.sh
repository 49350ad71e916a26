#!/usr/bin/env bash
# Every place that names the version agrees with CMakeLists.txt's project(VERSION): the
# game's --version, the metainfo's newest release and the tag of its screenshots, the man
# page, debian/changelog, the Windows resource where there is one, and the file names and
# output the README and the pages of docs/ show.
# Usage: check-version.sh SOURCE_DIR VERSION GAME
set -euo pipefail

source_dir=$1
version=$2
game=$3
cd "$source_dir"

wrong=0
# agrees WHERE FOUND: FOUND must be the version.
agrees() {
    if [ "$2" = "$version" ]; then
        echo "ok: $1 says $2"
    else
        echo "FAIL: $1 says '$2', CMakeLists.txt $version" >&2
        wrong=1
    fi
}

agrees "brenol --version" "$("$game" --version | sed -n 's/^brenol //p')"
agrees "the metainfo's newest release" \
    "$(grep -oE '<release [^>]*version="[^"]*"' data/brenol.metainfo.xml | head -n 1 |
        sed -E 's/.*version="([^"]*)"/\1/')"
# The screenshots are the release's, at its tag, which no later change to docs/ moves.
while read -r tag; do
    agrees "a metainfo screenshot's tag" "$tag"
done < <(grep -oE '<image>[^<]*</image>' data/brenol.metainfo.xml |
    sed -E 's|.*/brenol/brenol/v([^/]*)/.*|\1|')
agrees "the man page's .TH" "$(sed -nE 's/^\.TH .*"Brenol ([^"]*)".*/\1/p' data/brenol.6)"
agrees "debian/changelog" "$(dpkg-parsechangelog -l debian/changelog -S Version)"
# The Windows resource as configure_file makes it, the version's parts in its numbers.
rc=data/windows/brenol.rc.in
if [ -f "$rc" ]; then
    IFS=. read -r major minor patch <<<"$version"
    resource=$(sed -e "s/@PROJECT_VERSION@/$version/g" -e "s/@PROJECT_VERSION_MAJOR@/$major/g" \
        -e "s/@PROJECT_VERSION_MINOR@/$minor/g" -e "s/@PROJECT_VERSION_PATCH@/${patch:-0}/g" "$rc")
    for key in FILEVERSION PRODUCTVERSION; do
        agrees "the Windows resource's $key" \
            "$(sed -nE "s/^$key ([0-9]+),([0-9]+),([0-9]+),0\$/\1.\2.\3/p" <<<"$resource")"
    done
    for key in FileVersion ProductVersion; do
        agrees "the Windows resource's $key" \
            "$(sed -nE "s/.*VALUE \"$key\", \"([^\"]*)\".*/\1/p" <<<"$resource")"
    done
fi
while read -r found; do
    agrees "${found%%:*}'s ${found#*:}" "$(sed -E 's/^[^:]*:brenol[_ -]//' <<<"$found")"
done < <(grep -oE 'brenol[_ -][0-9]+(\.[0-9]+)+' README.md docs/*.md | sort -u)

exit "$wrong"
