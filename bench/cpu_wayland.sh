#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor use and resident memory of the real game natively on a headless sway, where the game
# locks the desktop's pointer and draws its own: on the start screen and in level 1, each with the
# pointer resting and with the mouse moving all the time (a step every 16 ms). sway runs only as
# a user other than root: as root the test user of scripts/make-test-user runs it.
#   bench/cpu_wayland.sh <build-dir> [hennix program]
set -eu
build=$(realpath "${1:-build}")
program=$(realpath "${2:-$build/src/hennix}")
input=$build/tests/wayland/wl_input
folder=$(mktemp -d /tmp/hennix-cpu-wayland-XXXXXX)
mkdir "$folder/runtime"
chmod 755 "$folder"
chmod 700 "$folder/runtime"
as_user=
if [ "$(id -u)" = 0 ]; then
    chown hennix-test: "$folder/runtime"
    as_user="setpriv --reuid=hennix-test --regid=hennix-test --init-groups"
fi
session() {
    exec $as_user env -i PATH="$PATH" HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" SDL_AUDIODRIVER=dummy \
        WAYLAND_DISPLAY=wayland-1 "$@"
}
printf 'output HEADLESS-1 resolution 1024x768\n' >"$folder/config"
chmod 644 "$folder/config"
(session WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$folder/config" >"$folder/sway.log" 2>&1) &
sway=$!
game=
held=
mover=
trap 'kill $mover $held $game $sway 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$folder"' EXIT INT TERM
while [ ! -S "$folder/runtime/wayland-1" ]; do sleep 0.1; done
# A keyboard and a mouse stay plugged in.
(session "$input" sleep 600000) &
held=$!
sleep 0.5
# The subshell, setpriv and env each exec the next: the pid is the game's.
(session SDL_VIDEODRIVER=wayland "$program" >/dev/null 2>&1) &
game=$!
sleep 4
counts() {
    for task in /proc/$game/task/*; do
        echo "${task##*/} $(awk '{ print $1 }' "$task/schedstat")"
    done 2>/dev/null
}
measure() { # name seconds
    counts >"$folder/before"; sleep "$2"; counts >"$folder/after"
    awk -v n="$1" -v s="$2" -v rss="$(awk '/VmRSS/ {print $2 / 1024}' /proc/$game/status)" '
        NR == FNR { ns[$1] = $2; next }
        { all += $2 - ns[$1] }
        END { printf "%-32s %5.2f %% of one core, resident %5.1f MB\n", n, all / 1e7 / s, rss }' "$folder/before" "$folder/after"
}
moving() { # name seconds: the mouse goes round in a square, a step every 16 ms
    steps=$(($2 * 1000 / 16))
    commands=
    i=0
    while [ $i -lt "$steps" ]; do
        case $((i / 16 % 4)) in
        0) commands="$commands rel 4 0 sleep 16" ;;
        1) commands="$commands rel 0 4 sleep 16" ;;
        2) commands="$commands rel -4 0 sleep 16" ;;
        *) commands="$commands rel 0 -4 sleep 16" ;;
        esac
        i=$((i + 1))
    done
    # shellcheck disable=SC2086
    (session "$input" rel -2000 -2000 rel 400 300 $commands) &
    mover=$!
    sleep 0.3
    measure "$1" "$(($2 - 1))"
    wait $mover 2>/dev/null || true
    mover=
}
measure "start screen, resting" 5
moving "start screen, moving" 6
(session "$input" key Return)
sleep 1
measure "level 1, resting" 5
moving "level 1, moving" 6
