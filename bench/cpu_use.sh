#!/bin/sh
# Processor use of the real game under Xvfb, in per cent of one core, while it waits on the start
# screen, plays level 1, counts down between levels (a five-second wait that keeps processing
# messages) and flies its hens in level 4.
#   bench/cpu_use.sh <build-dir>
set -eu
build=${1:-build}
program=$(realpath "$build/src/hennix")
display=:$(( 200 + $$ % 500 ))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null; wait 2>/dev/null' EXIT INT TERM
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
game=$!
sleep 4
# Processor time in nanoseconds (the scheduler's own count, finer than the clock ticks of
# /proc/pid/stat) and the times the game woke up.
cpu_ns() { awk '{print $1}' /proc/$game/schedstat; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' /proc/$game/status; }
measure() { # name seconds
    before=$(cpu_ns) woken=$(wakeups); sleep "$2"; after=$(cpu_ns) now=$(wakeups)
    awk -v n="$1" -v a="$after" -v b="$before" -v s="$2" -v w="$woken" -v v="$now" \
        'BEGIN { printf "%-28s %5.2f %% of one core, %3d wake-ups a second\n", n, (a - b) / 1e7 / s, (v - w) / s }'
}
key() { DISPLAY=$display xdotool key --delay 120 "$@"; }
measure "start screen" 5
key Return
sleep 1
measure "level 1, hens standing" 5
key a c b d e f g h
sleep 0.5
measure "countdown to level 2" 4
sleep 2
key i j k l m n o p
sleep 6.5
key q r s t u v w x
sleep 7
measure "level 4, hens flying" 10
DISPLAY=$display import -window root /tmp/cpu_use_last.png 2>/dev/null || true
echo "resident: $(awk '/VmRSS/ {print $2 / 1024 " MB"}' /proc/$game/status)"
