#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor use of the real game in level 1 on a headless mutter, natively and through Xwayland,
# while a finger moves all the time over bare ground, and while the mouse moves the same way: a
# square of 64 pixels, a step of 4 pixels every 16 ms. Touches and moves come from mutter's
# remote-desktop session (tests/wayland/mutter_input), which needs a screen cast, so PipeWire and
# wireplumber run in the session too. Prints the median of the runs for each.
#   bench/cpu_touch.sh <build-dir> [runs] [hennix program]
set -eu
build=$(realpath "${1:-build}")
runs=${2:-5}
program=$(realpath "${3:-$build/src/hennix}")
input=$build/tests/wayland/mutter_input
folder=$(mktemp -d /tmp/hennix-cpu-touch-XXXXXX)
mkdir -m 700 "$folder/runtime"
bus="unix:path=$folder/runtime/bus"
session() {
    exec env -i PATH="$PATH" HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" XDG_CONFIG_HOME="$folder/none" \
        DBUS_SESSION_BUS_ADDRESS="$bus" SDL_AUDIODRIVER=dummy "$@"
}
pids=
game=
remote=
# mutter 43 does not always leave on SIGTERM once its session bus is gone: what is left is killed.
trap 'exec 7>&- 2>/dev/null || true; kill $game 2>/dev/null || true; sleep 0.5; kill $remote $pids 2>/dev/null || true
    sleep 1; kill -9 $remote $pids 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$folder"' EXIT INT TERM
session dbus-daemon --session --nofork --nopidfile --address="$bus" >"$folder/bus.log" 2>&1 &
pids="$pids $!"
while [ ! -S "$folder/runtime/bus" ]; do sleep 0.1; done
session pipewire >"$folder/pipewire.log" 2>&1 &
pids="$pids $!"
while [ ! -S "$folder/runtime/pipewire-0" ]; do sleep 0.1; done
session wireplumber >"$folder/wireplumber.log" 2>&1 &
pids="$pids $!"
session mutter --headless --wayland --wayland-display=wayland-mutter --virtual-monitor 1024x768 >"$folder/mutter.log" 2>&1 &
pids="$pids $!"
while ! grep -q "Using public X11 display" "$folder/mutter.log" 2>/dev/null; do sleep 0.1; done
x_display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$folder/mutter.log" | head -n 1)
sleep 1
x_authority=$(ls "$folder"/runtime/.mutter-Xwaylandauth.* | head -n 1)

# One remote-desktop session for the whole run: mutter takes its devices away when it ends.
mkfifo "$folder/commands"
session WAYLAND_DISPLAY=wayland-mutter "$input" --screen stdin <"$folder/commands" >"$folder/remote.log" 2>&1 &
remote=$!
exec 7>"$folder/commands"
done_lines=0
send() { # commands...: runs them and waits until they are done
    echo "$*" >&7
    done_lines=$((done_lines + 1))
    while [ "$(grep -c '^done$' "$folder/remote.log")" -lt "$done_lines" ]; do sleep 0.05; done
}
# The keyboard, the mouse and the touch screen plugged in on the empty desktop.
send key 0xffe1 move 1 1 touch-down 1000 700 sleep 50 touch-up

counts() {
    for task in /proc/$game/task/*; do
        echo "${task##*/} $(awk '{ print $1 }' "$task/schedstat")"
    done 2>/dev/null
}
# The square, as a finger ("touch-move X Y" from 500, 380) or as the mouse ("move 4 0").
square() { # kind seconds
    steps=$(($2 * 1000 / 16))
    line=
    x=500
    y=380
    i=0
    while [ $i -lt "$steps" ]; do
        case $((i / 16 % 4)) in
        0) dx=4 dy=0 ;;
        1) dx=0 dy=4 ;;
        2) dx=-4 dy=0 ;;
        *) dx=0 dy=-4 ;;
        esac
        x=$((x + dx))
        y=$((y + dy))
        if [ "$1" = finger ]; then line="$line touch-move $x $y sleep 16"; else line="$line move $dx $dy sleep 16"; fi
        i=$((i + 1))
    done
    if [ "$1" = finger ]; then echo "touch-down 500 380 $line touch-up"; else echo "$line"; fi
}
measure() { # kind seconds: prints the share of one core the game used meanwhile
    moves=$(square "$1" "$2")
    counts >"$folder/before"
    start=$(date +%s%N)
    # shellcheck disable=SC2086
    send $moves
    end=$(date +%s%N)
    counts >"$folder/after"
    awk -v ns_taken="$((end - start))" 'NR == FNR { ns[$1] = $2; next } { all += $2 - ns[$1] } END { printf "%.2f\n", 100 * all / ns_taken }' \
        "$folder/before" "$folder/after"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for path in native xwayland; do
    if [ $path = native ]; then
        session WAYLAND_DISPLAY=wayland-mutter SDL_VIDEODRIVER=wayland "$program" >"$folder/game.log" 2>&1 &
    else
        session DISPLAY="$x_display" XAUTHORITY="$x_authority" SDL_VIDEODRIVER=x11 "$program" >"$folder/game.log" 2>&1 &
    fi
    game=$!
    sleep 5
    # Level 1; the mouse at the square's corner, which no hen or letter is near.
    send key 0xff1b sleep 1000 move -2000 -2000 move 500 380 sleep 500
    : >"$folder/finger"
    : >"$folder/mouse"
    r=0
    while [ $r -lt "$runs" ]; do
        measure finger 5 >>"$folder/finger"
        measure mouse 5 >>"$folder/mouse"
        r=$((r + 1))
    done
    printf '%-9s level 1, %s runs of 5 s: finger moving %s %%, mouse moving %s %% of one core\n' "$path" "$runs" \
        "$(median <"$folder/finger")" "$(median <"$folder/mouse")"
    kill $game
    wait $game 2>/dev/null || true
    game=
done
