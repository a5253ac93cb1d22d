#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's memory at 3840x2160 with the desktop's scale of 2 (Xft.dpi: 192), the default
# background, on the start screen: resident 4 s after the start and the start-up's peak (VmHWM),
# in MiB, each run's figures and the medians; then the largest parts of the last run.
#   bench/memory_4k.sh [build-dir] [runs, 5 unless told]
# Xvfb gets display :262 (HENNIX_BENCH_DISPLAY moves it).
set -eu
build=${1:-build}
runs=${2:-5}
program=$(realpath "$build/src/hennix")
display=":${HENNIX_BENCH_DISPLAY:-262}"
folder=$(mktemp -d /tmp/hennix-memory-4k-XXXXXX)
game='' xvfb=''
stop_game() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$game" ] && wait "$game" 2>/dev/null
    game=''
}
stop() {
    stop_game
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    xvfb=''
}
trap 'stop; rm -rf "$folder"' EXIT INT TERM

Xvfb "$display" -screen 0 3840x2160x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "the X server on $display did not start" >&2; exit 1; }
echo "Xft.dpi: 192" | DISPLAY=$display xrdb -merge

mib() { awk -v k="$1:" '$1 == k {printf "%.1f", $2 / 1024}' "/proc/$game/status"; }

printf '%-6s %12s %12s\n' "run" "resident" "peak"
for run in $(seq "$runs"); do
    DISPLAY=$display HOME=$folder SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
    game=$!
    sleep 4
    rss=$(mib VmRSS) hwm=$(mib VmHWM)
    printf '%-6s %8s MiB %8s MiB\n' "$run" "$rss" "$hwm"
    echo "$rss $hwm" >>"$folder/figures"
    if [ "$run" = "$runs" ]; then
        awk '/^(RssAnon|RssFile|RssShmem):/ {printf "  %-10s %7.1f MiB\n", $1, $2 / 1024}' "/proc/$game/status" >"$folder/parts"
        awk '
            /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; size = $1 }
            /^Rss:/ { if ($2 >= 1024) printf "  %7.1f  %s %s\n", $2 / 1024, name, size }
        ' "/proc/$game/smaps" | sort -rn | head -10 >"$folder/mappings"
    fi
    stop_game
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-6s %8s MiB %8s MiB\n' "median" "$(cut -d' ' -f1 "$folder/figures" | median)" "$(cut -d' ' -f2 "$folder/figures" | median)"
echo "(resident 4 s after the start; peak: VmHWM; goals 80 and 90 MiB)"
echo
echo "the last run, resident:"
cat "$folder/parts"
echo "  the largest mappings (resident MiB, mapping):"
cat "$folder/mappings"
