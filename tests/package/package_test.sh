#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package through Debian's gates, from source package to removal: scripts/package
# makes the source package, builds the binary package from it twice with reprotest (the only
# package builds of the test suites: the second in another folder, a year later, with another
# umask, locale and more; the two packages must be byte-identical) and checks hardening and
# lintian; then
# autopkgtest installs the package into this machine and runs its tests (debian/tests: the
# installed game played on Xvfb), and the package is purged without a trace.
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
command -v autopkgtest >/dev/null || fail "autopkgtest is missing (scripts/install-deps --full)"

rm -rf "$scratch"
mkdir -p "$scratch"
cleanup() {
    $sudo apt-get -o DPkg::Lock::Timeout=600 purge -y -qq hennix >/dev/null 2>&1 || true
}
trap cleanup EXIT

# The source package, the build and the gates.
if ! "$source_dir/scripts/package" --reproducible "$scratch/out" >"$scratch/package.log" 2>&1; then
    tail -n 60 "$scratch/package.log"
    fail "scripts/package failed"
fi
cat "$scratch/package.log"
deb=$(tail -n 1 "$scratch/package.log")
[ -f "$deb" ] || fail "scripts/package did not end with the path of the package: $deb"
dsc=$(sed -n 's/^source package: *//p' "$scratch/package.log")
[ -f "$dsc" ] || fail "scripts/package did not name the source package: $dsc"

# The package's own tests on the installed package; autopkgtest installs it with apt, and what
# its tests need.
say "autopkgtest $deb $dsc -- null"
code=0
$sudo autopkgtest --output-dir "$scratch/autopkgtest" "$deb" "$dsc" -- null >"$scratch/autopkgtest.log" 2>&1 || code=$?
cat "$scratch/autopkgtest/summary" 2>/dev/null || tail -n 40 "$scratch/autopkgtest.log"
[ "$code" -eq 0 ] || { tail -n 60 "$scratch/autopkgtest.log"; fail "autopkgtest exited with $code (log: $scratch/autopkgtest.log)"; }
dpkg-query -L hennix >"$scratch/files"

# Purged, nothing of it is left.
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 purge -y -qq hennix >/dev/null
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
