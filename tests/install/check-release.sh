#!/usr/bin/env bash
# tools/release twice from one commit makes the same bytes: the same SHA256SUMS, and build
# records that differ only in their dates. The second time, the Windows exe and the web
# game are linked again, so that every step that could stamp a time runs twice: the link,
# the zips, the installer and the package (built afresh from the tarball each time).
# Usage: check-release.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail

source_dir=$1
work=$2
version=$3

# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/tarball-lib.sh"

cd "$source_dir"
if [ -n "$(git status --porcelain 2>/dev/null)" ] || ! git rev-parse HEAD >/dev/null 2>&1; then
    echo "SKIP: tools/release makes the release of a commit, and this tree has uncommitted changes"
    exit 77
fi
rm -rf "$work"
mkdir -p "$work"
# The unit tests are install.source-tarball's; the package is the same bytes without them.
export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"

release() {
    local start=$SECONDS
    tools/release --dist "$work/$1" >"$work/$1.log" 2>&1 || {
        tail -n 40 "$work/$1.log"
        fail "tools/release failed; its whole output is in $work/$1.log"
    }
    echo "tools/release ($1) took $((SECONDS - start)) s"
}
release first
rm -f build-windows/brenol.exe build-web/brenol.js build-web/brenol.wasm
release second

cd "$work"
expected=$(printf '%s\n' "brenol-$version.tar.gz" "brenol_${version}_amd64.deb" \
    "brenol-dbgsym_${version}_amd64.deb" "brenol-$version-web.zip" \
    "brenol-$version-windows-x86_64.zip" "brenol-$version-windows-x86_64-setup.exe" | LC_ALL=C sort)
[ "$(awk '{ print $2 }' first/SHA256SUMS | LC_ALL=C sort)" = "$expected" ] ||
    fail "first/SHA256SUMS lists $(awk '{ print $2 }' first/SHA256SUMS | xargs), not $(xargs <<<"$expected")"
for f in "brenol_${version}_amd64.buildinfo" "brenol_${version}_amd64.changes"; do
    [ -f "first/$f" ] || fail "the release has no $f"
done
diff -u first/SHA256SUMS second/SHA256SUMS || fail "the two releases differ in the files above"
info=brenol_${version}_amd64.buildinfo
diff -u <(grep -v '^Build-Date:' "first/$info") <(grep -v '^Build-Date:' "second/$info") ||
    fail "the two $info differ in more than their Build-Date"
echo "ok: tools/release twice from $(git -C "$source_dir" rev-parse --short HEAD), the same $(wc -l <first/SHA256SUMS) files"
