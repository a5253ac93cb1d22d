#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package from build to removal: built and checked with lintian (scripts/package),
# installed with apt, the installed game started on a private Xvfb with a background from the
# user's own folder and ended with Esc, Esc and Return (exit code 0), then purged without a trace.
#   tests/package/package_test.sh <source-folder> <scratch-folder>
# Installing needs root or sudo without a password; the test is skipped (77) without them, and
# when hennix is installed already, which it would remove.
set -eu
source_dir=$1
scratch=$2
say() { echo "package test: $*"; }
fail() { say "FAILED: $*"; exit 1; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { say "SKIPPED: installing a package needs root or sudo without a password"; exit 77; }
    sudo="sudo -n"
fi
if dpkg-query -W -f='${Status}' hennix 2>/dev/null | grep -q "ok installed"; then
    say "SKIPPED: hennix is installed on this machine already, and the test would remove it"
    exit 77
fi
for tool in Xvfb xdotool convert import desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps --test)"
done

rm -rf "$scratch"
mkdir -p "$scratch"
installed=no
xvfb=""
game=""
cleanup() {
    [ -z "$game" ] || kill "$game" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    [ "$installed" = no ] || $sudo apt-get -o DPkg::Lock::Timeout=600 purge -y -qq hennix >/dev/null 2>&1 || true
}
trap cleanup EXIT

# Build and lintian.
if ! "$source_dir/scripts/package" "$scratch/out" >"$scratch/package.log" 2>&1; then
    tail -n 40 "$scratch/package.log"
    fail "scripts/package failed"
fi
sed -n '/^lintian:/,$p' "$scratch/package.log"
deb=$(tail -n 1 "$scratch/package.log")
[ -f "$deb" ] || fail "scripts/package did not end with the path of the package: $deb"

# Install with apt, which also brings the dependencies.
say "installing $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$deb" >/dev/null
installed=yes
dpkg-query -L hennix >"$scratch/files"
for path in /usr/games/hennix "/usr/share/games/hennix/#_background1.bmp" /usr/share/applications/hennix.desktop \
    /usr/share/metainfo/org.example.hennix.metainfo.xml /usr/share/man/man6/hennix.6.gz \
    /usr/share/icons/hicolor/256x256/apps/hennix.png /usr/share/doc/hennix/copyright; do
    [ -f "$path" ] || fail "$path is not installed"
done
desktop-file-validate /usr/share/applications/hennix.desktop || fail "the installed desktop entry is not valid"
appstreamcli validate --no-net /usr/share/metainfo/org.example.hennix.metainfo.xml >/dev/null || fail "the installed metainfo is not valid"
/usr/games/hennix --version | grep -q '^hennix ' || fail "hennix --version"

# The installed game on a private X server, with a red background in the user's own folder.
home="$scratch/home"
mkdir -p "$home/data/hennix"
convert -size 16x16 xc:'#C8283C' -type TrueColor "BMP3:$home/data/hennix/#_BACKGROUND1.bmp"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
display=":$(cat "$scratch/display")"
started=$(date +%s)
env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    /usr/games/hennix >"$scratch/game.log" 2>&1 &
game=$!

colour() {
    import -display "$display" -window root "$scratch/shot.png" 2>/dev/null &&
        convert "$scratch/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
seen=""
for _ in $(seq 100); do
    seen=$(colour 600 400 || true)
    [ "$seen" = "#C8283C" ] && break
    sleep 0.2
done
[ "$seen" = "#C8283C" ] || fail "the background from the user's folder does not show (the screen shows $seen at 600,400)"
say "the background from the user's folder shows"

# Esc starts the round and ends it once the start-up phase is over; Return closes the game-over box.
while [ $(($(date +%s) - started)) -lt 4 ]; do sleep 0.2; done
DISPLAY="$display" xdotool key Escape
sleep 1
DISPLAY="$display" xdotool key Escape
for _ in $(seq 30); do
    kill -0 "$game" 2>/dev/null || break
    sleep 1
    DISPLAY="$display" xdotool key Return 2>/dev/null || true
done
kill -0 "$game" 2>/dev/null && fail "the game did not end after Esc, Esc and Return"
code=0
wait "$game" || code=$?
game=""
[ "$code" -eq 0 ] || { cat "$scratch/game.log"; fail "the game ended with exit code $code"; }
say "the game ended with exit code 0"

# Purged, nothing of it is left.
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 purge -y -qq hennix >/dev/null
installed=no
status=$(dpkg-query -W -f='${Status}' hennix 2>/dev/null || true)
case "$status" in
"" | *" not-installed") ;;
*) fail "dpkg still has hennix after the purge: $status" ;;
esac
left=""
while IFS= read -r path; do
    [ -f "$path" ] || [ -L "$path" ] && left="$left $path"
done <"$scratch/files"
for folder in /usr/share/games/hennix /usr/share/doc/hennix; do
    [ -e "$folder" ] && left="$left $folder"
done
[ -z "$left" ] || fail "left behind after the purge:$left"
say "the purge left nothing behind"
