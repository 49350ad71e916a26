#!/usr/bin/env bash
# A missing or cut-short picture or sound stops the real game at start-up with an error
# that names the file (with / as on Linux) and the folder looked in, in one unbroken line on
# standard error, says how to mend it and that space or Escape closes the game; the program
# keeps running (no crash), the error box fits the 640-pixel screen, and once it is
# dismissed, space closes the game with exit code 0. Each case runs in its
# own copy of the game folder. Usage: missing-files.sh BUILD_DIR (./brenol, Images/,
# Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin missing-files "$0" "$@"

# FILE (as the game names it) and what is done to it: remove, or truncate to N bytes.
cases=(
    'Images\Muha1.bmp remove'
    'Images\Stevilke.bmp 100'
    'Sounds\Drek.snd remove'
    'Sounds\Tocka.snd 30'
)

reported() {
    grep -F "brenol: " "$game_log" | grep -qF "\"$shown\""
}

for entry in "${cases[@]}"; do
    read -r name change <<<"$entry"
    shown=${name//\\//}
    echo "--- $name: $change"
    data="$work/data"
    rm -rf "$data"
    mkdir "$data"
    cp -r "$build/brenol" "$build/Images" "$build/Sounds" "$data/"
    file="$data/${name//\\//}"
    [ -f "$file" ] || fail "no $file in the build folder"
    if [ "$change" = remove ]; then
        rm "$file"
    else
        truncate -s "$change" "$file"
    fi

    start_game "$data" SDL_AUDIODRIVER=dummy
    poll 20 reported || fail "$name: no error line naming it within 20 s"
    grep -F "brenol: " "$game_log"
    grep -qF "brenol: Reinstalling the game" "$game_log" || fail "$name: no word on mending it"
    grep -qF "\"$shown\" (looked in $(dirname "$file")):" "$game_log" ||
        fail "$name: the name, the folder and the reason are not on one line"
    grep -qxF "brenol: Once this box is closed, Space or Escape closes the game." "$game_log" ||
        fail "$name: no word on how the window closes"
    game_running || fail "$name: the game ended after its error"
    # The box may not come up (no window yet, or SDL cannot show one): then there is
    # nothing to dismiss.
    if poll 10 box_shown; then
        width=$(xwininfo -id "$box" | awk '/Width:/ { print $2 }')
        [ "$width" -le 640 ] || fail "$name: the error box is $width pixels wide"
        xdotool key --window "$box" Return
        poll 10 box_gone || fail "$name: the error box stays after Return"
    fi
    sleep 0.5
    game_running || fail "$name: the game ended when its error box closed"
    xdotool key space
    expect_clean_exit 10
    echo "ok: $name reported, and space closed the game with exit code 0"
done
