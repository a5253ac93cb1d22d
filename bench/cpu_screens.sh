#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Processor use of the whole game process (all its threads) and of the X server while the hens of
# level 4 fly, at 1920x1080 and at 3840x2160 with the desktop's scale of 2 (Xft.dpi: 192), one
# after the other in the same run; then the game's resident memory at 4K and what it is made of.
#   bench/cpu_screens.sh [build-dir] [seconds measured, 10 unless told]
# Xvfb gets display :260 and :261 (HENNIX_BENCH_DISPLAY moves the first).
set -eu
build=${1:-build}
seconds=${2:-10}
program=$(realpath "$build/src/hennix")
first=${HENNIX_BENCH_DISPLAY:-260}
folder=$(mktemp -d /tmp/hennix-cpu-screens-XXXXXX)
game='' xvfb=''
stop() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null || true
    game='' xvfb=''
}
trap 'stop; rm -rf "$folder"' EXIT INT TERM

# Processor time of a process and all its threads, those ended included, in clock ticks.
ticks() { awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# Waits until the X server answers, at most 20 s.
await_server() {
    for _ in $(seq 200); do
        DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "the X server on $1 did not start" >&2
    exit 1
}

# Starts Xvfb and the game on it and plays to level 4; writes "game% xserver%" of one core over
# the measured seconds to $folder/result; leaves both running.
fly() { # display width height dpi
    display=$1
    Xvfb "$display" -screen 0 "${2}x${3}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    await_server "$display"
    [ "$4" = 96 ] || echo "Xft.dpi: $4" | DISPLAY=$display xrdb -merge
    DISPLAY=$display HOME=$folder SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
    game=$!
    sleep 5
    key() { DISPLAY=$display xdotool key --delay 150 "$@"; }
    key Return
    sleep 1.5
    key a c b d e f g h
    sleep 7
    key i j k l m n o p
    sleep 7
    key q r s t u v w x
    sleep 7.5
    g0=$(ticks "$game") x0=$(ticks "$xvfb")
    sleep "$seconds"
    g1=$(ticks "$game") x1=$(ticks "$xvfb")
    DISPLAY=$display import -window root "/tmp/cpu_screens_${2}x${3}.png" 2>/dev/null || true
    awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v s="$seconds" -v hz="$hz" \
        'BEGIN { printf "%.1f %.1f\n", g * 100 / hz / s, x * 100 / hz / s }' >"$folder/result"
}

fly ":$first" 1920 1080 96
read -r hd_game hd_x <"$folder/result"
stop
fly ":$((first + 1))" 3840 2160 192
read -r uhd_game uhd_x <"$folder/result"

printf '%-34s %8s %10s\n' "level 4, hens flying, ${seconds} s" "game" "X server"
printf '%-34s %6s %% %8s %%\n' "1920x1080, scale 1" "$hd_game" "$hd_x"
printf '%-34s %6s %% %8s %%\n' "3840x2160, scale 2" "$uhd_game" "$uhd_x"
awk -v a="$uhd_game" -v b="$hd_game" 'BEGIN { if (b > 0) printf "4K over 1080p, game: %.2f times\n", a / b }'
echo "(per cent of one core; the game's figure counts all its threads)"

echo
echo "resident at 3840x2160, scale 2:"
awk '/^(VmRSS|RssAnon|RssFile|RssShmem|VmHWM)/ {printf "  %-10s %7.1f MB\n", $1, $2 / 1024}' "/proc/$game/status"
echo "  the largest mappings (resident MB, mapping):"
awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; size = $1 }
    /^Rss:/ { if ($2 >= 1024) printf "  %7.1f  %s %s\n", $2 / 1024, name, size }
' "/proc/$game/smaps" | sort -rn | head -12
