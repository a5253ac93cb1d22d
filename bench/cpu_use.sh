#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor use of the real game under Xvfb, in per cent of one core, while it waits on the start
# screen, plays level 1, counts down between levels (a five-second wait that keeps processing
# messages) and flies its hens in level 4. Counted for the whole process, every thread, and for
# the main thread alone.
#   bench/cpu_use.sh <build-dir>
set -eu
build=${1:-build}
program=$(realpath "$build/src/hennix")
folder=$(mktemp -d)
# Xvfb picks a free display number itself and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
game=
trap 'kill $game $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$folder"' EXIT INT TERM
while [ ! -s "$folder/display" ]; do sleep 0.1; done
display=:$(head -n 1 "$folder/display")
DISPLAY=$display SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
game=$!
sleep 4
# Processor time in nanoseconds (the scheduler's own count, finer than the clock ticks of
# /proc/pid/stat) and the times a thread went to sleep by itself, one line a thread: "tid ns sleeps".
# A thread's part is what it did between the two readings, or since it started when it is new. A thread
# that ended in between takes what it did since the first reading with it (the game's sound worker
# lives as long as the game).
counts() {
    for task in /proc/$game/task/*; do
        echo "${task##*/} $(awk '{ print $1 }' "$task/schedstat") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
    done 2>/dev/null
}
measure() { # name seconds
    counts >"$folder/before"; sleep "$2"; counts >"$folder/after"
    awk -v n="$1" -v s="$2" -v main="$game" '
        NR == FNR { ns[$1] = $2; sw[$1] = $3; next }
        { dns = $2 - ns[$1]; dsw = $3 - sw[$1]; all += dns; woken += dsw; if ($1 == main) { mainNs = dns; mainSw = dsw } }
        END { printf "%-24s whole process %5.2f %% of one core, %3d wake-ups a second; main thread %5.2f %%, %3d a second\n",
                  n, all / 1e7 / s, woken / s, mainNs / 1e7 / s, mainSw / s }' "$folder/before" "$folder/after"
}
key() { DISPLAY=$display xdotool key --delay 120 "$@"; }
echo "threads: $(ls /proc/$game/task | wc -l)"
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
echo "threads: $(ls /proc/$game/task | wc -l)"
echo "resident: $(awk '/VmRSS/ {print $2 / 1024 " MB"}' /proc/$game/status)"
