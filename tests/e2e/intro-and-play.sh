#!/usr/bin/env bash
# The real game under an X server, watched through screenshots: the level intro shows its
# label, space starts play with the HUD and the bird at its start, Ctrl opens the beak,
# Down lands the bird and it stands, Up lifts it, Right moves it right, and Escape ends
# the program with exit code 0. Usage: intro-and-play.sh BUILD_DIR (./brenol, Images/,
# Sounds/).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/lib.sh"
e2e_begin intro-and-play "$0" "$@"
images="$build/Images"

# The bird is found on screen by its most frequent colour, its dark navy, which no other
# picture of the game has. Its corner is transparent, the colour to pass over.
clear=$(convert "$images/Brenol1.bmp" -format '#%[hex:p{0,0}]' info:)
navy=$(colours_of "$images/Brenol1.bmp" |
    awk -v clear="$clear" 'toupper($2) != toupper(clear) { print $2; exit }')
for other in Ozadje Muha1 Muha2 Drek DrekTla Stopnja Cas Tocke Stevilke Usta; do
    if colours_of "$images/$other.bmp" | grep -qi " $navy\$"; then
        fail "the bird's colour $navy is also in $other.bmp: it cannot mark the bird"
    fi
done
# The open beak by the colour only the open-beak pictures have (the mouth inside).
others=$(for f in "$images"/*.bmp; do
    case "$(basename "$f")" in BrenolO*) ;; *) colours_of "$f" | awk '{ print $2 }' ;; esac
done | sort -u)
mouth=$(colours_of "$images/BrenolO1.bmp" | awk '{ print $2 }' | grep -vxF "$others" | head -n 1)
[ -n "$mouth" ] || fail "BrenolO1.bmp has no colour of its own"
echo "bird colour $navy, open-beak colour $mouth"

# Where the navy lies within each of the bird's pictures, by the size of its box (which
# tells the pictures apart): the bird's position is the navy's box on screen less that.
declare -A navy_offset
for picture in Brenol1 Brenol2 BrenolO1 BrenolO2; do
    read -r dx dy w h < <(box_of_colour "$images/$picture.bmp" "$navy")
    if [ -n "${navy_offset["${w}x$h"]:-}" ] && [ "${navy_offset["${w}x$h"]}" != "$dx $dy" ]; then
        fail "two bird pictures have the same navy box with different offsets"
    fi
    navy_offset["${w}x$h"]="$dx $dy"
done

# The bird's position in $bird_x, $bird_y; false unless it is wholly on the screen.
bird_at() {
    local box x y w h
    box=$(box_of_colour "$1" "$navy")
    [ -n "$box" ] || return 1
    read -r x y w h <<<"$box"
    [ -n "${navy_offset["${w}x$h"]:-}" ] || return 1
    read -r dx dy <<<"${navy_offset["${w}x$h"]}"
    bird_x=$((x - dx))
    bird_y=$((y - dy))
}

background="$images/Ozadje.bmp"
label_area=241x46+238+220
level_area=66x22+170+220
hud_area=160x60+0+0

start_game "$build" SDL_AUDIODRIVER=dummy
wait_for_window

intro_shown() {
    intro=$(shot intro)
    over_background "$intro" "$label_area"
}
poll 15 intro_shown || fail "no level label on the intro within 15 s (see $intro)"
[ "$(differing_pixels "$intro" "$background" "$level_area")" -gt 20 ] ||
    fail "no level number on the intro"
[ "$(differing_pixels "$intro" "$background" "$hud_area")" -eq 0 ] ||
    fail "the intro shows more than the background at the top left"
[ "$(count_colour "$intro" "$navy")" -eq 0 ] || fail "the bird is on the intro"
echo "ok: the intro shows the level number and label"

xdotool key space
play_shown() {
    play=$(shot play)
    over_background "$play" "$hud_area" && bird_at "$play"
}
poll 10 play_shown || fail "no HUD and bird within 10 s after space (see $play)"
if [ "$bird_x" -ne 320 ] || [ "$bird_y" -ne 240 ]; then
    fail "the bird starts at ($bird_x,$bird_y), not (320,240)"
fi
[ "$(count_colour "$play" "$mouth")" -eq 0 ] || fail "the beak is open before Ctrl"
echo "ok: play shows the HUD and the bird at ($bird_x,$bird_y)"

# The beak stays open for two frames only: a shot right after each press, a few tries.
beak_open=0
for try in $(seq 10); do
    xdotool key ctrl
    if [ "$(count_colour "$(shot "ctrl-$try")" "$mouth")" -gt 0 ]; then
        beak_open=1
        break
    fi
    sleep 0.2
done
[ "$beak_open" -eq 1 ] || fail "no open beak in 10 shots right after Ctrl"
echo "ok: Ctrl opens the beak"

# Down held: the bird falls, lands on the ground line, 480 less its height, and stays.
ground=$((480 - 50))
landed() {
    bird_at "$(shot down)" && [ "$bird_y" -ge "$ground" ]
}
xdotool keydown Down
poll 10 landed || {
    xdotool keyup Down
    fail "the bird did not land within 10 s of holding Down (at ($bird_x,$bird_y))"
}
xdotool keyup Down
sleep 0.5
bird_at "$(shot ground-1)" || fail "the bird is gone after landing"
first_x=$bird_x
sleep 0.5
bird_at "$(shot ground-2)" || fail "the bird is gone after landing"
if [ "$bird_y" -ne "$ground" ] || [ "$bird_x" -ne "$first_x" ]; then
    fail "the bird does not stand on the ground: at ($first_x,...) then ($bird_x,$bird_y)"
fi
echo "ok: Down lands the bird at y $bird_y and it stands there"

# Each key acts once a frame while held, so a short hold gives a few px/frame: a long one
# would throw the bird off the screen before a shot could see it.
hold() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
}

start_x=$bird_x
start_y=$bird_y
hold Up
lifted() {
    bird_at "$(shot up)" && [ "$bird_y" -le $((start_y - 20)) ]
}
poll 10 lifted || fail "Up did not lift the bird from ($start_x,$start_y)"
[ "$bird_x" -eq "$start_x" ] || fail "Up moved the bird sideways to x $bird_x"
echo "ok: Up lifts the bird from y $start_y to $bird_y"

start_x=$bird_x
hold Right
moved_right() {
    bird_at "$(shot right)" && [ "$bird_x" -ge $((start_x + 20)) ]
}
poll 10 moved_right || fail "Right did not move the bird right of x $start_x"
echo "ok: Right moves the bird from x $start_x to $bird_x"

game_running || fail "ended before Escape"
xdotool key Escape
expect_clean_exit 10
echo "ok: Escape ends the game with exit code 0"
