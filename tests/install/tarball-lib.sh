# shellcheck shell=bash
# What the tests of the source tarball and of the package built from it share; sourced.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# tree_commit SOURCE_DIR: $commit, what a tarball of the tree is made from: its committed
# files with their uncommitted changes (git stash create, which changes neither the tree
# nor the stash), so that the test sees the tree as it is. Outside a git checkout, where
# git archive has nothing to make it from, the test is skipped.
tree_commit() {
    if ! git -C "$1" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "SKIP: $1 is not a git checkout, and the tarball is made by git archive"
        exit 77
    fi
    commit=$(git -C "$1" stash create)
    commit=${commit:-HEAD}
}
