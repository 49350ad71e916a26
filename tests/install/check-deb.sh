#!/usr/bin/env bash
# The Debian package, made as tools/release makes it: the source tarball of this tree (its
# committed files, with their uncommitted changes), unpacked into a fresh folder and built
# there by dpkg-buildpackage without a network. (Its unit tests are left to
# install.source-tarball, which runs them from the same tarball.) Then lintian on
# the package and its .changes: no error and no warning, and every informational and
# pedantic tag it leaves listed in docs/INSTALL.md; the files where Debian puts them; and
# debian/tests/control as autopkgtest reads it.
# Usage: check-deb.sh SOURCE_DIR WORK_DIR VERSION
# WORK_DIR/brenol_VERSION_amd64.deb is left for install.debian-installed.
set -euo pipefail

source_dir=$1
work=$2
version=$3

# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/tarball-lib.sh"

tree_commit "$source_dir"
rm -rf "$work"
mkdir -p "$work"
tarball=$("$source_dir/tools/release" tarball "$work" "$commit")

# No network: everything the build needs is in the tarball or in Build-Depends.
isolate=()
if unshare -n true 2>/dev/null; then
    isolate=(unshare -n)
else
    echo "note: no network namespace here, so the build runs with the network"
fi
start=$SECONDS
deb=$(DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" "${isolate[@]}" "$source_dir/tools/release" deb \
    "$work" "$tarball") || fail "the package did not build"
echo "built $(basename "$deb") in $((SECONDS - start)) s"
[ "$(basename "$deb")" = "brenol_${version}_amd64.deb" ] || fail "made $deb, not brenol_${version}_amd64.deb"

# lintian's verdict on everything the .changes lists: the package, its debug symbols and
# the .buildinfo.
changes=$work/brenol_${version}_amd64.changes
status=0
tags=$(lintian --display-info --pedantic --fail-on error,warning "$changes" 2>&1) || status=$?
tags=$(grep -v 'running with root privileges is not recommended' <<<"$tags" || true)
[ -z "$tags" ] || printf '%s\n' "$tags"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"
for tag in $(awk '/^[IP]: / { print $3 }' <<<"$tags" | sort -u); do
    grep -qF "\`$tag\`" "$source_dir/docs/INSTALL.md" ||
        fail "lintian's informational or pedantic tag $tag is not listed in docs/INSTALL.md"
done

# Where Debian puts each thing.
id=io.github.brenol.Brenol
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
for f in /usr/games/brenol /usr/libexec/brenol/brenol \
    /usr/share/games/brenol/Images/Ozadje.bmp /usr/share/games/brenol/Sounds/Perut.snd \
    /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
    /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/brenol.png \
    /usr/share/man/man6/brenol.6.gz /usr/share/doc/brenol/copyright /usr/share/doc/brenol/changelog.gz \
    /usr/share/doc/brenol/README.md.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package has no $f"
done
outside=$(grep -vE '^/$|^/usr/(games|libexec|share)(/|$)|^/usr/$' <<<"$contents" || true)
[ -z "$outside" ] || fail "the package installs outside /usr/games, /usr/libexec and /usr/share: $outside"
# The smoke test autopkgtest runs on the installed package (install.debian-installed runs
# it here): a control file autopkgtest reads whole, with no test it would skip.
/usr/bin/python3 - "$source_dir" <<'EOF' || fail "autopkgtest does not read debian/tests/control"
import sys
sys.path.insert(0, "/usr/share/autopkgtest/lib")
import testdesc
caps = ["isolation-container", "isolation-machine", "needs-root", "revert"]
tests, skipped = testdesc.parse_debian_source(sys.argv[1], caps, "amd64", auto_control=False)
names = [t.name for t in tests]
print("autopkgtest reads debian/tests/control:", ", ".join(names) or "no test")
sys.exit(0 if names == ["smoke"] and not skipped else 1)
EOF
echo "ok: $(basename "$deb") built from the tarball, lintian clean, files in Debian's places"
