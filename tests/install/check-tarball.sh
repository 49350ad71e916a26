#!/usr/bin/env bash
# The source tarball, made as tools/release makes it from this tree (its committed files,
# with their uncommitted changes): the same bytes when made twice, every file under
# brenol-VERSION/, and, unpacked into a fresh folder, the README's two commands build a
# game that runs, with no warning from GCC nor from clang, and its unit tests, built on
# that build, pass.
# Usage: check-tarball.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail

source_dir=$1
work=$2
version=$3
release=$source_dir/tools/release

# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/tarball-lib.sh"

tree_commit "$source_dir"
rm -rf "$work"
mkdir -p "$work"

first=$("$release" tarball "$work/first" "$commit")
second=$("$release" tarball "$work/second" "$commit")
[ "$(basename "$first")" = "brenol-$version.tar.gz" ] || fail "made $first, not brenol-$version.tar.gz"
cmp "$first" "$second" || fail "two tarballs of one commit differ"
outside=$(tar -tzf "$first" | grep -v "^brenol-$version/" || true)
[ -z "$outside" ] || fail "files outside brenol-$version/: $outside"
echo "ok: $(basename "$first") is the same twice ($(stat -c %s "$first") bytes)"

# The README's commands, word for word.
configure='cmake -S . -B build -DCMAKE_BUILD_TYPE=Release'
build='cmake --build build -j"$(nproc)"'
for command in "$configure" "$build"; do
    grep -qxF "$command" "$source_dir/README.md" || fail "the README does not say: $command"
done
mkdir "$work/fresh"
tar -xzf "$first" -C "$work/fresh"
cd "$work/fresh/brenol-$version"
start=$SECONDS
eval "$configure" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "$configure"; }
eval "$build" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "$build"; }
echo "built in $((SECONDS - start)) s"
# no_warning LOG...: a packager reads the build's log, and a warning there is a fault of ours.
no_warning() {
    local warnings
    warnings=$(grep -hE -B 3 'warning:|CMake Warning' "$@" || true)
    [ -z "$warnings" ] || { printf '%s\n' "$warnings" | head -n 40; fail "the plain build warns"; }
}
no_warning "$work/configure.log" "$work/build.log"
said=$(build/brenol --version)
[ "$said" = "brenol $version" ] || fail "build/brenol --version says '$said'"
for dir in Images Sounds; do
    [ -n "$(ls build/$dir)" ] || fail "the build made no $dir"
done
echo "ok: the unpacked tarball builds with the README's commands, and GCC warns of nothing"

# The same with clang, which warns of other things: its own folder, the data step included.
command -v clang++ >/dev/null || fail "clang++ is missing (tools/install-deps test installs it)"
start=$SECONDS
{ CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release &&
    cmake --build build-clang -j"$(nproc)"; } >"$work/clang.log" 2>&1 ||
    { tail -n 40 "$work/clang.log"; fail "the plain build with clang"; }
no_warning "$work/clang.log"
echo "ok: built with clang in $((SECONDS - start)) s, and it warns of nothing"

# The unit tests on the same build: only their own objects are compiled.
start=$SECONDS
{ cmake -B build -DBRENOL_TESTS=ON && cmake --build build -j"$(nproc)" --target brenol-unit-tests &&
    (cd build && ctest -L unit -j"$(nproc)"); } >"$work/unit.log" 2>&1 ||
    { tail -n 40 "$work/unit.log"; fail "the unit tests"; }
grep -E 'tests passed' "$work/unit.log"
echo "ok: the unit tests built and passed in $((SECONDS - start)) s"
