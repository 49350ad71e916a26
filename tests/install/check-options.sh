#!/usr/bin/env bash
# The options the game's --help lists, each with its argument, are the ones the man page's
# OPTIONS section and the README's options table describe: none missing, none extra.
# --help is made from the command line's one table of options, so this holds the manual
# and the README to the parser. Arguments are compared without case ("FILE", "file").
# Usage: check-options.sh SOURCE_DIR GAME
set -euo pipefail

source_dir=$1
game=$2
cd "$source_dir"

# Each reader prints "NAME ARGUMENT" a line, ARGUMENT in lower case and empty for none.

# "  --volume N              the sound...": one space before an argument, two before the help.
help_options() {
    "$game" --help | sed -nE 's/^  (--[a-z-]+)( ([^ ]+))?( .*)?$/\1 \3/p' |
        awk '{ print $1, tolower($2) }'
}

# The line after each .TP of OPTIONS: .B NAME, .BI NAME " ARGUMENT", or .BR NAME ", " ALIAS.
man_options() {
    awk '
        /^\.SH/ { inside = $2 == "OPTIONS"; next }
        inside && /^\.TP/ { tag = 1; next }
        inside && tag {
            tag = 0
            line = $0
            gsub(/\\-/, "-", line)
            gsub(/\\f[BIRP]/, "", line)
            gsub(/"/, "", line)
            n = split(line, word, " ")
            print word[2], (word[1] == ".BI" && n > 2) ? tolower(word[3]) : ""
        }' data/brenol.6
}

# The first table whose rows begin "| `--NAME", the argument inside the backticks too.
readme_options() {
    awk '
        /^\| `--/ {
            found = 1
            cell = $0
            sub(/^\| `/, "", cell)
            sub(/`.*/, "", cell)
            gsub(/\\\|/, "|", cell)
            split(cell, word, " ")
            print word[1], tolower(word[2])
            next
        }
        found { exit }' README.md
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
help_options | sort >"$work/help"
if [ ! -s "$work/help" ]; then
    echo "FAIL: brenol --help lists no options" >&2
    exit 1
fi

wrong=0
# agrees WHAT LIST: WHAT, read into the sorted LIST, has what --help does.
agrees() {
    local missing extra
    missing=$(comm -23 "$work/help" "$2")
    extra=$(comm -13 "$work/help" "$2")
    if [ -z "$missing$extra" ]; then
        echo "ok: $1 lists the $(wc -l <"$work/help") options of --help"
        return
    fi
    [ -z "$missing" ] || printf 'FAIL: %s lacks, as --help has it:\n%s\n' "$1" "$missing" >&2
    [ -z "$extra" ] || printf 'FAIL: %s has what --help lacks:\n%s\n' "$1" "$extra" >&2
    wrong=1
}

man_options | sort >"$work/man"
agrees "the man page's OPTIONS" "$work/man"
readme_options | sort >"$work/readme"
agrees "the README's options table" "$work/readme"

exit "$wrong"
